// The fixed-function subset of the browser build, with a sink that keeps what it would draw:
// how primitives become triangles, lines and points, which faces show, and the colours lighting
// gives, without any GL.
#include <gtest/gtest.h>

#include <vector>

#include "window/platform/web/gl/fixed_function.h"

namespace {

struct Drawn {
  fixed_gl::OutputKind kind;
  std::vector<fixed_gl::OutputVertex> vertices;
  float point_size;
};

std::vector<Drawn>& Batches() {
  static std::vector<Drawn> batches;
  return batches;
}

void Keep(fixed_gl::OutputKind kind, const fixed_gl::OutputVertex* vertices, std::size_t count,
          float point_size, void*) {
  Batches().push_back({kind, {vertices, vertices + count}, point_size});
}

class FixedFunction : public testing::Test {
 protected:
  void SetUp() override {
    Batches().clear();
    fixed_gl::Reset(&Keep, nullptr);
    // A 2D view of x and y from -2 to 2, as the demo's world view.
    fixed_gl::MatrixMode(GL_PROJECTION);
    fixed_gl::Ortho2D(-2, 2, -2, 2);
    fixed_gl::MatrixMode(GL_MODELVIEW);
  }

  static void Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                   float y3) {
    fixed_gl::Begin(GL_QUADS);
    fixed_gl::Vertex(x0, y0, 0, 1);
    fixed_gl::Vertex(x1, y1, 0, 1);
    fixed_gl::Vertex(x2, y2, 0, 1);
    fixed_gl::Vertex(x3, y3, 0, 1);
    fixed_gl::End();
  }

  // The drawn vertices' (x, y) in normalised device coordinates, over every batch.
  static std::vector<std::pair<float, float>> Corners() {
    fixed_gl::Flush();
    std::vector<std::pair<float, float>> corners;
    for (const Drawn& batch : Batches())
      for (const fixed_gl::OutputVertex& v : batch.vertices)
        corners.emplace_back(v.clip[0] / v.clip[3], v.clip[1] / v.clip[3]);
    return corners;
  }
};

using PointList = std::vector<std::pair<float, float>>;

TEST_F(FixedFunction, AQuadIsTheTrianglesZeroOneThreeAndOneTwoThree) {
  Quad(0, 0, 1, 0, 1, 1, 0, 1);
  EXPECT_EQ(Corners(), (PointList{{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}}));
  ASSERT_EQ(Batches().size(), 1u);
  EXPECT_EQ(Batches()[0].kind, fixed_gl::OutputKind::Triangles);
}

TEST_F(FixedFunction, CullingKeepsTheFrontOfEachTriangleOfASelfCrossingQuad) {
  fixed_gl::SetCapability(GL_CULL_FACE, true);
  // Clockwise: culled whole.
  Quad(0, 0, 0, 1, 1, 1, 1, 0);
  EXPECT_TRUE(Corners().empty());
  // A bow tie: (0,0) (1,1) (1,0) (0,1). Its first triangle (v0, v1, v3) is counter-clockwise,
  // its second (v1, v2, v3) clockwise: one triangle shows.
  Quad(0, 0, 1, 1, 1, 0, 0, 1);
  EXPECT_EQ(Corners(), (PointList{{0, 0}, {0.5f, 0.5f}, {0, 0.5f}}));
}

TEST_F(FixedFunction, LineModeDrawsAQuadsOutlineWithoutItsDiagonal) {
  fixed_gl::PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  Quad(0, 0, 1, 0, 1, 1, 0, 1);
  fixed_gl::Flush();
  ASSERT_EQ(Batches().size(), 1u);
  EXPECT_EQ(Batches()[0].kind, fixed_gl::OutputKind::Lines);
  EXPECT_EQ(Corners(), (PointList{{0, 0}, {0.5f, 0}, {0, 0.5f}, {0, 0},  // v0-v1, v3-v0
                                {0.5f, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}}));
}

TEST_F(FixedFunction, LinesLoopsAndPointsKeepTheirOrderAcrossKinds) {
  fixed_gl::Begin(GL_LINE_LOOP);
  fixed_gl::Vertex(0, 0, 0, 1);
  fixed_gl::Vertex(1, 0, 0, 1);
  fixed_gl::Vertex(1, 1, 0, 1);
  fixed_gl::End();
  fixed_gl::PointSize(4);
  fixed_gl::Begin(GL_POINTS);
  fixed_gl::Vertex(-1, -1, 0, 1);
  fixed_gl::End();
  Quad(0, 0, 1, 0, 1, 1, 0, 1);
  fixed_gl::Flush();
  ASSERT_EQ(Batches().size(), 3u);
  EXPECT_EQ(Batches()[0].kind, fixed_gl::OutputKind::Lines);
  EXPECT_EQ(Batches()[0].vertices.size(), 6u);  // three sides, the loop closed
  EXPECT_EQ(Batches()[1].kind, fixed_gl::OutputKind::Points);
  EXPECT_EQ(Batches()[1].point_size, 4.0f);
  EXPECT_EQ(Batches()[2].kind, fixed_gl::OutputKind::Triangles);
}

TEST_F(FixedFunction, ColoursAreBytesAsAnEightBitBufferKeepsThem) {
  fixed_gl::Colour(0.8f, 0.4f, 0.0f, 1.0f);
  Quad(0, 0, 1, 0, 1, 1, 0, 1);
  fixed_gl::Flush();
  const std::uint8_t* rgba = Batches()[0].vertices[0].rgba;
  EXPECT_EQ(rgba[0], 204);
  EXPECT_EQ(rgba[1], 102);
  EXPECT_EQ(rgba[2], 0);
  EXPECT_EQ(rgba[3], 255);
}

TEST_F(FixedFunction, LightingWithTheDefaultMaterialAndTwoSides) {
  fixed_gl::SetCapability(GL_LIGHTING, true);
  fixed_gl::SetCapability(GL_LIGHT0, true);
  // A white light from straight in front: ambient of the model 0.2 x 0.2, diffuse 0.8 x 1.
  const float towards_viewer[4] = {0, 0, 1, 0};
  fixed_gl::LightParameter(GL_LIGHT0, GL_POSITION, towards_viewer);
  fixed_gl::Normal(0, 0, 1);
  fixed_gl::Colour(1, 0, 0, 1);  // without colour material, the colour does not count
  Quad(0, 0, 1, 0, 1, 1, 0, 1);
  fixed_gl::Flush();
  EXPECT_EQ(Batches()[0].vertices[0].rgba[0], 214);  // (0.04 + 0.8) * 255
  EXPECT_EQ(Batches()[0].vertices[0].rgba[1], 214);
  // The back of a polygon lit on two sides turns its normal away from the light: ambient only.
  Batches().clear();
  const float two_sides[1] = {1};
  fixed_gl::LightModel(GL_LIGHT_MODEL_TWO_SIDE, two_sides);
  Quad(0, 0, 0, 1, 1, 1, 1, 0);  // clockwise: its back shows
  fixed_gl::Flush();
  EXPECT_EQ(Batches()[0].vertices[0].rgba[0], 10);  // 0.04 * 255
}

TEST_F(FixedFunction, ACompiledListDrawsNothing) {
  const GLuint list = fixed_gl::GenLists(1);
  EXPECT_NE(list, 0u);
  fixed_gl::NewList(list, GL_COMPILE);
  Quad(0, 0, 1, 0, 1, 1, 0, 1);
  fixed_gl::EndList();
  EXPECT_TRUE(Corners().empty());
  EXPECT_EQ(fixed_gl::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FixedFunction, ErrorsAsGLReportsThem) {
  fixed_gl::Begin(0x7777);
  EXPECT_EQ(fixed_gl::TakeError(), static_cast<GLenum>(GL_INVALID_ENUM));
  fixed_gl::End();
  EXPECT_EQ(fixed_gl::TakeError(), static_cast<GLenum>(GL_INVALID_OPERATION));
  fixed_gl::Begin(GL_TRIANGLES);
  fixed_gl::MatrixMode(GL_PROJECTION);  // not between Begin and End
  EXPECT_EQ(fixed_gl::TakeError(), static_cast<GLenum>(GL_INVALID_OPERATION));
  fixed_gl::End();
  EXPECT_EQ(fixed_gl::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
