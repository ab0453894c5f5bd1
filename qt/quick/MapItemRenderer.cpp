#include "MapItemRenderer.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include "EngineSetup.h"
#include "MapController.h"
#include "OverlayBridge.h"
#include "QuickFrameRecord.h"
#include "VeltarEngine.h"

namespace {
// Drawn until the map is ready: the widget's paper grey.
constexpr float kWaitingGrey = 0.93f;
}  // namespace

MapItemRenderer::MapItemRenderer(std::shared_ptr<QuickFrameRecord> frames)
    : m_frames(std::move(frames)) {}

MapItemRenderer::~MapItemRenderer() {
    // The scene graph lets go of the item's node (the item or its window
    // goes) with the GUI thread waiting: the item hears of it before the
    // engine, whose GL objects go in this context, is destroyed.
    if (m_item) m_item->controller().detachEngine();
    m_engine.reset();
}

QOpenGLFramebufferObject* MapItemRenderer::createFramebufferObject(const QSize& size) {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    return new QOpenGLFramebufferObject(size, format);
}

void MapItemRenderer::synchronize(QQuickFramebufferObject* item) {
    m_item = static_cast<QIVQuickMapView*>(item);
    MapController& map = m_item->controller();
    if (!m_engine && !m_failed && map.isKitReady()) makeEngine(map);
    if (m_engine) {
        map.followSurface();
        map.overlays().applyDeferredChanges();
    }
    map.frameStarted();
}

void MapItemRenderer::makeEngine(MapController& map) {
    EngineSetup::Result made = EngineSetup::make(map.engineId(), map.mapType());
    if (!made.engine) {
        m_failed = true;
        map.fail(QStringLiteral("the map could not start (status %1)").arg(made.status));
        return;
    }
    m_engine = std::move(made.engine);
    map.attachEngine(m_engine.get(), made.mapTypes, made.mapType);
    map.overlays().engineCreated();
    map.announceReady();
}

void MapItemRenderer::render() {
    if (!m_engine) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(kWaitingGrey, kWaitingGrey, kWaitingGrey, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    m_frames->result = m_engine->drawMap();
    m_frames->painted = true;
}
