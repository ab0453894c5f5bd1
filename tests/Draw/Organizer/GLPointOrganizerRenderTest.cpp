/*
 * Checks that placing application labels uploads GL buffers as expected, using a GL test context
 * and a `GLPointOrganizer` whose camera looks down at one world unit per pixel. `SetUp` fixes a
 * 400 x 300 window over a 1000 x 1000 world square centred on the camera. `textLabel` builds a
 * label from a blank 64 x 64 atlas. The tests register labels, call `registratePointData` and read
 * back buffer ids and sizes through GL.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "GLIconTextObject.h"
#include "GLPointOrganizer.h"
#include "GLTestContext.h"
#include "K7DataIu1.h"

using namespace qiv;

namespace {

constexpr int WIDTH = 400;
constexpr int HEIGHT = 300;
constexpr double CAMERA = 1000000.0;

// Binds the buffer only for the size query, then unbinds it so later draws see no stray binding;
// if the query writes nothing, -1 comes back.
GLint bufferBytes(GLuint buffer) {
    GLint size = -1;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return size;
}

// The sprite buffers of application labels, uploaded to the GL context.
class GLPointOrganizerBufferTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        m_organizer.setOverlapArea(WIDTH, HEIGHT);
        m_organizer.setWindowSize(WIDTH, HEIGHT);
        m_organizer.setFragmentDistance(1.0, 1.0);
        m_organizer.setCamera(GLCoord(CAMERA, CAMERA, 1000.0, true), 0.0, 0.0);
        const GLCoord corners[4] = {GLCoord(CAMERA - 500, CAMERA + 500, 0, true),
                                    GLCoord(CAMERA - 500, CAMERA - 500, 0, true),
                                    GLCoord(CAMERA + 500, CAMERA - 500, 0, true),
                                    GLCoord(CAMERA + 500, CAMERA + 500, 0, true)};
        m_organizer.setVisibleRegion(corners);
    }

    // A label with a 40 x 12 text at screen pixel (sx, sy).
    std::shared_ptr<GLIconTextObject> textLabel(int sx, int sy) {
        auto label = std::make_shared<GLIconTextObject>();
        // Screen to world with y flipped: pixel (100, 100) gives (CAMERA - 100, CAMERA + 50).
        const double position[2] = {CAMERA + (sx - WIDTH / 2), CAMERA - (sy - HEIGHT / 2)};
        // The label keeps pointers to its image and placement vectors; `std::list` never moves
        // existing elements, so those pointers stay valid as more labels are added.
        m_images.emplace_back(1);
        m_images.back().front().editContents() = K7D_STR_IMPIXEL<uint8_t>{4, 64, 64, std::vector<uint8_t>(64 * 64 * 4)};
        m_placements.push_back({_TextAtlasInfo{0, 0, 1, 1, 40, 12, 0}});
        label->initialize("label", 1.0f, position, &m_images.back(), &m_placements.back(), 0, nullptr, nullptr, 0.0f,
                          true, 1.0f);
        return label;
    }

    GLPointOrganizer m_organizer;
    std::list<std::vector<K7DataIu1>> m_images;
    std::list<std::vector<_TextAtlasInfo>> m_placements;
};

TEST_F(GLPointOrganizerBufferTest, PlacedApplicationLabelsGetOneSpriteBufferEach) {
    const auto left = textLabel(100, 100);
    const auto right = textLabel(300, 100);
    // Five pixels right and two down from `left`, so the two 40 x 12 boxes overlap and only one of
    // them can be placed.
    const auto covered = textLabel(105, 102);
    for (const auto& label : {left, right, covered}) ASSERT_TRUE(m_organizer.registrateUserPointData(label));
    m_organizer.registratePointData();

    const std::vector<std::shared_ptr<GLIconTextObject>> drawable = m_organizer.getDrawableUserPoint();
    ASSERT_EQ(drawable.size(), 2u);
    for (const auto& label : drawable) {
        SCOPED_TRACE(label->getTextBufferIndex());
        const GLuint buffer = m_organizer.getUserTextBufferIDs(label->getTextBufferIndex());
        ASSERT_NE(buffer, 0u);
        // Six vertices of 56 bytes each.
        EXPECT_EQ(bufferBytes(buffer), 6 * 56) << "one sprite, as its two triangles";
        EXPECT_EQ(label->getIconBufferIndex(), -1);
    }
    // Only indices 0 and 1 were handed out, so index 2 and a negative index both give no buffer.
    EXPECT_EQ(m_organizer.getUserTextBufferIDs(2), 0u);
    EXPECT_EQ(m_organizer.getUserTextBufferIDs(-1), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The registrations are used up: the next call hands out nothing.
    EXPECT_TRUE(m_organizer.getDrawableUserPoint().empty());
    // After `clear` the buffer index handed out earlier no longer maps to a buffer.
    m_organizer.clear();
    EXPECT_EQ(m_organizer.getUserTextBufferIDs(0), 0u);
}

TEST_F(GLPointOrganizerBufferTest, MapBuffersAreZeroWithoutSpritesAndUploadTheIconModel) {
    // No sprite has been built for tile "123", layer 0, so both the id and the size are zero.
    EXPECT_EQ(m_organizer.getTextBufferID("123", 0), 0u);
    EXPECT_EQ(m_organizer.getTextBufferSize("123", 0), 0);
    m_organizer.registratePointData();
    const GLuint icons = m_organizer.getIconBufferID();
    ASSERT_NE(icons, 0u);
    EXPECT_EQ(m_organizer.getIconBufferID(), icons);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
