#ifndef TOLKMAPS_ENGINE_USERLABELOBJECT_H
#define TOLKMAPS_ENGINE_USERLABELOBJECT_H

#include <memory>
#include <vector>

#include "GLIconTextObject.h"
#include "K7DataIu1.h"
#include "TextAtlasInfo.h"

namespace qiv {

// An application label that owns the atlases it is drawn from, so that they
// live exactly as long as the label (whoever still holds it) and a replaced
// atlas goes with its replacement. It also keeps whether the application
// shows it apart from the visible flag that label placement overwrites each
// frame.
class UserLabelObject : public GLIconTextObject {
public:
    // Packed images and where each source image lies in them.
    struct Atlas {
        std::vector<K7DataIu1> images;
        std::vector<_TextAtlasInfo> placements;
    };

    // Application label at `position` (world units).
    UserLabelObject(const std::string& id, float zIndex, const double position[2], bool shown);

    // Replaces the text or icon atlas; an empty atlas drops the text or icons.
    void setTextAtlas(Atlas atlas);
    void setIconAtlas(Atlas atlas);

    // Whether the application shows the label.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // Makes the visible flag the application's again before placement.
    void restoreShown() { GLObject::setUserVisible(m_shown); }

    // RGBA images packed into one atlas (none for no images).
    static Atlas pack(const std::vector<K7DataIu1*>& images);

private:
    std::unique_ptr<Atlas> m_text = std::make_unique<Atlas>();
    std::unique_ptr<Atlas> m_icons = std::make_unique<Atlas>();
    bool m_shown = true;
};

}  // namespace qiv

#endif
