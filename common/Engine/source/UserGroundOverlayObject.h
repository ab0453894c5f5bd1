#ifndef TOLKMAPS_ENGINE_USERGROUNDOVERLAYOBJECT_H
#define TOLKMAPS_ENGINE_USERGROUNDOVERLAYOBJECT_H

#include <memory>
#include <vector>

#include "GLGroundOverlayObject.h"

namespace qiv {

// An application ground overlay that owns its texture pixels: they live as
// long as the overlay, and a replaced image goes with its replacement.
class UserGroundOverlayObject : public GLGroundOverlayObject {
public:
    // The padded RGBA texture (width x height) and the image's extent (s, t) in it.
    struct Texture {
        std::vector<unsigned char> pixels;
        int width = 0;
        int height = 0;
        double s = 1.0;
        double t = 1.0;
    };

    UserGroundOverlayObject(const std::string& id, float zIndex, const float anchor[2],
                            Texture texture, float opacity, float bearing, BoundingBox4 box,
                            bool visible);

    void replaceImage(Texture texture);

    // RGBA rows (width x height x 4 bytes) padded into a square power-of-two
    // texture; nothing when they do not fit one.
    static std::unique_ptr<Texture> makeTexture(std::vector<unsigned char> pixels, int width, int height);

private:
    std::unique_ptr<Texture> m_texture;
};

}  // namespace qiv

#endif
