/*
 * Keeps an application label's text and icon atlases alive together with the label. Each setter
 * takes an atlas, points the base at it, and then stores it. m_shown records the application's
 * visibility apart from the base flag that placement rewrites. pack merges separate RGBA images
 * into atlas images through AtlasImageCtrl.
 */
#include "UserLabelObject.h"

#include "AtlasImageCtrl.h"

namespace qiv {

UserLabelObject::UserLabelObject(const std::string& id, float zIndex, const double position[2],
                                 bool shown)
    : m_shown(shown) {
    GLObject::initialize(id, zIndex, {position[0], position[1]});
    // These are the empty atlases m_text and m_icons start with, so a new label draws no text or
    // icons until the setters run.
    updateUserText(&m_text->images, &m_text->placements);
    updateUserIcon(&m_icons->images, &m_icons->placements);
    GLObject::setUserVisible(shown);
}

void UserLabelObject::setTextAtlas(Atlas atlas) {
    auto replacement = std::make_unique<Atlas>(std::move(atlas));
    // The base is pointed at the replacement first; the move into m_text then frees the old atlas.
    updateUserText(&replacement->images, &replacement->placements);
    m_text = std::move(replacement);
}

void UserLabelObject::setIconAtlas(Atlas atlas) {
    auto replacement = std::make_unique<Atlas>(std::move(atlas));
    updateUserIcon(&replacement->images, &replacement->placements);
    m_icons = std::move(replacement);
}

void UserLabelObject::setShown(bool shown) {
    m_shown = shown;
    GLObject::setUserVisible(shown);
}

UserLabelObject::Atlas UserLabelObject::pack(const std::vector<K7DataIu1*>& images) {
    Atlas atlas;
    if (images.empty()) return atlas;
    std::vector<K7DataIu1*> packed;
    // All images go in as group 0. makeAtlas fills the placements and allocates the packed images,
    // which the loop below takes over and deletes.
    AtlasImageCtrl().makeAtlas({{0, images}}, atlas.placements, packed);
    // The images are neither copied nor moved: the vector is made at its size.
    atlas.images = std::vector<K7DataIu1>(packed.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        // Each packed image's contents are moved out before the image itself is deleted.
        atlas.images[i].editContents() = std::move(packed[i]->editContents());
        delete packed[i];
    }
    return atlas;
}

}  // namespace qiv
