#ifndef TOLKMAPS_QUICK_MAPITEMRENDERER_H
#define TOLKMAPS_QUICK_MAPITEMRENDERER_H

#include <QPointer>
#include <QQuickFramebufferObject>
#include <memory>

#include "QIVQuickMapView.h"

namespace qiv {
class VeltarEngine;
}
struct QuickFrameRecord;

// The render-thread half of the Qt Quick map: owns the engine, makes it in
// Qt Quick's GL context once the kit has started, hands the item's surface
// to it at every sync and draws one frame per render into the item's
// framebuffer object (depth and stencil, which the engine's clipping
// needs). Render thread; synchronize and the destructor run while the GUI
// thread waits, so they may reach the item.
class MapItemRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MapItemRenderer(std::shared_ptr<QuickFrameRecord> frames);
    ~MapItemRenderer() override;

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override;
    void synchronize(QQuickFramebufferObject* item) override;
    void render() override;

private:
    void makeEngine(MapController& map);

    std::shared_ptr<QuickFrameRecord> m_frames;
    QPointer<QIVQuickMapView> m_item;
    std::unique_ptr<qiv::VeltarEngine> m_engine;
    // Making the engine failed; the item reported it and is not asked again.
    bool m_failed = false;
};

#endif
