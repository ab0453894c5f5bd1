/*
 * Turns point records into placed labels and icons. parsePointData reads "mag" groups, resolves
 * their designs, builds GLIconTextObjects with screen anchors, icon offsets and text atlas
 * placements, and queues them by priority. registratePointData then tests each queued label
 * against the screen edges and the collision bitmap. Labels that pass become sprites in one text
 * model per (key, atlas) and in one icon model, and these are uploaded to TextureAtlasBuffers when
 * their names are requested. placedLabels and restorePlacedLabels share the models, which are
 * copied before the next write. Application labels use the same queue but get buffers of their
 * own. The view setters must run before parsing, because anchors are computed then.
 */
#include "GLPointOrganizer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "BaseDesign.h"
#include "DesignController.h"
#include "DesignRecord.h"
#include "GLIconTextObject.h"
#include "GLQuadIconModel.h"
#include "GLQuadTextModel.h"
#include "K7DataDfg.h"
#include "K7DataGroup.h"
#include "K7DataNumber.h"
#include "K7DataPoint.h"
#include "K7DataText.h"
#include "MaskArea.h"
#include "TextDesign.h"
#include "TextureAtlasBuffer.h"
#include "UnitConvertor.h"

namespace qiv {

namespace {

// GL name of buffer `index`; 0 outside the list.
unsigned bufferName(const std::vector<std::shared_ptr<TextureAtlasBuffer>>& buffers, int index) {
    // Negative and past-the-end indices give 0 instead of touching the list.
    if (index < 0 || index >= static_cast<int>(buffers.size())) return 0;
    return buffers[static_cast<size_t>(index)]->getBufferID();
}

constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
constexpr double SQRT2 = 1.4142135623730951;
// Icons of one label are laid out in rows of this many.
constexpr size_t ICONS_PER_ROW = 5;
// The collision bitmap spans one screen beyond each edge of the surface.
constexpr int MASK_SCREENS = 3;

// Truncates toward zero, e.g. 2.9 gives 2 and -0.7 gives 0.
int truncated(double value) { return static_cast<int>(value); }

}  // namespace

GLPointOrganizer::GLPointOrganizer()
    : m_mask(std::make_shared<MaskArea>()), m_iconModel(std::make_shared<GLQuadIconModel>()) {}

GLPointOrganizer::~GLPointOrganizer() = default;

void GLPointOrganizer::clear() {
    // Dropping the user buffers makes the indices from getDrawableUserPoint start again at 0.
    m_userIconBuffers.clear();
    m_userTextBuffers.clear();
}

// Forgets queued labels, models, atlas sizes and user points. The text atlas map is forgotten too,
// so setTextAtlasInformation must be called again before parsing, or setTextAtlasInfo rejects
// every label. The fresh icon model is marked dirty so the next request uploads it.
void GLPointOrganizer::clearBuffer() {
    m_priorityMap.clear();
    m_iconModel = std::make_shared<GLQuadIconModel>();
    m_modelsShared = false;
    m_labelsTried = 0;
    m_iconDirty = true;
    m_textModels.clear();
    m_atlasSize.clear();
    m_userPoints.clear();
    m_textAtlasInfo = nullptr;
}

void GLPointOrganizer::setOverlapArea(int width, int height) {
    // The bitmap is three surfaces wide and high. Negative sizes count as 0.
    m_mask->reset(std::max(width, 0) * MASK_SCREENS, std::max(height, 0) * MASK_SCREENS);
    m_areaMarked = false;
}

void GLPointOrganizer::setWindowSize(int width, int height) {
    m_windowWidth = width;
    m_windowHeight = height;
}

void GLPointOrganizer::setFragmentDistance(double x, double y) {
    m_fragmentDistance[0] = x;
    m_fragmentDistance[1] = y;
}

void GLPointOrganizer::setCamera(const GLCoord& camera, double rotation, double tilt) {
    m_camera = camera;
    m_rotation = rotation;
    m_tilt = tilt;
}

void GLPointOrganizer::setNormalizePoint(double x, double y) {
    m_normalizePoint[0] = x;
    m_normalizePoint[1] = y;
}

void GLPointOrganizer::setVisibleRegion(const GLCoord* corners) {
    cornerBounds(corners, 4, m_visibleMin, m_visibleMax);
}

void GLPointOrganizer::setTextureAtlasImage(const AtlasImageMap& images) {
    m_atlasSize.clear();
    for (const auto& [key, atlases] : images) {
        // Each image's position in its key's list becomes the atlas number that text models and
        // labels use.
        for (size_t i = 0; i < atlases.size(); ++i) {
            m_atlasSize[{key, static_cast<uint16_t>(i)}] = {static_cast<float>(atlases[i].width),
                                                            static_cast<float>(atlases[i].height)};
        }
    }
}

void GLPointOrganizer::parsePointData(K7DataBase* record) {
    auto* group = dynamic_cast<K7DataGroup*>(record);
    // Only groups tagged "mag" are read. Any other record is ignored.
    if (group && group->typeTag() == "mag") parseIconTextData(*group);
}

const std::vector<BaseDesign*>& GLPointOrganizer::findDesigns(K7DataGroup& record) const {
    static const std::vector<BaseDesign*> none;
    const auto category = DesignRecord::value<K7DataText>(record, "dcn");
    if (!category) return none;
    // An indoor floor's key is its tile's quad key + "_" + the floor.
    const size_t quadKeyLength = std::min(m_key.find('_'), m_key.size());
    const auto level = static_cast<uint8_t>(std::min<size_t>(quadKeyLength, UINT8_MAX));
    return DesignController::getDesign(m_designName, level, *category);
}

std::vector<textureInfo> GLPointOrganizer::getIconList(
    const std::vector<BaseDesign*>& designs) const {
    std::vector<textureInfo> icons;
    // Icons come only from the first design and only when it is a text design. Icon numbers
    // without texture information are skipped.
    if (designs.empty() || designs.front()->getType() != BaseDesign::TEXT) return icons;
    for (uint16_t number : static_cast<const TextDesign*>(designs.front())->getIconNumbers()) {
        const auto found = m_textureInfo.find(number);
        if (found != m_textureInfo.end()) icons.push_back(found->second);
    }
    return icons;
}

// Each icon fits a square of side iconSize/√2, narrowed when aspect > 1 and flattened when aspect
// < 1. Rows are centred as a block, and offsets are scaled by the resolution factor. Example: two
// square icons with iconSize 14.14 have side 10, widest row 20 and total height 10, which gives x
// offsets -5 and 5 and y offsets 0.
void GLPointOrganizer::calculateIconOffset(std::vector<textureInfo>& icons) const {
    std::vector<double> widths;
    std::vector<double> heights;
    for (const textureInfo& icon : icons) {
        const double side = icon.iconSize / SQRT2;
        widths.push_back(side / std::max<double>(icon.aspect, 1.0));
        heights.push_back(side * std::min<double>(icon.aspect, 1.0));
    }
    std::vector<double> rowWidths;
    std::vector<double> rowHeights;
    for (size_t k = 0; k < icons.size(); ++k) {
        if (k % ICONS_PER_ROW == 0) {
            rowWidths.push_back(0.0);
            rowHeights.push_back(0.0);
        }
        rowWidths.back() += widths[k];
        rowHeights.back() = std::max(rowHeights.back(), heights[k]);
    }
    const double widest = rowWidths.empty() ? 0.0 : *std::max_element(rowWidths.begin(), rowWidths.end());
    double total = 0.0;
    for (double height : rowHeights) total += height;

    double x0 = 0.0;
    double y0 = 0.0;
    for (size_t k = 0; k < icons.size(); ++k) {
        if (k > 0 && k % ICONS_PER_ROW == 0) {
            x0 = 0.0;
            // A new row starts below the previous row, whose index is k/5 − 1.
            y0 += rowHeights[k / ICONS_PER_ROW - 1];
        }
        icons[k].offsetX = static_cast<float>(m_resolutionFactor * (x0 + widths[k] / 2 - widest / 2));
        icons[k].offsetY = static_cast<float>(m_resolutionFactor * (y0 + heights[k] / 2 - total / 2));
        x0 += widths[k];
    }
}

void GLPointOrganizer::parseIconTextData(K7DataGroup& record) {
    const std::vector<BaseDesign*>& designs = findDesigns(record);
    if (designs.empty()) return;
    std::vector<textureInfo> icons = getIconList(designs);
    calculateIconOffset(icons);
    LabelStyle style;
    // The first design's depth becomes the priority of every label in the group.
    style.priority = designs.front()->getDepth();
    if (designs.front()->getType() == BaseDesign::TEXT) {
        style.flagPosition = static_cast<const TextDesign*>(designs.front())->getDisplayFlagPosition();
    }
    K7DataGroup* labels = DesignRecord::firstCategory(record);
    if (!labels) return;
    for (K7DataBase* child : labels->getContents()) {
        auto* group = dynamic_cast<K7DataGroup*>(child);
        if (!group) continue;
        const LabelRecord fields = readLabelRecord(*group);
        // Labels hidden by their display flag, or lying outside the clip, are dropped before any
        // object is built.
        if (!checkDisplayFlag(fields, style.flagPosition) || !insideLabelClip(fields)) continue;
        std::shared_ptr<GLIconTextObject> label = makeLabel();
        // Only labels that are placed are queued, and each queued label counts as one try.
        if (placeLabel(*label, fields, icons)) sortPriorityOrderData(style.priority, label);
    }
}

bool GLPointOrganizer::insideLabelClip(const LabelRecord& fields) const {
    // An empty clip keeps every label. A label without a point is dropped once a clip exists.
    if (m_labelClip.empty()) return true;
    if (!fields.point) return false;
    const double x = fields.point->getContents().x();
    const double y = fields.point->getContents().y();
    return std::any_of(m_labelClip.begin(), m_labelClip.end(), [x, y](const std::string& square) {
        // The square's length is the level, so "023" keeps a point whose level-3 quad key is
        // "023".
        return UnitConvertor::FourByte2QuadKey(static_cast<int>(square.size()), x, y) == square;
    });
}

std::shared_ptr<GLIconTextObject> GLPointOrganizer::makeLabel() const {
    auto label = std::make_shared<GLIconTextObject>();
    label->setVisibleRegion(m_visibleMin, m_visibleMax);
    label->setResolutionFactor(m_resolutionFactor);
    label->setOffset(static_cast<unsigned>(m_normalizePoint[0]), static_cast<unsigned>(m_normalizePoint[1]));
    return label;
}

// For each tag, the first record that casts to the expected type wins. "sat" only needs some text
// record to mark a station.
GLPointOrganizer::LabelRecord GLPointOrganizer::readLabelRecord(K7DataGroup& group) {
    LabelRecord fields;
    for (K7DataBase* child : group.getContents()) {
        const std::string_view tag = child->typeTag();
        if (tag == "pt4" && !fields.point) {
            fields.point = dynamic_cast<K7DataPoint<uint32_t>*>(child);
        } else if (tag == "agl" && !fields.angle) {
            if (auto* angle = dynamic_cast<K7DataNumber<float>*>(child)) fields.angle = angle->getContents();
        } else if (tag == "adp" && !fields.position) {
            if (auto* position = dynamic_cast<K7DataNumber<uint8_t>*>(child)) fields.position = position->getContents();
        } else if (tag == "sat") {
            fields.station = fields.station || dynamic_cast<K7DataText*>(child) != nullptr;
        } else if (tag == "oid" && !fields.oid) {
            if (auto* oid = dynamic_cast<K7DataNumber<uint64_t>*>(child)) fields.oid = oid->getContents();
        } else if (tag == "dfg" && !fields.flags) {
            if (auto* flags = dynamic_cast<K7DataSimple<K7D_STR_DFG>*>(child)) fields.flags = flags->getContents();
        }
    }
    return fields;
}

// Fails when there is no point, when the vertices are refused, or when no atlas entry exists for
// the key. Text pixel offsets are computed last, once icons, position, key and atlas placement are
// on the label.
bool GLPointOrganizer::placeLabel(GLIconTextObject& label, const LabelRecord& record,
                                  const std::vector<textureInfo>& icons) {
    K7DataPoint<uint32_t>* point = record.point;
    if (!point || !label.setVertices(point)) return false;
    setAnchor(label, point->getContents().x(), point->getContents().y());
    if (!icons.empty()) label.setIconInformation(icons);
    readLabelAttributes(label, record, m_rotation);
    label.setKey(m_key);
    if (!setTextAtlasInfo(label)) return false;
    label.calculateTextPixelOffset();
    return true;
}

void GLPointOrganizer::setAnchor(GLIconTextObject& label, double x, double y) const {
    const Point screen = UnitConvertor::FourByte2Screen(x, y, m_camera, m_rotation, m_tilt, m_fragmentDistance[0],
                                                        m_fragmentDistance[1], m_windowWidth, m_windowHeight);
    label.setAnchorPoint(std::make_shared<GLCoord>(screen.x, screen.y, 0.0, true));
    const double half = m_windowHeight / 2.0;
    if (half > 0.0) {
        // The depth factor is 1 + rate·sin(tilt)·(y − h/2)/(h/2), so with tilt 30° a label at the
        // top edge gets 1 − rate/2. Without a window height the label's own factor stays.
        label.setDepthFactor(1.0 + m_zFactorRate * std::sin(m_tilt * RADIANS_PER_DEGREE) * (screen.y - half) / half);
    }
}

void GLPointOrganizer::readLabelAttributes(GLIconTextObject& label, const LabelRecord& record, double rotation) {
    // An angle of 0 stays upright whatever the rotation. Any other angle becomes rotation − angle,
    // e.g. 30 − 10 = 20.
    if (record.angle) label.setAngle(*record.angle != 0.0f ? static_cast<float>(rotation - *record.angle) : 0.0f);
    if (record.position) label.setTextPosition(*record.position);
    // A station's text is centred even if a position was read.
    if (record.station) label.setTextPosition(GLIconTextObject::TEXT_CENTER);
    if (record.oid) label.setObjectId(*record.oid);
}

// A label whose object id has no placement still succeeds, with no text. Only the first matching
// placement is used.
bool GLPointOrganizer::setTextAtlasInfo(GLIconTextObject& label) const {
    if (!m_textAtlasInfo) return false;
    const auto tile = m_textAtlasInfo->find(m_key);
    if (tile == m_textAtlasInfo->end()) return false;
    for (const _TextAtlasInfo& placement : tile->second) {
        if (placement.key == label.getObjectId()) {
            label.addTextAtlasInfo(placement);
            label.setAtlasNo(placement.atlas);
            break;
        }
    }
    return true;
}

bool GLPointOrganizer::checkDisplayFlag(const LabelRecord& record, const std::optional<uint8_t>& flagPosition) {
    const std::optional<K7D_STR_DFG>& flags = record.flags;
    // Flag positions count from 1, so position 3 reads flag[2]. A missing flag set or position, or
    // one out of range, shows the label.
    if (!flags || !flagPosition || *flagPosition < 1 || *flagPosition > K7D_STR_DFG::COUNT) return true;
    return flags->flag[*flagPosition - 1];
}

void GLPointOrganizer::sortPriorityOrderData(float priority, const std::shared_ptr<GLIconTextObject>& label) {
    m_priorityMap[priority].push_back(label);
    ++m_labelsTried;
}

LabelView GLPointOrganizer::view() const {
    LabelView view;
    // These numbers hold every view input that anchors and the collision tests read. Changing
    // their order or count changes what a LabelView holds.
    view.numbers = {m_camera.x,          m_camera.y,          m_camera.z,           m_rotation,
                    m_tilt,              m_fragmentDistance[0], m_fragmentDistance[1], double(m_windowWidth),
                    double(m_windowHeight), m_normalizePoint[0], m_normalizePoint[1], m_visibleMin.x,
                    m_visibleMin.y,      m_visibleMax.x,      m_visibleMax.y,       m_resolutionFactor,
                    m_zFactorRate,       m_visibleMin.z,      m_visibleMax.z};
    view.designName = m_designName;
    view.iconGeneration = m_iconGeneration;
    return view;
}

PlacedLabels GLPointOrganizer::placedLabels() {
    // Once handed out, the models are marked shared, so the next save copies them first.
    m_modelsShared = true;
    return {m_textModels, m_iconModel, m_labelsTried};
}

void GLPointOrganizer::restorePlacedLabels(const PlacedLabels& placed) {
    m_textModels = placed.textModels;
    m_iconModel = placed.iconModel;
    m_modelsShared = true;
    // The adopted icon model is marked dirty so the next icon request uploads it.
    m_iconDirty = true;
}

// Copies each model sprite by sprite into fresh models and replaces the map entries. The shared
// originals are left unchanged.
void GLPointOrganizer::unshareModels() {
    if (!m_modelsShared) return;
    const auto copy = [](const GLQuadPointModel& from, GLQuadPointModel& to) {
        for (int i = 0; i < from.getCount(); ++i) to.addObject(from.getData().get()[i]);
    };
    for (auto& [key, model] : m_textModels) {
        auto own = std::make_shared<GLQuadTextModel>();
        copy(*model, *own);
        model = own;
    }
    auto icons = std::make_shared<GLQuadIconModel>();
    copy(*m_iconModel, *icons);
    m_iconModel = icons;
    m_modelsShared = false;
}

void GLPointOrganizer::registratePointData() {
    // Labels are tested in the priority map's order, so earlier labels claim bitmap space first.
    // User labels only get their visibility set. Only placed map labels become sprites.
    for (const auto& [priority, labels] : m_priorityMap) {
        for (const std::shared_ptr<GLIconTextObject>& label : labels) {
            const bool placed = checkOverlappingPoint(*label);
            if (label->isUserObject()) {
                label->setUserVisible(placed);
            } else if (placed) {
                saveGLPointData(*label);
            }
        }
    }
    m_iconDirty = true;
}

// Map labels must lie wholly on screen. Forced labels skip the collision tests and mark nothing.
// An icon that passes is marked only after its text also passes, so a label whose text collides
// leaves no mark.
bool GLPointOrganizer::checkOverlappingPoint(GLIconTextObject& label) {
    const bool hasIcons = !label.getIconInformation().empty();
    const bool hasText = !label.getTextAtlasInfo().empty();
    if (!label.isUserObject() && !isWithinScreen(label, hasIcons, hasText)) return false;
    if (hasIcons && !label.isForce() && !checkOverlappingIcon(label, hasText)) return false;
    if (!hasText || label.isForce()) return true;
    return checkOverlappingText(label, hasIcons);
}

bool GLPointOrganizer::isWithinScreen(const GLIconTextObject& label, bool hasIcons, bool hasText) const {
    return (!hasIcons || isWithinScreen(label.getIconBoundingBox(), label.getAngle())) &&
           (!hasText || isWithinScreen(label.getTextBoundingBox(), label.getAngle()));
}

// Whether the box, turned by `angle` degrees about its centre as the
// collision bitmap turns it, lies wholly on the surface.
bool GLPointOrganizer::isWithinScreen(const ScreenRect& box, float angle) const {
    // A non-finite angle counts as 0.
    const double radians = std::isfinite(angle) ? angle * RADIANS_PER_DEGREE : 0.0;
    const double cosine = std::fabs(std::cos(radians));
    const double sine = std::fabs(std::sin(radians));
    // These are the rotated extents, e.g. 100×20 at 90° gives half width 10 and half height 50.
    const double halfWidth = (box.width * cosine + box.height * sine) / 2;
    const double halfHeight = (box.width * sine + box.height * cosine) / 2;
    const double centreX = box.left + box.width / 2;
    const double centreY = box.top + box.height / 2;
    return centreX - halfWidth >= 0 && centreY - halfHeight >= 0 && centreX + halfWidth <= m_windowWidth &&
           centreY + halfHeight <= m_windowHeight;
}

bool GLPointOrganizer::checkOverlappingIcon(GLIconTextObject& label, bool hasText) {
    if (!checkBox(label.getIconBoundingBox(), label.getAngle())) return false;
    if (!hasText) maskBox(label.getIconBoundingBox(), label.getAngle());
    return true;
}

bool GLPointOrganizer::checkOverlappingText(GLIconTextObject& label, bool hasIcons) {
    if (!checkBox(label.getTextBoundingBox(), label.getAngle())) return false;
    maskBox(label.getTextBoundingBox(), label.getAngle());
    if (hasIcons) maskBox(label.getIconBoundingBox(), label.getAngle());
    return true;
}

// Boxes are left, top, width, height in screen pixels; the bitmap starts one
// screen to the left of and above the surface.
bool GLPointOrganizer::checkBox(const ScreenRect& box, float angle) const {
    const int x = truncated(box.left);
    const int y = truncated(box.top);
    // A box that starts more than one screen to the left of or above the surface is rejected.
    if (x + m_windowWidth < 0 || y + m_windowHeight < 0) return false;
    return m_mask->check(m_windowWidth + x, m_windowHeight + y, static_cast<unsigned>(std::max(truncated(box.width), 0)),
                         static_cast<unsigned>(std::max(truncated(box.height), 0)), angle);
}

void GLPointOrganizer::maskBox(const ScreenRect& box, float angle) {
    // m_areaMarked records that something has been written to the bitmap since the last reset.
    m_areaMarked = true;
    m_mask->mask(m_windowWidth + truncated(box.left), m_windowHeight + truncated(box.top),
                 static_cast<unsigned>(std::max(truncated(box.width), 0)),
                 static_cast<unsigned>(std::max(truncated(box.height), 0)), angle);
}

// Each box's south-west and north-east corners are projected. The rectangle's top is taken from
// the north-east corner's y, and its size from the two corners' differences.
void GLPointOrganizer::reserveMaskArea(const std::vector<BoundingBox4>& boxes) {
    for (const BoundingBox4& box : boxes) {
        const Point first = UnitConvertor::FourByte2Screen(box.west, box.south, m_camera, m_rotation, m_tilt,
                                                           m_fragmentDistance[0], m_fragmentDistance[1],
                                                           m_windowWidth, m_windowHeight);
        const Point second = UnitConvertor::FourByte2Screen(box.east, box.north, m_camera, m_rotation, m_tilt,
                                                            m_fragmentDistance[0], m_fragmentDistance[1],
                                                            m_windowWidth, m_windowHeight);
        const ScreenRect rectangle{static_cast<double>(first.x), static_cast<double>(second.y),
                                   static_cast<double>(std::abs(second.x - first.x)),
                                   static_cast<double>(std::abs(second.y - first.y))};
        maskBox(rectangle, 0.0f);
    }
}

void GLPointOrganizer::saveGLPointData(const GLIconTextObject& label) {
    // Models still shared with a placedLabels result are copied before writing.
    unshareModels();
    const TextModelKey key{label.getKey(), label.getAtlasNo()};
    std::shared_ptr<GLQuadTextModel>& model = m_textModels[key];
    if (!model) model = std::make_shared<GLQuadTextModel>();
    const auto size = m_atlasSize.find(key);
    // Text sprites are written only when the atlas size is known. Icon sprites are always written.
    if (size != m_atlasSize.end()) saveTextData(*model, label, size->second);
    saveIconData(*m_iconModel, label);
}

void GLPointOrganizer::saveTextData(GLQuadTextModel& model, const GLIconTextObject& label,
                                    const std::array<float, 2>& atlasSize) const {
    const std::shared_ptr<float>& vertex = label.getVertex();
    // Without a vertex or a positive atlas size, no text is written.
    if (!vertex || atlasSize[0] <= 0.0f || atlasSize[1] <= 0.0f) return;
    const std::vector<_TextAtlasInfo>& placements = label.getTextAtlasInfo();
    const std::vector<std::shared_ptr<float>>& offsets = label.getTextPixelOffsets();
    for (size_t i = 0; i < placements.size() && i < offsets.size(); ++i) {
        const _TextAtlasInfo& placement = placements[i];
        if (placement.w == 0) continue;
        // The sprite is a square of side max(w, h)·√2 centred on the placement, so the glyph still
        // fits when rotated. Example: x 100, y 40, w 60, h 20 give side ≈ 84.85, U offset (100 −
        // 12.43)/width, V offset (40 − 32.43)/height, and aspect 1/3.
        const float side = static_cast<float>(std::max(placement.w, placement.h) * SQRT2);
        PointObjectData sprite;
        sprite.x = vertex.get()[0];
        sprite.y = vertex.get()[1];
        sprite.z = vertex.get()[2];
        sprite.textureSizeU = side / atlasSize[0];
        sprite.textureSizeV = side / atlasSize[1];
        sprite.pointSize = static_cast<float>(label.getDepthFactor() * m_resolutionFactor * side);
        sprite.pixelOffsetX = offsets[i].get()[0];
        sprite.pixelOffsetY = offsets[i].get()[1];
        sprite.textureOffsetU = (placement.x - (side - placement.w) / 2) / atlasSize[0];
        sprite.textureOffsetV = (placement.y - (side - placement.h) / 2) / atlasSize[1];
        sprite.aspect = static_cast<float>(placement.h) / placement.w;
        sprite.angle = label.getAngle();
        sprite.atlasSize = std::max(atlasSize[0], atlasSize[1]);
        model.addObject(sprite);
    }
}

void GLPointOrganizer::saveIconData(GLQuadIconModel& model, const GLIconTextObject& label) const {
    const std::shared_ptr<float>& vertex = label.getVertex();
    if (!vertex) return;
    const double depth = label.getDepthFactor();
    // A scale of 0 counts as 1. Point size and offsets grow with the depth factor.
    const double scale = label.getIconScale() != 0.0f ? label.getIconScale() : 1.0;
    for (const textureInfo& icon : label.getIconInformation()) {
        PointObjectData sprite;
        sprite.x = vertex.get()[0];
        sprite.y = vertex.get()[1];
        sprite.z = vertex.get()[2];
        sprite.textureSizeU = icon.sizeU;
        sprite.textureSizeV = icon.sizeV;
        sprite.pointSize = static_cast<float>(m_resolutionFactor * icon.iconSize * depth / scale);
        sprite.pixelOffsetX = static_cast<float>(icon.offsetX * depth);
        sprite.pixelOffsetY = static_cast<float>(icon.offsetY * depth);
        sprite.textureOffsetU = icon.offsetU;
        sprite.textureOffsetV = icon.offsetV;
        sprite.aspect = icon.aspect;
        sprite.angle = label.getAngle();
        sprite.atlasSize = icon.atlasSize;
        model.addObject(sprite);
    }
}

int GLPointOrganizer::getTextBufferSize(const std::string& key, uint16_t image) const {
    const auto found = m_textModels.find({key, image});
    return found == m_textModels.end() ? 0 : found->second->getCount();
}

// Every text model is uploaded into the one shared m_textBuffer. A returned name therefore holds
// whichever model was requested last and has to be drawn before the next request.
unsigned GLPointOrganizer::getTextBufferID(const std::string& key, uint16_t image) {
    const auto found = m_textModels.find({key, image});
    if (found == m_textModels.end()) return 0;
    return upload(m_textBuffer, *found->second);
}

int GLPointOrganizer::getIconBufferSize() const { return m_iconModel->getCount(); }

unsigned GLPointOrganizer::getIconBufferID() {
    // Re-uploads only after placement, a restore or a reset has marked the icon model dirty.
    if (!m_iconDirty && m_iconBuffer) return m_iconBuffer->getBufferID();
    m_iconDirty = false;
    return upload(m_iconBuffer, *m_iconModel);
}

// Uploads one model into `buffer` (made on first use) and answers its GL name.
unsigned GLPointOrganizer::upload(std::shared_ptr<TextureAtlasBuffer>& buffer, const GLQuadPointModel& model) {
    // The buffer is created on first use and reused afterwards.
    if (!buffer) buffer = std::make_shared<TextureAtlasBuffer>();
    buffer->update(model.getData(), model.getCount());
    return buffer->getBufferID();
}

// Rejects objects that are not icon-text labels, labels whose stored vertices are refused, and
// labels marked invisible. Others are queued by z index and kept for getDrawableUserPoint.
bool GLPointOrganizer::registrateUserPointData(const std::shared_ptr<GLObject>& object) {
    auto label = std::dynamic_pointer_cast<GLIconTextObject>(object);
    if (!label) return false;
    label->setVisibleRegion(m_visibleMin, m_visibleMax);
    label->setResolutionFactor(m_resolutionFactor);
    label->setOffset(static_cast<unsigned>(m_normalizePoint[0]), static_cast<unsigned>(m_normalizePoint[1]));
    const std::vector<double>& position = label->getUserOriginalVertices();
    if (!label->setVertices(position)) return false;
    setAnchor(*label, position[0], position[1]);
    std::vector<textureInfo> icons = label->getUserIconList();
    calculateIconOffset(icons);
    if (!icons.empty()) label->setIconInformation(icons);
    label->calculateTextPixelOffset();
    calculate4byteBoundingBox(*label);
    if (!label->getVisibleFlag()) return false;
    sortPriorityOrderData(label->getZindex(), label);
    m_userPoints.push_back(label);
    return true;
}

// The ring is the union of the icon and text boxes, turned by the whole-degree angle about its
// centre, then closed back to its first corner: five corners converted to map coordinates.
void GLPointOrganizer::calculate4byteBoundingBox(GLIconTextObject& label) const {
    const bool hasIcons = !label.getIconInformation().empty();
    const bool hasText = !label.getTextAtlasInfo().empty();
    if (!hasIcons && !hasText) return;
    int left = INT32_MAX;
    int top = INT32_MAX;
    int right = INT32_MIN;
    int bottom = INT32_MIN;
    for (const ScreenRect* box : {hasIcons ? &label.getIconBoundingBox() : nullptr,
                                  hasText ? &label.getTextBoundingBox() : nullptr}) {
        if (!box) continue;
        left = std::min(left, truncated(box->left));
        top = std::min(top, truncated(box->top));
        right = std::max(right, truncated(box->right()));
        bottom = std::max(bottom, truncated(box->bottom()));
    }
    Point corners[4] = {Point(left, bottom), Point(right, bottom), Point(right, top), Point(left, top)};
    const int degrees = truncated(label.getAngle());
    // Multiples of 360° skip the rotation.
    if (degrees % 360 != 0) {
        const double radians = degrees * RADIANS_PER_DEGREE;
        const int cx = (left + right) / 2;
        const int cy = (top + bottom) / 2;
        for (Point& corner : corners) {
            const double x = corner.x - cx;
            const double y = corner.y - cy;
            corner = Point(cx + truncated(std::cos(radians) * x - std::sin(radians) * y),
                           cy + truncated(std::sin(radians) * x + std::cos(radians) * y));
        }
    }
    std::vector<double> ring;
    for (int i = 0; i <= 4; ++i) {
        const GLCoord world = UnitConvertor::screen2FourByte(corners[i % 4], m_camera, m_rotation, m_tilt,
                                                             m_fragmentDistance[0], m_fragmentDistance[1],
                                                             m_windowWidth, m_windowHeight);
        ring.push_back(world.x);
        ring.push_back(world.y);
    }
    label.setUserPointBoundingBox4(ring);
}

std::vector<std::shared_ptr<GLIconTextObject>> GLPointOrganizer::getDrawableUserPoint() {
    // Buffers from the previous call are released, so each label's indices refer to this call's
    // lists.
    clear();
    std::vector<std::shared_ptr<GLIconTextObject>> drawable;
    for (const std::shared_ptr<GLIconTextObject>& label : m_userPoints) {
        if (!label->getVisibleFlag()) continue;
        GLQuadTextModel text;
        GLQuadIconModel icons;
        // An application label's atlas is square.
        const auto side = static_cast<float>(label->getTextAtlasSize());
        saveTextData(text, *label, {side, side});
        saveIconData(icons, *label);
        if (icons.getCount() > 0) {
            m_userIconBuffers.emplace_back();
            upload(m_userIconBuffers.back(), icons);
            label->setIconBufferIndex(static_cast<int>(m_userIconBuffers.size()) - 1);
        }
        if (text.getCount() > 0) {
            m_userTextBuffers.emplace_back();
            upload(m_userTextBuffers.back(), text);
            label->setTextBufferIndex(static_cast<int>(m_userTextBuffers.size()) - 1);
        }
        drawable.push_back(label);
    }
    // Each registered label is handed out only once.
    m_userPoints.clear();
    return drawable;
}

unsigned GLPointOrganizer::getUserTextBufferIDs(int index) const {
    return bufferName(m_userTextBuffers, index);
}

unsigned GLPointOrganizer::getUserIconBufferIDs(int index) const {
    return bufferName(m_userIconBuffers, index);
}

}  // namespace qiv
