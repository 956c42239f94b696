// Every GL call of the demo's first frames, traced through the recording GL and summed up in one
// digest: the building of the world, then frames with the body left alone and dragged around the
// box. A change anywhere in the scene, the stepping or the drawing that alters a single call or
// argument changes the digest. The demo's own world and the shipped scene file of it give the
// same digest.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "demo/demo.h"
#include "render/picking.h"
#include "scene/scene_file.h"
#include "softbody/mouse_spring.h"
#include "tests/render/fake_system_metrics.h"
#include "tests/render/gl_fixture.h"
#include "tests/support/case_name.h"
#include "window/framework_state.h"

namespace {

// FNV-1a over the call names and the bits of every argument.
struct TraceDigest {
  std::uint64_t value = 0xcbf29ce484222325ull;
  void Add(std::uint64_t byte) {
    value ^= byte & 0xff;
    value *= 0x100000001b3ull;
  }
  void AddWord(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) Add(word >> (8 * i));
  }
  void AddCalls(const std::vector<recording_gl::Call>& calls) {
    for (const recording_gl::Call& call : calls) {
      for (char c : call.name) Add(static_cast<unsigned char>(c));
      Add(0);
      AddWord(call.args.size());
      for (double arg : call.args) AddWord(std::bit_cast<std::uint64_t>(arg));
    }
  }
};

struct TraceCase {
  const char* name;
  const char* scene_file;  // null: the demo's own world
};

class DemoFrameTrace : public RecordingGlTest, public ::testing::WithParamInterface<TraceCase> {
 protected:
  void TearDown() override {
    LEFTMOUSEDOWN = false;
    MOUSESPRINGUNPROJECT = nullptr;
    SCENEDESCRIPTION = DemoSceneDescription();
    RecordingGlTest::TearDown();
  }
};

constexpr int FRAMES = 400;

TEST_P(DemoFrameTrace, FramesIssueTheRecordedCalls) {
  if (GetParam().scene_file != nullptr) {
    SceneFileError error;
    ASSERT_TRUE(LoadSceneFile(GetParam().scene_file, SCENEDESCRIPTION, error))
        << FormatSceneFileError(error);
  }
  WIDTH = 800;
  HEIGHT = 600;
  FULLSCREEN = false;
  fake_system_metrics::Set(0, 0);
  MOUSESPRINGUNPROJECT = &GETMOUSEINWORLD;

  TraceDigest digest;
  int frames_with_drag_line = 0;
  OPENGL_CREATELIST();
  digest.AddCalls(recording_gl::Calls());
  for (int frame = 1; frame <= FRAMES; ++frame) {
    recording_gl::Reset();
    // Held from frame 100 to 300, moving from the first body's start to the right and down.
    LEFTMOUSEDOWN = frame >= 100 && frame <= 300;
    const double t = (frame - 100) / 200.0;
    recording_gl::SetUnProjectResult(-4.0 + 9.0 * t, 3.0 - 8.0 * t, 0.0);
    OPENGL_DRAW();
    digest.AddCalls(recording_gl::Calls());
    for (const recording_gl::Call& call : recording_gl::CallsNamed("glBegin"))
      if (call.args == std::vector<double>{GL_LINES}) ++frames_with_drag_line;
  }
  // The drag was really traced: its grey line in every frame the button was held.
  EXPECT_EQ(frames_with_drag_line, 201);
  EXPECT_EQ(digest.value, 0x14a0bebd60430c54ull) << std::hex << digest.value;
}

INSTANTIATE_TEST_SUITE_P(Scenes, DemoFrameTrace,
                         ::testing::Values(TraceCase{"DemosOwnWorld", nullptr},
                                           TraceCase{"DemoSceneFile",
                                                     GELVA2D_SCENES_DIR "/demo.toml"}),
                         CaseName());

}  // namespace
