#ifndef TOLKMAPS_ENGINE_USEROBJECTSTORE_H
#define TOLKMAPS_ENGINE_USEROBJECTSTORE_H

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoordTypes.h"
#include "Mutex.h"
#include "UserDataController.h"
#include "UserLabelObject.h"

class K7DataCtg;

namespace qiv {

class GLCircleObject;
class GLLinePolygonObject;
class GLObject;
class GLPolygonBaseObject;
class GLPolygonObject;
class UserGroundOverlayObject;

// The map's store of the application's objects, behind the public
// UserDataController: what each operation builds (drawables, texture
// pixels, label atlases) and the lock a frame draws them under.
//
// Threads: every operation may come from any thread; the store locks
// itself. A new object is built outside the lock and swapped in in one
// locked step, so a frame sees the old object or the new one, never
// neither. Removed and replaced objects are kept until the render thread
// takes them (takeRetired), so that GL resources are freed where the
// context is current.
class UserObjectStore final : public UserDataController {
public:
    // Everything a frame draws, by kind, each kind ordered by id.
    struct Objects {
        std::map<std::string, std::shared_ptr<GLLinePolygonObject>> polylines;
        std::map<std::string, std::shared_ptr<UserGroundOverlayObject>> groundOverlays;
        std::map<std::string, std::shared_ptr<GLPolygonObject>> polygons;
        std::map<std::string, std::shared_ptr<UserLabelObject>> labels;
        std::map<std::string, std::shared_ptr<GLCircleObject>> circles;
        std::shared_ptr<UserLabelObject> myLocationIcon;
        std::shared_ptr<GLCircleObject> accuracyCircle;
    };

    UserObjectStore();
    ~UserObjectStore() override;

    // Label fonts by language code, for the texts of labels added later.
    void setFontPath(const std::map<std::string, std::string>& fonts);

    // The operations of UserDataController, with its contracts.
    bool addPolyline(const std::string& id, const Color& color, const Coordinates& coordinates, float width,
                     float zIndex, bool visible) override;
    bool addPolygon(const std::string& id, const Coordinates& outline, const std::vector<Coordinates>& holes,
                    const Color& fill, int strokeWidth, const Color& stroke, float zIndex,
                    bool visible) override;
    bool addCircle(const std::string& id, const std::array<double, 2>& centre, double radiusMetres,
                   const Color& fill, const Color& stroke, float strokeWidth, float zIndex,
                   bool visible) override;
    bool addGroundOverlay(const std::string& id, const GroundOverlay& overlay, float zIndex,
                          bool visible) override;
    bool addLabel(const std::string& id, const Label& label, float zIndex, bool visible) override;

    void removePolyline(const std::string& id) override;
    void removePolygon(const std::string& id) override;
    void removeCircle(const std::string& id) override;
    void removeGroundOverlay(const std::string& id) override;
    void removeLabel(const std::string& id) override;
    void removeAll() override;

    void setUserAnchor(const std::string& id, float s, float t) override;
    void setUserBounds(const std::string& id, const BoundingBox4& bounds) override;
    bool setUserImage(const std::string& id, int width, int height,
                      const std::vector<unsigned char>& pixels) override;
    void setUserOpacity(const std::string& id, float opacity) override;
    void setUserText(const std::string& id, const std::vector<TextStyle>& texts) override;
    void setUserIcon(const std::string& id, const std::vector<Icon>& icons) override;
    void setUserPosition(const std::string& id, double x, double y) override;
    void setUserDrawPosition(const std::string& id, int textPosition) override;
    void setUserBearing(const std::string& id, double bearing) override;
    void setUserLineColor(const std::string& id, const Color& color) override;
    void setUserLineWidth(const std::string& id, float width) override;
    void setUserCaptype(const std::string& id, int cap) override;
    void setUserJointype(const std::string& id, int join) override;
    void setUserPolyColor(const std::string& id, const Color& color) override;
    bool setUserPolygon(const std::string& id, const Coordinates& outline,
                        const std::vector<Coordinates>& holes) override;
    bool setUserLine(const std::string& id, const Coordinates& coordinates) override;
    void setUserCircle(const std::string& id, const std::array<double, 2>& centre, double radiusMetres) override;
    void setUserVisible(const std::string& id, bool visible) override;
    void setUserZIndex(const std::string& id, float zIndex) override;
    void setUserForce(const std::string& id, bool force) override;

    void setMyLocationEnable(bool iconVisible, bool circleVisible) override;
    void setMyLocationImage(const Icon& image, float scale) override;
    void setMyLocationAccuracyColor(const Color& color) override;
    void setMyLocation(const LatLng& position, double bearing, double accuracyMetres) override;
    void setMyLocationBearing(double bearing) override;

    // The ids of every object the disc (world units) touches, hidden ones
    // too, in this order: ground overlays, polylines, polygons, labels (as
    // last laid out), circles; each kind in id order.
    std::vector<std::string> getUserObjectID(double x, double y, double radius);

    // Runs `draw` with the objects while holding the lock; the frame draws
    // them so and no change lands halfway through.
    template <class Draw>
    void withObjects(Draw draw) {
        MutexLock lock(m_mutex);
        draw(m_objects);
    }
    // The objects removed or replaced since the last call; the caller drops
    // them on the render thread.
    std::vector<std::shared_ptr<GLObject>> takeRetired();

    // The design names of the tile's map features that a disc (centre x, y
    // and radius, world units) touches, in the order found; a name may come
    // more than once. Lines and areas are tested against the radius, label
    // anchors against twice the radius.
    static std::vector<std::string> designCheck(double x, double y, double radius, const K7DataCtg& tile);

    // 362 points (flat x, y): the centre, then the rim from 360 degrees down
    // to 0, first and last rim point equal.
    std::vector<double> createCircle(double radius, double cx, double cy) const;

private:
    template <class Object>
    using Kind = std::map<std::string, std::shared_ptr<Object>>;

    // Stores `object` under `id`, retiring the one it replaces.
    template <class Object>
    void store(Kind<Object>& kind, const std::string& id, std::shared_ptr<Object> object)
        TM_REQUIRES(m_mutex);
    template <class Object>
    void remove(Kind<Object> Objects::*kind, const std::string& id) TM_EXCLUDES(m_mutex);
    // The object of `id` in `kind`, or null.
    template <class Object>
    static Object* find(const Kind<Object>& kind, const std::string& id);
    // The first object holding `id` among ground overlays, labels, polylines,
    // polygons and circles, in that order.
    GLObject* findAnyKind(const std::string& id) TM_REQUIRES(m_mutex);
    std::vector<double> circleAt(const std::array<double, 2>& centre, double radiusMetres) const;
    std::shared_ptr<UserLabelObject> buildLabel(const std::string& id, const Label& label, float zIndex,
                                                bool visible);
    // Text atlas of a label's texts, rendered outside the lock.
    UserLabelObject::Atlas renderTexts(const std::vector<TextStyle>& texts);
    template <class Object>
    void retireAll(Kind<Object>& kind) TM_REQUIRES(m_mutex);
    // The polygon, else the circle, holding `id`; null when neither does.
    GLPolygonBaseObject* findFilled(const std::string& id) TM_REQUIRES(m_mutex);
    std::map<std::string, std::string> fontPaths();

    // Guards the objects. Fourth in the lock order: taken under the frame
    // lock (or alone from the application's threads), before the GL lock.
    Mutex m_mutex;
    Objects m_objects TM_GUARDED_BY(m_mutex);
    std::vector<std::shared_ptr<GLObject>> m_retired TM_GUARDED_BY(m_mutex);
    std::map<std::string, std::string> m_fontPaths TM_GUARDED_BY(m_mutex);
    // The application shows the accuracy circle, and the last accuracy had one.
    bool m_accuracyShown TM_GUARDED_BY(m_mutex) = false;
    bool m_accuracyValid TM_GUARDED_BY(m_mutex) = false;
    // cos and sin of 0 .. 360 whole degrees.
    std::vector<double> m_cos;
    std::vector<double> m_sin;
};

}  // namespace qiv

#endif
