/*
 * Drives the map frame. It sets density, window size and camera on the drawers and the object
 * organizer, hands tile drawing to the layer compositor, and places and draws map labels. Labels
 * are placed by the organizer: when the collision area is fresh and the inputs match the last
 * fresh placement, that placement is restored instead of recomputed. Text textures are taken from
 * the label texture cache, which is reserved to hold every image of the frame. drawPoint and
 * drawDetailPoint call into the organizer in a fixed order: atlas information, window size,
 * images, then placement, icons and texts. Application objects go to the user object painter.
 */
#include "MapDrawController.h"

#include <algorithm>
#include <cstdint>

#include "GLAtlasPointSpriteDrawer.h"
#include "GLMapObjectOrganizer.h"
#include "K7DataCtg.h"
#include "K7DataPyc.h"
#include "Mutex.h"
#include "TileRecords.h"

namespace qiv {

namespace {

// Used only by initialize; clearBuffer clears colour alone through the compositor.
constexpr GLbitfield kClearAll = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// The organizer of the engine's frames: a frame goes on building tiles while
// it stays within the engine's budget.
std::shared_ptr<MapObjectOrganizer> makeOrganizer() {
    auto organizer = std::make_shared<GLMapObjectOrganizer>();
    organizer->setFrameBuildBudget(GLMapObjectOrganizer::kEngineFrameBuildBudget);
    return organizer;
}

// Whether a tile's atlas images came with their pixels this frame.
bool carriesPixels(const std::string& tileKey, const std::vector<AtlasImage>& tileImages,
                   const std::vector<std::string>& withPixels) {
    // Besides being listed in withPixels, a tile needs samples in every one of its images. A
    // listed tile with no images counts as carrying pixels, because all_of over an empty range is
    // true.
    return std::find(withPixels.begin(), withPixels.end(), tileKey) != withPixels.end() &&
           std::all_of(tileImages.begin(), tileImages.end(),
                       [](const AtlasImage& image) { return !image.samples.empty(); });
}

}  // namespace

// m_organizer is declared before the compositor and the painter, whose default initializers bind
// to *m_organizer, so it exists when they are built.
MapDrawController::MapDrawController() : m_organizer(makeOrganizer()) {}

MapDrawController::~MapDrawController() = default;

void MapDrawController::initialize(int dpi) {
    {
        MutexLock lock(GLObjectDrawer::mtx);
        m_drawers.rebuildPrograms();
        // A density not known yet counts as the reference, as for the camera.
        const double pixelFactor = dpi > 0 ? dpi / kReferenceDpi : 1.0;
        m_drawers.setPixelFactor(pixelFactor);
        m_organizer->setResolutionFactor(pixelFactor);
        m_organizer->willDrawFrame();
        glClear(kClearAll);
    }
    // A surface sized before the density was known gets the new pixel
    // factor (the drawers take the GL lock themselves).
    if (m_windowWidth > 0 && m_windowHeight > 0) setWindowSize(m_windowWidth, m_windowHeight);
}

void MapDrawController::deleteProgram() { m_drawers.deletePrograms(); }

void MapDrawController::setWindowSize(int width, int height) {
    m_windowWidth = width;
    m_windowHeight = height;
    m_organizer->setWindowSize(width, height);
    m_drawers.setWindowSize(width, height);
}

void MapDrawController::registrateIconTexture(const K7DataCtg* designs, const std::string& designName) {
    // Labels are placed anew with the designs of a new start-up.
    m_lastLabelInputs.reset();
    if (!designs) return;
    // Each matching set applies its colour, icons and texture information. The loop does not stop
    // at the first match, so a later set with the same name overrides an earlier one.
    for (K7DataBase* child : designs->getContents()) {
        auto* set = dynamic_cast<K7DataGroup*>(child);
        K7DataGroup* header = set ? TileRecords::category(*set, 0) : nullptr;
        const std::string* name = header ? TileRecords::text(*header, "dfn") : nullptr;
        if (!name || *name != designName) continue;
        if (auto* color = dynamic_cast<K7DataColor*>(TileRecords::firstTagged(*header, "pyc"))) {
            const _K7D_STR_COLOR& rgba = color->getContents();
            // Colour channels stored as 0..255 are scaled to 0..1; for example, 128 becomes about
            // 0.502.
            m_compositor.setBackgroundColor(
                {rgba.r / 255.0f, rgba.g / 255.0f, rgba.b / 255.0f, rgba.a / 255.0f});
        }
        if (K7DataGroup* icons = TileRecords::category(*set, 1)) {
            m_textureManager.createIconAtlasTexture(icons);
        }
        // The organizer receives the texture information again after each set's icon atlas is
        // created.
        std::map<unsigned, textureInfo> information = m_textureManager.getTextureInformationMap();
        m_organizer->setTextureInformation(information);
    }
}

void MapDrawController::setCamera(const GLCoord& camera, double originX, double originY,
                                  double bearing, double tilt, double /*zoom*/) {
    m_organizer->setNormalizePoint(originX, originY);
    m_organizer->setCamera(camera, bearing, tilt);
    m_drawers.setCamera(camera, originX, originY, bearing, tilt);
}

void MapDrawController::setPixelDistance(double x, double y) { m_drawers.setPixelDistance(x, y); }

void MapDrawController::setVisibleRegion(const GLCoord* corners) {
    m_organizer->setVisibleRegion(corners);
}

void MapDrawController::clearBuffer() {
    // Holds the drawers' mutex while the frame is started and the organizer is reset.
    MutexLock lock(GLObjectDrawer::mtx);
    m_compositor.startFrame();
    m_organizer->clearMapObject();
    m_organizer->willDrawFrame();
    // Statistics are reset here so they cover only the frame that follows.
    m_labelStatistics = {};
}

void MapDrawController::clearMemoryCache() {
    clearTextTextures();
    m_organizer->clearMapCache();
}

void MapDrawController::clearTextTextures() { m_labelTextures.clear(); }

bool MapDrawController::hasTextTextures(const std::string& tileKey) const {
    return m_labelTextures.hasTextures(tileKey);
}

bool MapDrawController::draw(const K7DataGroup* tile, const std::string& key, bool force) {
    return m_compositor.draw(tile, key, force);
}

bool MapDrawController::drawClipped(const K7DataGroup* tile, const std::string& tileKey,
                                    const std::vector<std::string>& keys) {
    return m_compositor.drawClipped(tile, tileKey, keys);
}

void MapDrawController::finishLayer(bool tilesFillView) { m_compositor.finishLayer(tilesFillView); }

void MapDrawController::entry(const K7DataGroup* tile, const std::string& key) {
    // The drawables are built into the organizer's cache and then dropped from its queue, so
    // nothing of the tile is drawn. The mask flag is ignored.
    if (m_organizer->existCache(key)) return;
    bool ignored = false;
    m_organizer->setK7DataGround(tile, key, ignored);
    m_organizer->clearMapObject();
}

void MapDrawController::drawDetail(const K7DataGroup* tile, short layer) { m_compositor.drawDetail(tile, layer); }

void MapDrawController::drawDisplayPolygon(std::array<float, 4> rgba) { m_compositor.drawDisplayPolygon(rgba); }

void MapDrawController::startDepthLayer(bool depthTest) { m_compositor.startDepthLayer(depthTest); }

bool MapDrawController::drawPoint(const std::map<std::string, const K7DataGroup*>& tiles,
                                  const AtlasPlacementMap& placements,
                                  const AtlasImageMap& images,
                                  const std::vector<std::string>& withPixels,
                                  const LabelClips& clips) {
    // These three calls must come before placement and drawing, which read the atlas information,
    // the window size and the images.
    m_organizer->setTextAtlasInformation(&placements);
    m_organizer->setWindowSize(m_windowWidth, m_windowHeight);
    m_organizer->setTextureAtlasImage(images);
    placeMapLabels(tiles, placements, images, clips);
    drawIcon();
    return drawText(images, withPixels);
}

void MapDrawController::placeMapLabels(const std::map<std::string, const K7DataGroup*>& tiles,
                                       const AtlasPlacementMap& placements, const AtlasImageMap& images,
                                       const LabelClips& clips) {
    const bool fresh = m_organizer->labelAreaFresh();
    // A placement can be reused only on a fresh area: a placement made after other labels took
    // space depends on what they occupy.
    if (fresh && m_lastLabelInputs &&
        m_lastLabelInputs->matches(m_organizer->labelView(), tiles, placements, images, clips)) {
        m_organizer->restorePlacedLabels(m_lastPlacedLabels);
        ++m_labelStatistics.placementsReused;
        return;
    }
    // Kept only for a placement on a fresh area, the one a later frame can reuse.
    std::optional<LabelPlacementInputs> inputs;
    // The inputs are recorded before placement. A placement on an area that is not fresh leaves
    // this empty, and storing it below makes the next frame place the labels anew.
    if (fresh) inputs.emplace(m_organizer->labelView(), tiles, placements, images, clips);
    for (const auto& [key, tile] : tiles) {
        // Tiles without atlas images in this frame are not read. A tile missing from clips passes
        // an empty key list.
        if (images.count(key) == 0) continue;
        const auto clip = clips.find(key);
        m_organizer->setPointData(tile, clip != clips.end() ? clip->second : std::vector<std::string>());
    }
    m_organizer->registratePointData();
    // The placed labels are copied after registration, which is what a later matching frame
    // restores.
    m_lastPlacedLabels = m_organizer->placedLabels();
    m_lastLabelInputs = std::move(inputs);
    ++m_labelStatistics.placementsRun;
    // labelsTried adds up over the frame's placements, since the statistics are reset only by
    // clearBuffer.
    m_labelStatistics.labelsTried += m_lastPlacedLabels.labelsTried;
}

bool MapDrawController::drawDetailPoint(const std::map<std::string, const K7DataGroup*>& tiles,
                                        const AtlasPlacementMap& placements, const AtlasImageMap& images,
                                        const std::vector<std::string>& withPixels,
                                        const std::map<std::string, int>& layers) {
    m_organizer->setTextAtlasInformation(&placements);
    m_organizer->setWindowSize(m_windowWidth, m_windowHeight);
    m_organizer->setTextureAtlasImage(images);
    // Every tile receives the same layers map; the tile's key itself is not passed.
    for (const auto& [key, tile] : tiles) m_organizer->setPointDetailData(tile, layers);
    const bool drawn = drawPlacedPoints(images, withPixels);
    // The floor's labels are placed; the map's labels keep off the buildings.
    m_organizer->maskIndoorArea();
    return drawn;
}

bool MapDrawController::drawPlacedPoints(const AtlasImageMap& images, const std::vector<std::string>& withPixels) {
    m_organizer->registratePointData();
    drawIcon();
    return drawText(images, withPixels);
}

void MapDrawController::drawIcon() {
    // The icon buffer filled by placement is read.
    const int sprites = m_organizer->getIconBufferSize();
    const textureInfo icons = m_textureManager.getTextureInformation(kMapIconProbe);
    // Every map icon is drawn from the atlas that holds the probe icon.
    if (sprites <= 0 || icons.texture == -1) return;
    m_drawers.get<GLAtlasPointSpriteDrawer>(ATLAS_POINT_SPRITE_OBJECT).setTextureInfo(icons);
    // Icons are drawn in a single call from the probe icon's atlas texture.
    m_drawers.drawSprites(m_organizer->getIconBufferID(), static_cast<size_t>(sprites), TextureUnits::kMapIcons,
                          static_cast<unsigned>(icons.texture));
}

bool MapDrawController::drawText(const AtlasImageMap& images,
                                 const std::vector<std::string>& withPixels) {
    size_t frameImages = 0;
    // For example, tiles with 3 and 2 images reserve room for 5 textures.
    for (const auto& tile : images) frameImages += tile.second.size();
    // One frame's textures never evict each other.
    m_labelTextures.reserve(frameImages);
    bool complete = true;
    for (const auto& [key, tileImages] : images) {
        // Without pixels an image whose texture left the cache cannot be
        // drawn; the next frame asks for its pixels.
        if (!carriesPixels(key, tileImages, withPixels) && !m_labelTextures.hasTextures(key)) {
            // A tile that cannot be drawn makes the result false, yet the remaining tiles are
            // still drawn.
            complete = false;
            continue;
        }
        drawTileText(key, tileImages);
    }
    return complete;
}

void MapDrawController::drawTileText(const std::string& tileKey, const std::vector<AtlasImage>& tileImages) {
    // The count is recorded before the textures are made, so hasTextures checks exactly these
    // indices later.
    m_labelTextures.setImageCount(tileKey, tileImages.size());
    for (size_t index = 0; index < tileImages.size(); ++index) {
        // Made also when none of its labels shows now, so that the next
        // frames need not ask for the tile's pixels again.
        const GLuint texture = m_labelTextures.texture(tileKey, tileImages[index], index);
        // The organizer's text buffers are keyed by tile and a 16-bit image index.
        const auto image = static_cast<uint16_t>(index);
        const int sprites = m_organizer->getTextBufferSize(tileKey, image);
        if (sprites <= 0) continue;
        m_drawers.drawSprites(m_organizer->getTextBufferID(tileKey, image), static_cast<size_t>(sprites),
                              TextureUnits::kOwnTexture, texture);
    }
}

bool MapDrawController::drawUserPolygonLine(const std::shared_ptr<GLLinePolygonObject>& line) {
    // Application objects are drawn by the painter; each call returns its answer.
    return m_painter.drawUserPolygonLine(line);
}

bool MapDrawController::drawUserPolygon(const std::shared_ptr<GLPolygonObject>& polygon) {
    return m_painter.drawUserPolygon(polygon);
}

bool MapDrawController::drawUserCircle(const std::shared_ptr<GLCircleObject>& circle) {
    return m_painter.drawUserCircle(circle);
}

bool MapDrawController::drawUserGroundOverlay(const std::shared_ptr<GLGroundOverlayObject>& overlay) {
    return m_painter.drawUserGroundOverlay(overlay);
}

bool MapDrawController::registrateUserPoint(const std::shared_ptr<GLIconTextObject>& label) {
    return m_painter.registrateUserPoint(label);
}

bool MapDrawController::drawUserPoint() { return m_painter.drawUserPoint(); }

}  // namespace qiv
