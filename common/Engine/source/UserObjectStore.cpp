/*
 * Holds the application's polylines, polygons, circles, ground overlays and labels in maps keyed
 * by id, one map per kind, along with the my-location icon and its accuracy circle, all under one
 * mutex. Adders and setters validate their input and build GL objects, textures or atlases before
 * taking the lock, then store or change objects inside it. Replaced and removed objects go to
 * m_retired until takeRetired hands them over for freeing. getUserObjectID hit-tests the stored
 * objects against a disc, and designCheck does the same for the line, area and label groups of a
 * tile.
 */
#include "UserObjectStore.h"

#include <algorithm>
#include <cmath>

#include "GLCircleObject.h"
#include "GLLinePolygonObject.h"
#include "GLPolygonObject.h"
#include "HitGeometry.h"
#include "K7DataCtg.h"
#include "K7DataLine.h"
#include "K7DataPoint.h"
#include "K7DataText.h"
#include "Log.h"
#include "TextAtlasCreator.h"
#include "UnitConvertor.h"
#include "UserGroundOverlayObject.h"
#include "UserLabelObject.h"
#include "UserLabelRecords.h"

namespace qiv {

namespace {

const double kPi = 3.141592653589793;
// One rim vertex per whole degree; the tables hold 361 entries, for 0 .. 360, so the rim ends on
// its starting point.
const int kFullCircle = 360;
const float kMyLocationZIndex = 10.0f;

// A flat x, y list that holds at least one point and whole points only.
bool isCoordinateList(const std::vector<double>& coordinates, const std::string& id, const char* what) {
    // Empty or odd lists are refused: 5 values, for example, leave a lone x without its y.
    if (!coordinates.empty() && coordinates.size() % 2 == 0) return true;
    K7D_LOG_WARNING("Refused: the coordinate list needs whole x, y pairs. id:", id, "object:", what,
                    "values:", coordinates.size());
    return false;
}

bool isImage(int width, int height, const std::vector<unsigned char>& pixels, const std::string& id) {
    // There is no upper size limit here; makeTexture decides whether the image fits a texture.
    if (width > 0 && height > 0 &&
        pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return true;
    }
    K7D_LOG_WARNING("Refused: the image needs width x height RGBA pixels. id:", id, "width:", width,
                    "height:", height, "bytes:", pixels.size());
    return false;
}

// The image as a texture; null (logged) when its bytes do not match its
// size or it does not fit a texture.
std::unique_ptr<UserGroundOverlayObject::Texture> textureOf(const std::string& id, int width, int height,
                                                            const std::vector<unsigned char>& pixels) {
    if (!isImage(width, height, pixels, id)) return nullptr;
    // The pixels are copied into the by-value parameter, so the caller's vector is untouched.
    auto texture = UserGroundOverlayObject::makeTexture(pixels, width, height);
    if (!texture) K7D_LOG_WARNING("Refused: the image does not fit a texture. id:", id, "width:", width, "height:", height);
    return texture;
}

// The icons packed into one atlas (none for no icons).
UserLabelObject::Atlas iconAtlas(const std::vector<UserDataController::Icon>& icons) {
    // images must outlive the pack call, which only receives pointers to them.
    std::vector<K7DataIu1> images = UserLabelRecords::icons(icons);
    std::vector<K7DataIu1*> pointers;
    for (K7DataIu1& image : images) pointers.push_back(&image);
    return UserLabelObject::pack(pointers);
}

BoundingBox4 boundsOf(const std::vector<double>& coordinates) {
    BoundingBox4 box;
    // Precondition: at least one x, y pair, which isCoordinateList guarantees for callers. The box
    // starts at the first point and widens over the rest: (5,1), (2,4) gives west 2, east 5, south
    // 1, north 4.
    box.west = box.east = coordinates[0];
    box.south = box.north = coordinates[1];
    for (size_t i = 2; i + 1 < coordinates.size(); i += 2) {
        box.west = std::min(box.west, coordinates[i]);
        box.east = std::max(box.east, coordinates[i]);
        box.south = std::min(box.south, coordinates[i + 1]);
        box.north = std::max(box.north, coordinates[i + 1]);
    }
    return box;
}

GeoBaseLine lineOf(const std::vector<double>& flatXY) {
    GeoBaseLine line;
    // The i + 1 bound ignores a trailing lone value.
    for (size_t i = 0; i + 1 < flatXY.size(); i += 2) line.addCoord(flatXY[i], flatXY[i + 1]);
    return line;
}

bool lineHit(const std::vector<double>& flatXY, double x, double y, double r) {
    const GeoBaseLine line = lineOf(flatXY);
    int segment = 0;
    GeoDataPoint cross;
    // A line is hit when the disc crosses one of its segments or when pointInCircle places it
    // within the disc.
    return HitGeometry::findCrossPointOnPolyLine(line, segment, cross, x, y, r) ||
           HitGeometry::pointInCircle(line, x, y, r);
}

bool areaHit(const std::vector<double>& ring, const std::vector<std::vector<double>>& holes, double x,
             double y, double r) {
    std::vector<GeoBaseLine> holeLines;
    for (const auto& hole : holes) holeLines.push_back(lineOf(hole));
    // Holes go to circleInPolygon as separate rings beside the outer ring.
    return HitGeometry::circleInPolygon(lineOf(ring), holeLines, x, y, r);
}

// The ring closed with its first point when its last differs.
std::vector<double> closed(std::vector<double> ring) {
    const size_t n = ring.size();
    // Rings of fewer than two points come back as they are. For example, 0,0, 4,0, 4,4 gets 0,0
    // appended, while a ring already ending on 0,0 is unchanged.
    if (n >= 4 && (ring[0] != ring[n - 2] || ring[1] != ring[n - 1])) {
        ring.push_back(ring[0]);
        ring.push_back(ring[1]);
    }
    return ring;
}

template <class Kind, class Hit>
void collect(const Kind& kind, std::vector<std::string>& ids, Hit hit, double x, double y, double r) {
    // Ids are appended in each map's key order.
    for (const auto& [id, object] : kind) {
        if (hit(*object, x, y, r)) ids.push_back(id);
    }
}

bool overlayHit(const GLGroundOverlayObject& overlay, double x, double y, double r) {
    // Tested as an area with no holes.
    return areaHit(overlay.getRotatedOutline(), {}, x, y, r);
}
bool polylineHit(const GLLinePolygonObject& line, double x, double y, double r) {
    return lineHit(line.getUserOriginalVertices(), x, y, r);
}
bool polygonHit(const GLPolygonObject& polygon, double x, double y, double r) {
    std::vector<std::vector<double>> holes;
    // Stored rings may be open, so both the outline and every hole are closed before the area
    // test.
    for (const auto& hole : polygon.getUserHoles()) holes.push_back(closed(hole));
    return areaHit(closed(polygon.getUserOutline()), holes, x, y, r);
}
bool userLabelHit(const UserLabelObject& label, double x, double y, double r) {
    // A user label is tested by its point bounding box, passed as one ring without holes.
    return areaHit(label.getUserPointBoundingBox4(), {}, x, y, r);
}
bool circleHit(const GLCircleObject& circle, double x, double y, double r) {
    // Tested as the area of the circle's stored vertices, with no holes.
    return areaHit(circle.getUserOriginalVertices(), {}, x, y, r);
}

// The index-th child if it is a group, else null.
K7DataGroup* childGroup(const K7DataGroup& group, size_t index) {
    const auto& children = group.getContents();
    // An out-of-range index and a child that is not a group both give null, so a short or
    // unexpected tile is skipped rather than read.
    return index < children.size() ? dynamic_cast<K7DataGroup*>(children[index]) : nullptr;
}

K7DataBase* firstTagged(K7DataGroup& group, const char* tag) {
    for (K7DataBase* record : group.getContents()) {
        // Only the first record with the tag is returned; later ones are ignored.
        if (record->getType() == tag) return record;
    }
    return nullptr;
}

const GeoDataLine* lineOf(K7DataBase* record) {
    // Only 32-bit line records count; any other record yields null.
    auto* line = dynamic_cast<K7DataLine<uint32_t>*>(record);
    return line ? &line->getContents() : nullptr;
}

// A line group is hit when the disc crosses one of its lines; an area group
// when the disc touches one of its rings, closed by repeating the first point.
bool featureHit(K7DataGroup& feature, K7DataGroup& geometry, double x, double y, double radius) {
    // Only area ("pgg") and line ("lng") features are tested; every other type misses.
    const bool area = feature.getType() == "pgg";
    if (!area && feature.getType() != "lng") return false;
    for (K7DataBase* record : geometry.getContents()) {
        const GeoDataLine* line = lineOf(record);
        // Records that are not lines, or that hold no points, are skipped.
        if (!line || line->getPtNum() == 0) continue;
        if (area) {
            GeoBaseLine ring = *line;
            // A copy is closed, so the tile's own line is left as it was.
            ring.addCoord(line->x(0), line->y(0));
            if (HitGeometry::circleInPolygon(ring, {}, x, y, radius)) return true;
        } else {
            int segment = 0;
            GeoDataPoint cross;
            if (HitGeometry::findCrossPointOnPolyLine(*line, segment, cross, x, y, radius)) return true;
        }
    }
    return false;
}

// A label group is hit when one of its anchors lies within the radius.
bool labelHit(K7DataGroup& label, K7DataGroup& entries, double x, double y, double radius) {
    // Only "mag" groups are searched for label anchors.
    if (label.getType() != "mag") return false;
    for (K7DataBase* record : entries.getContents()) {
        auto* entry = dynamic_cast<K7DataGroup*>(record);
        // Each entry contributes its first "pt4" point; entries without one are skipped.
        auto* anchor = entry ? dynamic_cast<K7DataPoint<uint32_t>*>(firstTagged(*entry, "pt4")) : nullptr;
        if (!anchor) continue;
        GeoBaseLine point;
        point.addCoord(anchor->getContents().x(), anchor->getContents().y());
        if (HitGeometry::pointInCircle(point, x, y, radius)) return true;
    }
    return false;
}

template <typename Hit>
void collectHits(K7DataGroup* list, Hit hit, std::vector<std::string>& names) {
    if (!list) return;
    for (K7DataBase* record : list->getContents()) {
        auto* feature = dynamic_cast<K7DataGroup*>(record);
        // A feature counts only with both a "ctg" geometry group and a "dcn" name; the name is
        // what designCheck reports.
        auto* geometry = feature ? dynamic_cast<K7DataGroup*>(firstTagged(*feature, "ctg")) : nullptr;
        auto* name = feature ? dynamic_cast<K7DataText*>(firstTagged(*feature, "dcn")) : nullptr;
        if (geometry && name && hit(*feature, *geometry)) names.push_back(name->getContents());
    }
}

}  // namespace

UserObjectStore::UserObjectStore() {
    for (int k = 0; k <= kFullCircle; ++k) {
        // k / 180 is computed in float and then scaled by pi, giving k degrees in radians; k = 90,
        // for example, gives sin 1 and a cos close to 0.
        const double angle = static_cast<double>(static_cast<float>(k) / 180.0f) * kPi;
        m_cos.push_back(std::cos(angle));
        m_sin.push_back(std::sin(angle));
    }
    const double origin[2] = {0.0, 0.0};
    // The my-location icon starts hidden at the world origin; setMyLocation moves it and
    // setMyLocationEnable shows it.
    auto icon = std::make_shared<UserLabelObject>(kMyLocationId, kMyLocationZIndex, origin, false);
    // Forced, so it is drawn even where it overlaps the map's labels.
    icon->setForce(true);
    auto circle = std::make_shared<GLCircleObject>();
    // No stroke, and hidden until both setMyLocationEnable and a valid accuracy allow it.
    circle->setUserStrokeWidth(0.0f);
    circle->setUserVisible(false);
    // Both objects are built before the lock; only publishing them needs it.
    MutexLock lock(m_mutex);
    m_objects.myLocationIcon = icon;
    m_objects.accuracyCircle = circle;
}

UserObjectStore::~UserObjectStore() = default;

void UserObjectStore::setFontPath(const std::map<std::string, std::string>& fonts) {
    MutexLock lock(m_mutex);
    // renderTexts reads these through fontPaths, which returns a copy, so text rendering can run
    // outside the lock.
    m_fontPaths = fonts;
}

std::map<std::string, std::string> UserObjectStore::fontPaths() {
    MutexLock lock(m_mutex);
    return m_fontPaths;
}

std::vector<double> UserObjectStore::createCircle(double radius, double cx, double cy) const {
    std::vector<double> points;
    // The centre plus 361 rim points: 362 pairs, or 724 values.
    points.reserve(2 * (kFullCircle + 2));
    points.push_back(cx);
    points.push_back(cy);
    // The centre comes first. The rim runs from index 360 down to 0, so with y north it goes
    // clockwise and ends on the point it started from.
    for (int i = 0; i <= kFullCircle; ++i) {
        points.push_back(m_cos[kFullCircle - i] * radius + cx);
        points.push_back(m_sin[kFullCircle - i] * radius + cy);
    }
    return points;
}

std::vector<double> UserObjectStore::circleAt(const std::array<double, 2>& centre,
                                                 double radiusMetres) const {
    // Meter2FourByte takes the centre's latitude, so the same radius in metres gives a different
    // radius in world units depending on where the circle lies.
    const double latitude = UnitConvertor::FourByte2LatLng(centre[0], centre[1]).latitude;
    return createCircle(UnitConvertor::Meter2FourByte(latitude, radiusMetres), centre[0], centre[1]);
}

template <class Object>
void UserObjectStore::store(Kind<Object>& kind, const std::string& id, std::shared_ptr<Object> object) {
    // Callers hold m_mutex. operator[] inserts an empty slot for a new id. An existing object is
    // moved to m_retired instead of being destroyed here, so its GL resources are freed later on
    // the render thread.
    std::shared_ptr<Object>& slot = kind[id];
    if (slot) m_retired.push_back(slot);
    slot = std::move(object);
}

template <class Object>
void UserObjectStore::remove(Kind<Object> Objects::*member, const std::string& id) {
    // Unlike store, remove takes the lock itself.
    MutexLock lock(m_mutex);
    Kind<Object>& kind = m_objects.*member;
    const auto found = kind.find(id);
    if (found == kind.end()) return;
    // Moved to m_retired before the erase, so the last reference is not dropped on the calling
    // thread.
    m_retired.push_back(std::move(found->second));
    kind.erase(found);
}

template <class Object>
Object* UserObjectStore::find(const Kind<Object>& kind, const std::string& id) {
    // No lock is taken here; every caller holds m_mutex, and the raw pointer is valid only while
    // it does.
    const auto found = kind.find(id);
    return found == kind.end() ? nullptr : found->second.get();
}

std::vector<std::shared_ptr<GLObject>> UserObjectStore::takeRetired() {
    MutexLock lock(m_mutex);
    std::vector<std::shared_ptr<GLObject>> retired;
    // The swap hands over every retired object and leaves m_retired empty in one step under the
    // lock.
    retired.swap(m_retired);
    return retired;
}

bool UserObjectStore::addPolyline(const std::string& id, const Color& color,
                                     const Coordinates& coordinates, float width, float zIndex,
                                     bool visible) {
    // A refused list returns before anything is built, so an existing polyline with this id stays.
    if (!isCoordinateList(coordinates, id, "polyline")) return false;
    auto line = std::make_shared<GLLinePolygonObject>();
    // Only polylines have their z-index truncated toward zero before it is handed on: 2.7 becomes
    // 2.
    line->initialize(id, std::trunc(zIndex), coordinates, color.data(), 0, 0, visible, width);
    // The box is kept in step with the vertices; setUserLine recomputes it.
    line->setUserBoundingBox(boundsOf(coordinates));
    MutexLock lock(m_mutex);
    store(m_objects.polylines, id, std::move(line));
    return true;
}

bool UserObjectStore::addPolygon(const std::string& id, const Coordinates& outline,
                                    const std::vector<Coordinates>& holes, const Color& fill,
                                    int strokeWidth, const Color& stroke, float zIndex, bool visible) {
    if (!isCoordinateList(outline, id, "polygon")) return false;
    // Every ring is checked before anything is built; one bad hole refuses the whole polygon.
    for (const Coordinates& hole : holes) {
        if (!isCoordinateList(hole, id, "polygon hole")) return false;
    }
    auto polygon = std::make_shared<GLPolygonObject>();
    if (!polygon->initialize(id, zIndex, outline, holes, fill.data(), stroke.data(),
                             static_cast<float>(strokeWidth), visible)) {
        K7D_LOG_WARNING("Refused: the polygon cannot be triangulated. id:", id);
        removePolygon(id);
        return false;
    }
    MutexLock lock(m_mutex);
    store(m_objects.polygons, id, std::move(polygon));
    return true;
}

bool UserObjectStore::addCircle(const std::string& id, const std::array<double, 2>& centre,
                                   double radiusMetres, const Color& fill, const Color& stroke,
                                   float strokeWidth, float zIndex, bool visible) {
    // isfinite rejects NaN and infinity. A radius of 0 is allowed and gives a rim collapsed onto
    // the centre.
    if (!std::isfinite(radiusMetres) || radiusMetres < 0.0) {
        K7D_LOG_WARNING("Refused: a circle needs a radius of 0 or more metres. id:", id, "radius:", radiusMetres);
        return false;
    }
    auto circle = std::make_shared<GLCircleObject>();
    // circleAt only reads the angle tables filled by the constructor, so the rim is computed
    // before the lock.
    circle->initialize(id, zIndex, circleAt(centre, radiusMetres), fill.data(), stroke.data(), visible,
                       strokeWidth);
    MutexLock lock(m_mutex);
    store(m_objects.circles, id, std::move(circle));
    return true;
}

bool UserObjectStore::addGroundOverlay(const std::string& id, const GroundOverlay& overlay,
                                          float zIndex, bool visible) {
    // The image check and padding happen before the lock; a refused image leaves any overlay with
    // this id untouched.
    auto texture = textureOf(id, overlay.width, overlay.height, overlay.pixels);
    if (!texture) return false;
    // The Texture is moved into the object, which keeps it for as long as the object lives.
    auto object = std::make_shared<UserGroundOverlayObject>(
        id, zIndex, overlay.anchor.data(), std::move(*texture), overlay.opacity, overlay.bearing,
        overlay.bounds, visible);
    MutexLock lock(m_mutex);
    store(m_objects.groundOverlays, id, std::move(object));
    return true;
}

bool UserObjectStore::addLabel(const std::string& id, const Label& label, float zIndex, bool visible) {
    // A bad icon refuses the whole label, whereas texts that cannot be rendered are only dropped
    // by renderTexts.
    if (!UserLabelRecords::areIcons(label.icons, id)) return false;
    // Built before m_mutex is taken here, since renderTexts reads fontPaths, which locks m_mutex
    // itself.
    auto object = buildLabel(id, label, zIndex, visible);
    MutexLock lock(m_mutex);
    store(m_objects.labels, id, std::move(object));
    return true;
}

std::shared_ptr<UserLabelObject> UserObjectStore::buildLabel(const std::string& id, const Label& label,
                                                                float zIndex, bool visible) {
    auto object = std::make_shared<UserLabelObject>(id, zIndex, label.position.data(), visible);
    object->setTextAtlas(renderTexts(label.texts));
    object->setIconAtlas(iconAtlas(label.icons));
    object->setTextPosition(label.textPosition);
    object->setAngle(label.bearing);
    object->setForce(label.force);
    return object;
}


UserLabelObject::Atlas UserObjectStore::renderTexts(const std::vector<TextStyle>& texts) {
    // Each call takes its own copy of the font paths, so a later setFontPath affects only texts
    // rendered afterwards.
    TextAtlasCreator creator("view_id", "no_design", "no_quad", nullptr, fontPaths());
    // rendered owns the images until pack has finished with the pointers it borrows.
    std::vector<std::unique_ptr<K7DataIu1>> rendered;
    for (const TextStyle& text : texts) {
        // Empty texts and texts the creator cannot render are skipped, so the atlas may hold fewer
        // images than there were texts.
        if (text.text.empty()) continue;
        const std::unique_ptr<K7DataCtg> style = UserLabelRecords::style(text);
        auto image = std::make_unique<K7DataIu1>();
        if (creator.createTexture(text.text, text.language, style.get(), *image)) {
            rendered.push_back(std::move(image));
        }
    }
    std::vector<K7DataIu1*> images;
    for (const auto& image : rendered) images.push_back(image.get());
    return UserLabelObject::pack(images);
}

// Each removal passes a pointer to its kind's member of Objects, so one remove template can pick
// the map under the lock.
void UserObjectStore::removePolyline(const std::string& id) { remove(&Objects::polylines, id); }
void UserObjectStore::removePolygon(const std::string& id) { remove(&Objects::polygons, id); }
void UserObjectStore::removeCircle(const std::string& id) { remove(&Objects::circles, id); }
void UserObjectStore::removeGroundOverlay(const std::string& id) { remove(&Objects::groundOverlays, id); }
void UserObjectStore::removeLabel(const std::string& id) { remove(&Objects::labels, id); }

void UserObjectStore::removeAll() {
    MutexLock lock(m_mutex);
    // The my-location icon and accuracy circle are not in these maps, so they survive removeAll.
    retireAll(m_objects.polylines);
    retireAll(m_objects.groundOverlays);
    retireAll(m_objects.polygons);
    retireAll(m_objects.labels);
    retireAll(m_objects.circles);
}

template <class Object>
void UserObjectStore::retireAll(Kind<Object>& kind) {
    // Entries are moved out before clear, so every object lands in m_retired rather than being
    // destroyed here.
    for (auto& entry : kind) m_retired.push_back(std::move(entry.second));
    kind.clear();
}

void UserObjectStore::setUserAnchor(const std::string& id, float s, float t) {
    MutexLock lock(m_mutex);
    // find returns null for an unknown id, so this setter and the ones below change nothing in
    // that case.
    if (auto* overlay = find(m_objects.groundOverlays, id)) overlay->setUserAnchor(s, t);
}

void UserObjectStore::setUserBounds(const std::string& id, const BoundingBox4& bounds) {
    MutexLock lock(m_mutex);
    BoundingBox4 box = bounds;
    if (auto* overlay = find(m_objects.groundOverlays, id)) overlay->setUserBoundingBox(box);
}

bool UserObjectStore::setUserImage(const std::string& id, int width, int height,
                                      const std::vector<unsigned char>& pixels) {
    // Only a bad image returns false; once the image is valid, an unknown id still returns true.
    auto texture = textureOf(id, width, height, pixels);
    if (!texture) return false;
    MutexLock lock(m_mutex);
    if (auto* overlay = find(m_objects.groundOverlays, id)) overlay->replaceImage(std::move(*texture));
    return true;
}

void UserObjectStore::setUserOpacity(const std::string& id, float opacity) {
    MutexLock lock(m_mutex);
    if (auto* overlay = find(m_objects.groundOverlays, id)) overlay->setUserOpacity(opacity);
}

void UserObjectStore::setUserText(const std::string& id, const std::vector<TextStyle>& texts) {
    // Texts are rendered before the lock even when the id turns out to be unknown; the atlas is
    // then discarded.
    UserLabelObject::Atlas atlas = renderTexts(texts);
    MutexLock lock(m_mutex);
    if (auto* label = find(m_objects.labels, id)) label->setTextAtlas(std::move(atlas));
}

void UserObjectStore::setUserIcon(const std::string& id, const std::vector<Icon>& icons) {
    // Any bad icon leaves the label's icons as they were.
    if (!UserLabelRecords::areIcons(icons, id)) return;
    UserLabelObject::Atlas atlas = iconAtlas(icons);
    MutexLock lock(m_mutex);
    if (auto* label = find(m_objects.labels, id)) {
        label->setIconAtlas(std::move(atlas));
        // Application icons go back to scale 1; only the my-location icon takes another scale.
        label->setIconScale(1.0f);
    }
}

void UserObjectStore::setUserPosition(const std::string& id, double x, double y) {
    MutexLock lock(m_mutex);
    if (auto* label = find(m_objects.labels, id)) label->setUserAnchor(x, y);
}

void UserObjectStore::setUserDrawPosition(const std::string& id, int textPosition) {
    MutexLock lock(m_mutex);
    if (auto* label = find(m_objects.labels, id)) label->setTextPosition(textPosition);
}

void UserObjectStore::setUserBearing(const std::string& id, double bearing) {
    MutexLock lock(m_mutex);
    // Ground overlays are searched first, so a label sharing an id with an overlay is not turned.
    if (auto* overlay = find(m_objects.groundOverlays, id)) {
        overlay->setUserBearing(static_cast<float>(bearing));
    } else if (auto* label = find(m_objects.labels, id)) {
        label->setAngle(static_cast<float>(bearing));
    }
}

void UserObjectStore::setUserLineColor(const std::string& id, const Color& color) {
    MutexLock lock(m_mutex);
    if (auto* line = find(m_objects.polylines, id)) {
        line->setUserColor(color.data());
    } else if (auto* filled = findFilled(id)) {
        filled->setUserStrokeColor(color.data());
    }
}

void UserObjectStore::setUserLineWidth(const std::string& id, float width) {
    MutexLock lock(m_mutex);
    if (auto* line = find(m_objects.polylines, id)) {
        line->setLineWidth(width);
    } else if (auto* filled = findFilled(id)) {
        filled->setUserStrokeWidth(width);
    }
}

void UserObjectStore::setUserCaptype(const std::string& id, int cap) {
    MutexLock lock(m_mutex);
    if (auto* line = find(m_objects.polylines, id)) line->setCapType(cap);
}

void UserObjectStore::setUserJointype(const std::string& id, int join) {
    MutexLock lock(m_mutex);
    if (auto* line = find(m_objects.polylines, id)) line->setJoinType(join);
}

void UserObjectStore::setUserPolyColor(const std::string& id, const Color& color) {
    MutexLock lock(m_mutex);
    if (auto* filled = findFilled(id)) filled->setUserColor(color.data());
}

// Polygons are searched before circles; both are returned as their shared filled-shape base.
GLPolygonBaseObject* UserObjectStore::findFilled(const std::string& id) {
    if (auto* polygon = find(m_objects.polygons, id)) return polygon;
    return find(m_objects.circles, id);
}

bool UserObjectStore::setUserPolygon(const std::string& id, const Coordinates& outline,
                                        const std::vector<Coordinates>& holes) {
    // Validation runs before the lock but is acted on only after the polygon is found, so an
    // unknown id returns true even for bad rings.
    bool valid = isCoordinateList(outline, id, "polygon");
    // && short-circuits, so once a ring fails, later rings are neither checked nor logged.
    for (const Coordinates& hole : holes) valid = valid && isCoordinateList(hole, id, "polygon hole");
    MutexLock lock(m_mutex);
    auto* polygon = find(m_objects.polygons, id);
    if (!polygon) return true;
    // Refused rings leave the polygon as it was: the outline is put back
    // when the holes cannot be cut (it was taken before, so it is again).
    if (!valid) return false;
    const Coordinates previousOutline = polygon->getUserOutline();
    // A refused outline returns before the holes are touched.
    if (!polygon->setUserVertices(outline)) return false;
    if (!polygon->setUserInnerPolygons(holes)) {
        polygon->setUserVertices(previousOutline);
        return false;
    }
    // The stroke is rebuilt only once both the outline and the holes have been accepted.
    polygon->updateUserStroke();
    return true;
}

bool UserObjectStore::setUserLine(const std::string& id, const Coordinates& coordinates) {
    // Bad coordinates return false before the lock; an unknown id returns true.
    if (!isCoordinateList(coordinates, id, "polyline")) return false;
    MutexLock lock(m_mutex);
    if (auto* line = find(m_objects.polylines, id)) {
        line->setUserVertices(coordinates);
        line->setUserBoundingBox(boundsOf(coordinates));
    }
    return true;
}

void UserObjectStore::setUserCircle(const std::string& id, const std::array<double, 2>& centre,
                                       double radiusMetres) {
    // Unlike addCircle, an invalid radius is dropped here without a log.
    if (!std::isfinite(radiusMetres) || radiusMetres < 0.0) return;
    const std::vector<double> points = circleAt(centre, radiusMetres);
    MutexLock lock(m_mutex);
    if (auto* circle = find(m_objects.circles, id)) circle->setUserVerticesCircle(points);
}

void UserObjectStore::setUserVisible(const std::string& id, bool visible) {
    MutexLock lock(m_mutex);
    // Labels go through setShown, so the application's choice is kept apart from the visible flag
    // that placement overwrites each frame.
    if (auto* overlay = find(m_objects.groundOverlays, id)) {
        overlay->setUserVisible(visible);
    } else if (auto* label = find(m_objects.labels, id)) {
        label->setShown(visible);
    } else if (GLObject* object = findAnyKind(id)) {
        object->setUserVisible(visible);
    }
}

void UserObjectStore::setUserZIndex(const std::string& id, float zIndex) {
    MutexLock lock(m_mutex);
    // The z-index is set on the first kind holding the id, without the truncation that addPolyline
    // applies.
    if (GLObject* object = findAnyKind(id)) object->setZindex(zIndex);
}

void UserObjectStore::setUserForce(const std::string& id, bool force) {
    MutexLock lock(m_mutex);
    if (auto* label = find(m_objects.labels, id)) label->setForce(force);
}

GLObject* UserObjectStore::findAnyKind(const std::string& id) {
    // Search order is ground overlays, labels, polylines, polygons, circles; when an id repeats
    // across kinds, the first match wins.
    if (GLObject* object = find(m_objects.groundOverlays, id)) return object;
    if (GLObject* object = find(m_objects.labels, id)) return object;
    if (GLObject* object = find(m_objects.polylines, id)) return object;
    if (GLObject* object = find(m_objects.polygons, id)) return object;
    return find(m_objects.circles, id);
}

void UserObjectStore::setMyLocationEnable(bool iconVisible, bool circleVisible) {
    MutexLock lock(m_mutex);
    m_objects.myLocationIcon->setShown(iconVisible);
    m_accuracyShown = circleVisible;
    // The circle shows only when it is enabled and the last accuracy was valid. m_accuracyShown
    // keeps the request, so a later valid setMyLocation can show it.
    m_objects.accuracyCircle->setUserVisible(circleVisible && m_accuracyValid);
}

void UserObjectStore::setMyLocationImage(const Icon& image, float scale) {
    // The check is logged under kMyLocationId; a bad image leaves the current icon in place.
    if (!UserLabelRecords::areIcons({image}, kMyLocationId)) return;
    UserLabelObject::Atlas atlas = iconAtlas({image});
    MutexLock lock(m_mutex);
    m_objects.myLocationIcon->setIconAtlas(std::move(atlas));
    m_objects.myLocationIcon->setIconScale(scale);
}

void UserObjectStore::setMyLocationAccuracyColor(const Color& color) {
    MutexLock lock(m_mutex);
    // Fill and stroke share the colour; the stroke width stays 0 from the constructor.
    m_objects.accuracyCircle->setUserColor(color.data());
    m_objects.accuracyCircle->setUserStrokeColor(color.data());
}

void UserObjectStore::setMyLocation(const LatLng& position, double bearing, double accuracyMetres) {
    double x = 0.0, y = 0.0;
    // The position and rim are computed before the lock.
    UnitConvertor::Latlng2FourByte(position, &x, &y);
    // A NaN or negative accuracy has no circle to show.
    const bool valid = std::isfinite(accuracyMetres) && accuracyMetres >= 0.0;
    // An invalid accuracy builds no rim; the circle keeps its old vertices but is hidden below.
    const std::vector<double> rim = valid ? circleAt({x, y}, accuracyMetres) : std::vector<double>();
    MutexLock lock(m_mutex);
    m_objects.myLocationIcon->setUserAnchor(x, y);
    // The bearing is applied to the icon only; the circle has no direction.
    m_objects.myLocationIcon->setAngle(static_cast<float>(bearing));
    m_accuracyValid = valid;
    // Kept current while hidden too, so that a circle shown again lies
    // around the latest position, not an old one.
    if (valid) m_objects.accuracyCircle->setUserVerticesCircle(rim);
    m_objects.accuracyCircle->setUserVisible(m_accuracyShown && valid);
}

void UserObjectStore::setMyLocationBearing(double bearing) {
    MutexLock lock(m_mutex);
    m_objects.myLocationIcon->setAngle(static_cast<float>(bearing));
}

std::vector<std::string> UserObjectStore::getUserObjectID(double x, double y, double radius) {
    std::vector<std::string> ids;
    MutexLock lock(m_mutex);
    // Kinds are tested in a fixed order (overlays, polylines, polygons, labels, circles), so ids
    // come grouped by kind. The my-location objects are never tested.
    collect(m_objects.groundOverlays, ids, overlayHit, x, y, radius);
    collect(m_objects.polylines, ids, polylineHit, x, y, radius);
    collect(m_objects.polygons, ids, polygonHit, x, y, radius);
    collect(m_objects.labels, ids, userLabelHit, x, y, radius);
    collect(m_objects.circles, ids, circleHit, x, y, radius);
    return ids;
}

std::vector<std::string> UserObjectStore::designCheck(double x, double y, double radius, const K7DataCtg& tile) {
    std::vector<std::string> names;
    // The tile's second child holds the body; the body's third child lists line and area features
    // and its fourth lists label groups. Any of them missing gives no names or fewer names.
    K7DataGroup* body = childGroup(tile, 1);
    if (!body) return names;
    collectHits(
        childGroup(*body, 2),
        [&](K7DataGroup& feature, K7DataGroup& geometry) { return featureHit(feature, geometry, x, y, radius); },
        names);
    collectHits(
        childGroup(*body, 3),
        [&](K7DataGroup& label, K7DataGroup& entries) { return labelHit(label, entries, x, y, 2 * radius); },
        names);
    return names;
}

}  // namespace qiv
