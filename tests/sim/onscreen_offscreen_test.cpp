// The same world state drawn by the same code gives the same pixels off screen (gelva2d-sim
// --png, EGL without X) and on screen (a GLX window on the virtual X server), both on Mesa's
// software renderer.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "render/gl_state.h"
#include "render/lighting.h"
#include "sim/scripted_mouse.h"
#include "tests/render/gl_test_window.h"
#include "tests/sim/picture_files.h"
#include "tests/support/run_command.h"
#include "window/framework_state.h"

namespace {
constexpr int W = 800, H = 600;
constexpr const char* DRAG = "20:-4,3;100:-8,5";

// The window's back buffer as RGB rows, top row first, as a PNG holds them.
Picture ReadWindow() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(W) * H * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  Picture picture;
  picture.width = W;
  picture.height = H;
  picture.rgb.resize(static_cast<std::size_t>(W) * H * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c)
        picture.rgb[(static_cast<std::size_t>(y) * W + x) * 3 + c] =
            rgba[(static_cast<std::size_t>(H - 1 - y) * W + x) * 4 + c];
  return picture;
}

long DifferingPixels(const Picture& a, const Picture& b) {
  long count = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) count += a.At(x, y) != b.At(x, y) ? 1 : 0;
  return count;
}

TEST(OnScreenAndOffScreen, TheDemosFramesGiveTheSamePixels) {
  // Mesa's software renderer both times, even on a machine with a GPU.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  ScratchDir scratch;
  const CommandResult run = RunCommand(
      "LIBGL_ALWAYS_SOFTWARE=1 " + std::string(GELVA2D_SIM_BINARY) +
      " --frames 90 --every 30 --png " + scratch.path + " --drag '" + DRAG + "' > /dev/null");
  ASSERT_EQ(run.exit_code, 0) << run.output;

  // The demo's start-up in a window of the picture's size, then its frames with the same
  // scripted drag.
  std::string error;
  ASSERT_TRUE(OpenGlTestWindow(W, H, &error)) << error;
  WIDTH = W;
  HEIGHT = H;
  FULLSCREEN = false;
  OPENGL_INIT(100, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  OPENGL_CREATELIST();
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  ASSERT_TRUE(renderer.find("llvmpipe") != std::string::npos ||
              renderer.find("softpipe") != std::string::npos)
      << renderer;
  InstallScriptedMouse();
  std::vector<DragPath> drags(1);
  ASSERT_EQ(ParseDragPath(DRAG, drags[0]), "");
  glClear(GL_COLOR_BUFFER_BIT);
  for (long frame = 1; frame <= 90; ++frame) {
    SetScriptedMouse(SCENE, drags, frame);
    OPENGL_DRAW();
    if (frame % 30 != 0) continue;
    const Picture on_screen = ReadWindow();
    Picture off_screen;
    ASSERT_TRUE(
        ReadPng(scratch.path + "/frame-0000" + std::to_string(frame) + ".png", off_screen, &error))
        << error;
    ASSERT_EQ(off_screen.width, W);
    ASSERT_EQ(off_screen.height, H);
    EXPECT_EQ(DifferingPixels(on_screen, off_screen), 0) << "frame " << frame;
    // Not an empty picture twice: the three bodies are there.
    long yellow = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) yellow += on_screen.At(x, y) == 0xCCCC00 ? 1 : 0;
    EXPECT_GT(yellow, 1000) << "frame " << frame;
  }
  CloseGlTestWindow();
}
}  // namespace
