/*
 * Builds and swaps the texture a user ground overlay draws from. makeTexture pads RGBA rows into a
 * power-of-two texture and records how much of it the image fills. The constructor and
 * replaceImage hand the GL base pointers into a heap Texture that m_texture then keeps.
 */
#include "UserGroundOverlayObject.h"

#include "GLUtility.h"

namespace qiv {

UserGroundOverlayObject::UserGroundOverlayObject(const std::string& id, float zIndex,
                                                 const float anchor[2], Texture texture, float opacity,
                                                 float bearing, BoundingBox4 box, bool visible)
    : m_texture(std::make_unique<Texture>(std::move(texture))) {
    // The member initialiser has already moved the texture to the heap, so the pointer and sizes
    // handed to the base point into m_texture, which lives as long as the overlay.
    initialize(id, zIndex, anchor, &m_texture->pixels, m_texture->width, m_texture->height, m_texture->s,
               m_texture->t, opacity, bearing, box, visible);
}

void UserGroundOverlayObject::replaceImage(Texture texture) {
    auto replacement = std::make_unique<Texture>(std::move(texture));
    setUserImage(&replacement->pixels, replacement->width, replacement->height, replacement->s,
                 replacement->t);
    // The old texture is released only here, after setUserImage already points at the replacement.
    m_texture = std::move(replacement);
}

std::unique_ptr<UserGroundOverlayObject::Texture> UserGroundOverlayObject::makeTexture(
    std::vector<unsigned char> pixels, int width, int height) {
    auto texture = std::make_unique<Texture>();
    texture->pixels = std::move(pixels);
    texture->width = width;
    texture->height = height;
    // When convImagePowerOfTwo fails, no texture is returned and the caller refuses the image.
    if (!GLUtility::convImagePowerOfTwo(&texture->pixels, &texture->width, &texture->height)) return nullptr;
    // s and t are the share of the padded texture that the image fills: a 100 x 60 image padded to
    // 128 x 128 gives s = 100/128 = 0.78125 and t = 60/128 = 0.46875.
    texture->s = static_cast<double>(width) / texture->width;
    texture->t = static_cast<double>(height) / texture->height;
    return texture;
}

}  // namespace qiv
