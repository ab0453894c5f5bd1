#ifndef TOLKMAPS_ENGINE_USERDATACONTROLLER_H
#define TOLKMAPS_ENGINE_USERDATACONTROLLER_H

#include <array>
#include <string>
#include <vector>

#include "CoordTypes.h"

namespace qiv {

/// The application's own objects on one map (polylines, polygons with holes,
/// circles, ground overlays and labels, each known by an id the application
/// chooses) and the my-location icon with its accuracy circle, as
/// VeltarEngine::getUserDataController hands them out. The map owns the
/// objects; they are drawn from the next frame on.
///
/// Units: positions and coordinate lists in four-byte world units (x east,
/// y north, 0 .. 2^32) as doubles, a list flat x0, y0, x1, y1, ...; radii and
/// accuracies in metres; colours red, green, blue, alpha 0 .. 255; angles in
/// degrees.
///
/// Threads: every operation may come from any thread. A frame sees an object
/// before a change or after it, never halfway; the GL resources of removed
/// and replaced objects are freed by a later frame on the render thread.
class UserDataController {
public:
    /// Red, green, blue, alpha, each 0 .. 255.
    using Color = std::array<float, 4>;
    /// World coordinates, flat: x0, y0, x1, y1, ...
    using Coordinates = std::vector<double>;
    /// A ground overlay as the application gives it.
    struct GroundOverlay {
        /// The image point placed at the box's anchor: fractions of the image
        /// width (s) and height (t, from its top).
        std::array<float, 2> anchor{0.5f, 0.5f};
        /// Clockwise turn of the image, degrees.
        float bearing = 0.0f;
        /// The world box the image covers.
        BoundingBox4 bounds;
        /// 0 (invisible) .. 1 (opaque).
        float opacity = 1.0f;
        ///@{
        /// The image size in pixels, and its RGBA rows (width x height x 4 bytes).
        int width = 0;
        int height = 0;
        std::vector<unsigned char> pixels;
        ///@}
    };
    /// Where a label's text stands beside its icons; it also aligns the
    /// text's lines.
    enum TextPosition {
        kCentre = 0,  ///< On the icons; lines centred.
        kRight = 1,   ///< Right of the icons.
        kLeft = 2,    ///< Left of the icons.
        kTop = 3,     ///< Above the icons.
        kBottom = 4   ///< Below the icons.
    };
    /// One text of a label and the plate it is drawn on. Lengths are pixels
    /// of the label image; a colour with alpha 0 draws nothing. Defaults:
    /// size 10, opaque black glyphs in centred horizontal lines, no plate,
    /// frame or halo.
    struct TextStyle {
        /// UTF-8, lines separated by line feeds; an empty text is not drawn.
        std::string text;
        /// The language code whose font (VeltarEngine::setFontPath) sets the
        /// text; a language without a font draws no text.
        std::string language = "jpn";
        /// The font file, kept with the style; the glyphs come from the font
        /// of `language`.
        std::string fontPath;
        /// Text size in points, 1 .. 1020; a text of another size is not drawn.
        int size = 10;
        /// The glyphs' colour.
        Color color{0, 0, 0, 255};
        /// 0 sets horizontal lines stacked top to bottom; any other value
        /// vertical columns read right to left.
        int direction = 0;
        /// A TextPosition: how the lines are aligned.
        int position = kCentre;
        /// The radius of the plate's corners, at most half the plate's
        /// height and width.
        float cornerSize = 0.0f;
        /// The space between text and frame: x left and right, y above and
        /// below, 0 .. 65535; none without a plate colour.
        std::array<int, 2> padding{0, 0};
        /// The halo around each glyph: width 0 .. 255 (0: none) and colour.
        int edgeWidth = 0;
        /// See edgeWidth.
        Color edgeColor{0, 0, 0, 0};
        /// The frame line around the plate: width, truncated to a whole
        /// pixel (0: none), and colour.
        float strokeWidth = 0.0f;
        /// See strokeWidth.
        Color strokeColor{0, 0, 0, 0};
        /// The plate behind the text; transparent: no plate.
        Color backgroundColor{0, 0, 0, 0};
    };
    /// An icon image: `width` x `height` pixels (1 .. 65535 each) in
    /// `pixels`, rows from the top down without padding, each pixel red,
    /// green, blue, alpha bytes (width x height x 4 bytes in all).
    struct Icon {
        /// Pixels across.
        int width = 0;
        /// Pixels down.
        int height = 0;
        /// The RGBA rows.
        std::vector<unsigned char> pixels;
    };
    /// A label: where it stands, its texts and its icons.
    struct Label {
        /// World position of the label's anchor.
        std::array<double, 2> position{0.0, 0.0};
        /// A TextPosition: where the text stands beside the icons.
        int textPosition = kCentre;
        /// The texts, drawn in order.
        std::vector<TextStyle> texts;
        /// The icons, drawn in order.
        std::vector<Icon> icons;
        /// Clockwise turn, degrees.
        float bearing = 0.0f;
        /// Drawn even where it overlaps the map's labels.
        bool force = false;
    };
    /// The id under which the my-location icon is laid out.
    static constexpr const char* kMyLocationId = "MY_LOCATION_ICON";

    /// The world position (x, y) of a coordinate in degrees, as the
    /// operations below take positions. Pure; any thread.
    static std::array<double, 2> worldOf(const LatLng& position);

    /// The map owns its controller; an application never deletes it.
    virtual ~UserDataController() = default;

    ///@{
    /// Adds an object, replacing one of the same kind and id. Refused (false,
    /// with a logged reason, nothing stored) when a coordinate list is empty
    /// or odd, an image's or icon's size or bytes do not match, a radius is
    /// negative or the geometry cannot be triangulated. Opaque objects are
    /// drawn first; transparent ones over them by ascending `zIndex`.
    virtual bool addPolyline(const std::string& id, const Color& color, const Coordinates& coordinates,
                             float width, float zIndex, bool visible) = 0;
    virtual bool addPolygon(const std::string& id, const Coordinates& outline,
                            const std::vector<Coordinates>& holes, const Color& fill, int strokeWidth,
                            const Color& stroke, float zIndex, bool visible) = 0;
    virtual bool addCircle(const std::string& id, const std::array<double, 2>& centre, double radiusMetres,
                           const Color& fill, const Color& stroke, float strokeWidth, float zIndex,
                           bool visible) = 0;
    virtual bool addGroundOverlay(const std::string& id, const GroundOverlay& overlay, float zIndex,
                                  bool visible) = 0;
    virtual bool addLabel(const std::string& id, const Label& label, float zIndex, bool visible) = 0;
    ///@}

    ///@{
    /// Removes the object of that kind and id; nothing when there is none.
    virtual void removePolyline(const std::string& id) = 0;
    virtual void removePolygon(const std::string& id) = 0;
    virtual void removeCircle(const std::string& id) = 0;
    virtual void removeGroundOverlay(const std::string& id) = 0;
    virtual void removeLabel(const std::string& id) = 0;
    ///@}
    /// Removes every object but the my-location display.
    virtual void removeAll() = 0;

    ///@{
    /// Changes an object; an unknown id changes nothing. Where several kinds
    /// are searched, the first kind holding the id is changed: the anchor,
    /// bounds, image and opacity of a ground overlay; the texts, icons,
    /// position, text position and force of a label; the bearing of a ground
    /// overlay, else a label; line colour and width of a polyline, else a
    /// polygon's or circle's stroke; cap and join of a polyline; fill of a
    /// polygon, else a circle; visibility and z-index of any kind.
    /// setUserImage refuses (false) an image whose size and bytes do not
    /// match; setUserIcon ignores (logged) icons whose size and bytes do
    /// not match.
    virtual void setUserAnchor(const std::string& id, float s, float t) = 0;
    virtual void setUserBounds(const std::string& id, const BoundingBox4& bounds) = 0;
    virtual bool setUserImage(const std::string& id, int width, int height,
                              const std::vector<unsigned char>& pixels) = 0;
    virtual void setUserOpacity(const std::string& id, float opacity) = 0;
    virtual void setUserText(const std::string& id, const std::vector<TextStyle>& texts) = 0;
    virtual void setUserIcon(const std::string& id, const std::vector<Icon>& icons) = 0;
    virtual void setUserPosition(const std::string& id, double x, double y) = 0;
    virtual void setUserDrawPosition(const std::string& id, int textPosition) = 0;
    virtual void setUserBearing(const std::string& id, double bearing) = 0;
    virtual void setUserLineColor(const std::string& id, const Color& color) = 0;
    virtual void setUserLineWidth(const std::string& id, float width) = 0;
    virtual void setUserCaptype(const std::string& id, int cap) = 0;
    virtual void setUserJointype(const std::string& id, int join) = 0;
    virtual void setUserPolyColor(const std::string& id, const Color& color) = 0;
    virtual void setUserVisible(const std::string& id, bool visible) = 0;
    virtual void setUserZIndex(const std::string& id, float zIndex) = 0;
    virtual void setUserForce(const std::string& id, bool force) = 0;
    ///@}
    ///@{
    /// Replaces a polygon's outline and holes, or a polyline's coordinates.
    /// False when they are refused; the object then stays as it was.
    virtual bool setUserPolygon(const std::string& id, const Coordinates& outline,
                                const std::vector<Coordinates>& holes) = 0;
    virtual bool setUserLine(const std::string& id, const Coordinates& coordinates) = 0;
    ///@}
    /// Moves and resizes a circle; a negative or infinite radius changes nothing.
    virtual void setUserCircle(const std::string& id, const std::array<double, 2>& centre,
                               double radiusMetres) = 0;

    ///@{
    /// My location: icon and accuracy circle visibility, the icon image and
    /// its scale (the icon's pixels are drawn for a 326-dpi screen, divided
    /// by the scale), the circle's colour, position (degrees) with the icon's
    /// bearing (degrees clockwise on the screen) and accuracy (metres: the
    /// circle lies on the ground around the position, kept current while it
    /// is hidden; a NaN or negative accuracy hides it), and the bearing alone.
    /// An image whose size and bytes do not match is ignored (logged).
    virtual void setMyLocationEnable(bool iconVisible, bool circleVisible) = 0;
    virtual void setMyLocationImage(const Icon& image, float scale) = 0;
    virtual void setMyLocationAccuracyColor(const Color& color) = 0;
    virtual void setMyLocation(const LatLng& position, double bearing, double accuracyMetres) = 0;
    virtual void setMyLocationBearing(double bearing) = 0;
    ///@}

protected:
    UserDataController() = default;
    UserDataController(const UserDataController&) = delete;
    UserDataController& operator=(const UserDataController&) = delete;
};

}  // namespace qiv

#endif
