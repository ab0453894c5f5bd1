/*
 * Renders vertex buffers into the GL test context and reads single pixels back to check the buffer
 * classes. Textured-polygon and texture-atlas buffers are sized, uploaded, drawn and deleted, and
 * ground overlays build their six-vertex quad into such a buffer. Before each test the fixture
 * builds a shader controller, takes its polygon program and clears to opaque black, so any pixel
 * that no triangle covered reads back black. drawPositions feeds only the three position floats of
 * each record to that program with a flat green colour, so the checks look at geometry and not at
 * texture coordinates.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GLGroundOverlayObject.h"
#include "GLTestContext.h"
#include "ProgramDrawing.h"
#include "ShaderController.h"
#include "TestColors.h"
#include "TextureAtlasBuffer.h"
#include "TexturedPolygonBuffer.h"

using namespace qiv;

namespace {

using RGBA = GLTestContext::RGBA;
using namespace test_colors;

class ObjectBufferTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        m_controller = std::make_unique<ShaderController>();
        // The cast yields null if the program for POLYGON_OBJECT isn't a PolygonShader, and the
        // assertion then stops the test before any uniform lookup.
        m_polygon = std::dynamic_pointer_cast<PolygonShader>(
            m_controller->getShaderProgram(POLYGON_OBJECT));
        ASSERT_NE(m_polygon, nullptr);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Draws the positions of a textured vertex buffer (20-byte stride) in green.
    void drawPositions(unsigned buffer, int count) {
        glUseProgram(m_polygon->getProgramID());
        // The checks below treat vertex positions as normalised device coordinates under this
        // default view.
        drawing::setView(*m_polygon, drawing::View());
        glUniform4f(m_polygon->getColorID(), 0, 1, 0, 1);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(m_polygon->getPositionID());
        // The stride is the whole record, so each vertex skips its two texture coordinates; a null
        // offset starts at the record's first float.
        glVertexAttribPointer(m_polygon->getPositionID(), 3, GL_FLOAT, GL_FALSE,
                              sizeof(PolygonTextureData), nullptr);
        glDrawArrays(GL_TRIANGLES, 0, count);
        // Disabling and unbinding leave no buffer or attribute bound, so the next draw or query
        // starts from a clean state.
        glDisableVertexAttribArray(m_polygon->getPositionID());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUseProgram(0);
    }

    // The pixel at a point in normalised device coordinates.
    RGBA at(float x, float y) {
        // Example: x = 0.5 gives column 0.75 * kWidth and y = 0.5 gives row 0.25 * kHeight; y is
        // mirrored so that +1 reads row 0.
        return gl().readPixel(static_cast<int>((x + 1) / 2 * kWidth),
                              static_cast<int>((1 - y) / 2 * kHeight));
    }

    static GLint bufferSize(unsigned buffer) {
        // The -1 remains if the query fails, so a failed query can't pass for a size of zero.
        GLint size = -1;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return size;
    }

    std::unique_ptr<ShaderController> m_controller;
    std::shared_ptr<PolygonShader> m_polygon;
};

}  // namespace

TEST_F(ObjectBufferTest, UploadedVerticesAreDrawnFromTheBuffer) {
    TexturedPolygonBuffer buffer;
    ASSERT_NE(buffer.getBufferID(), 0u);
    // A new buffer is expected to reserve one record's bytes on the GPU and room for at least 1000
    // records in its vector.
    EXPECT_EQ(bufferSize(buffer.getBufferID()), static_cast<GLint>(sizeof(PolygonTextureData)))
        << "room for one record until the first upload";
    EXPECT_GE(buffer.getData().capacity(), 1000u);

    // The right half of the view.
    std::vector<PolygonTextureData>& records = buffer.getData();
    // Each record is x, y, z, s, t; the two triangles cover x from 0 to 1 and y from -1 to 1, so
    // pixels right of centre turn green and those left of it stay black.
    records = {{0, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1},
               {0, -1, 0, 0, 0}, {1, 1, 0, 1, 1},  {0, 1, 0, 0, 1}};
    buffer.update(records);
    // Six records of five floats, 20 bytes each, make 120 bytes.
    EXPECT_EQ(bufferSize(buffer.getBufferID()), 6 * 20);
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "unbound after the upload";

    drawPositions(buffer.getBufferID(), 6);
    EXPECT_EQ(at(0.5f, 0.5f), kGreen);
    EXPECT_EQ(at(0.5f, -0.5f), kGreen);
    EXPECT_EQ(at(-0.5f, 0.5f), kBlack);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ObjectBufferTest, SpriteBufferRemembersItsCount) {
    TextureAtlasBuffer buffer;
    // An array deleter is needed because the memory comes from new[]; the five sprites are zeroed,
    // but only three are handed over.
    std::shared_ptr<PointObjectData> sprites(new PointObjectData[5](),
                                             std::default_delete<PointObjectData[]>());
    buffer.update(sprites, 3);
    EXPECT_EQ(buffer.getCount(), 3);
    // Three sprites times six vertices times 56 bytes gives 1008 bytes.
    EXPECT_EQ(bufferSize(buffer.getBufferID()), 3 * 6 * 56) << "six vertices a sprite";

    // Null data with a count of 4 is expected to reset the count to zero and empty the GL buffer.
    buffer.update(nullptr, 4);
    EXPECT_EQ(buffer.getCount(), 0);
    EXPECT_EQ(bufferSize(buffer.getBufferID()), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ObjectBufferTest, BuffersAreDeletedByReleaseAndDestruction) {
    unsigned name = 0;
    {
        TexturedPolygonBuffer buffer;
        name = buffer.getBufferID();
        EXPECT_TRUE(glIsBuffer(name));
    }
    EXPECT_FALSE(glIsBuffer(name));

    TexturedPolygonBuffer released;
    const unsigned releasedName = released.getBufferID();
    released.getData().resize(3);
    released.release();
    EXPECT_EQ(released.getBufferID(), 0u);
    EXPECT_TRUE(released.getData().empty());
    EXPECT_FALSE(glIsBuffer(releasedName));
    // Calls release again on a buffer whose name is already zero; the test expects this to go
    // through without failing.
    released.release();
}

TEST_F(ObjectBufferTest, GroundOverlayDrawsItsTurnedQuad) {
    // A square of side 1 around the centre, turned by 45 degrees: a diamond
    // reaching 0.707 along the axes.
    std::vector<unsigned char> pixels(4 * 4 * 4, 255);
    const float anchor[2] = {0.5f, 0.5f};
    BoundingBox4 box;
    box.west = -0.5;
    box.south = -0.5;
    box.east = 0.5;
    box.north = 0.5;
    GLGroundOverlayObject overlay;
    ASSERT_TRUE(overlay.initialize("o", 0, anchor, &pixels, 4, 4, 1, 1, 1.0f, 45.0f, box, true));
    ASSERT_TRUE(overlay.registrateUserData());
    ASSERT_TRUE(overlay.getBuffer());
    const std::vector<PolygonTextureData>& records = overlay.getBuffer()->getData();
    // Two triangles give six records.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_FLOAT_EQ(records[1].t, 1.0f) << "south-west corner at the image's bottom";
    EXPECT_FLOAT_EQ(records[2].s, 1.0f);

    drawPositions(overlay.getBuffer()->getBufferID(), 6);
    // Worked example: the corners lie sqrt(0.5² + 0.5²) ≈ 0.707 out on the axes, so (0, 0.65) and
    // (0.65, 0) fall inside the diamond, while (0.45, 0.45) has |x| + |y| = 0.9 > 0.707 and falls
    // outside it, though inside the unturned square.
    EXPECT_EQ(at(0.0f, 0.65f), kGreen) << "the top vertex of the diamond";
    EXPECT_EQ(at(0.65f, 0.0f), kGreen);
    EXPECT_EQ(at(0.45f, 0.45f), kBlack) << "the unturned corner";

    const unsigned name = overlay.getBuffer()->getBufferID();
    // clear is expected to drop the buffer object and delete its GL name.
    overlay.clear();
    EXPECT_FALSE(overlay.getBuffer());
    EXPECT_FALSE(glIsBuffer(name));
}

TEST_F(ObjectBufferTest, GroundOverlayBufferIsRebasedOnTheOffset) {
    std::vector<unsigned char> pixels(4, 255);
    const float anchor[2] = {0.5f, 0.5f};
    BoundingBox4 box;
    // Values near 3e9 can't be held exactly in a float, whose step there is 256. The buffer is
    // therefore expected to subtract the offset before converting: 3000000100 − 3000000000 = 100
    // and 1000000050 − 1000000000 = 50.
    box.west = 3000000000.0;
    box.south = 1000000000.0;
    box.east = 3000000100.0;
    box.north = 1000000050.0;
    GLGroundOverlayObject overlay;
    overlay.initialize("o", 0, anchor, &pixels, 1, 1, 1, 1, 1.0f, 0.0f, box, true);
    overlay.setOffset(3000000000u, 1000000000u);
    ASSERT_TRUE(overlay.registrateUserData());
    const std::vector<PolygonTextureData>& records = overlay.getBuffer()->getData();
    // Record 0 is the west-north corner with texture (0, 0); record 5 is the east-south corner
    // with texture (1, 1).
    EXPECT_EQ(records[0], (PolygonTextureData{0, 50, 0, 0, 0}));
    EXPECT_EQ(records[5], (PolygonTextureData{100, 0, 0, 1, 1}));
    EXPECT_EQ(overlay.getWorldPoints()[0], 3000000000.0) << "world points stay in world units";
    // Registering again must rebuild the vertices rather than append to them: six vertices, not
    // twelve.
    ASSERT_TRUE(overlay.registrateUserData());
    EXPECT_EQ(overlay.getVerticesNum(), 6) << "registration starts afresh";
}
