// gelva2d-sim-pictures: gelva2d-sim with --png or --gif. It runs the same scene and frames and
// prints the same CSV, but steps each frame through the demo's own frame procedure, which draws
// the scene into an off-screen GL picture while it steps, and writes the printed frames as
// pictures.

#include <cstdio>
#include <vector>

#include "demo/demo.h"
#include "offscreen/egl_offscreen.h"
#include "offscreen/gif_animation.h"
#include "offscreen/offscreen_scene.h"
#include "offscreen/png_frames.h"
#include "sim/scripted_mouse.h"
#include "sim/sim_options.h"
#include "sim/sim_run.h"

namespace {
struct PictureRun {
  const SimOptions* options;
  std::vector<std::uint8_t> pixels;
  PngFrames png;
  GifAnimation gif;
};

// Every frame is drawn, as in the demo, so that the GL state a printed frame starts from is the
// one the demo's window would have.
void DrawFrame(Scene&, long long, void*) {
  OPENGL_DRAW();
}

std::string WritePictures(long long frame, long long next_printed, void* context) {
  PictureRun& run = *static_cast<PictureRun*>(context);
  const SimOptions& options = *run.options;
  ReadOffscreenPixels(options.width, options.height, run.pixels.data());
  if (!options.png_dir.empty()) {
    if (std::string error = WritePngFrame(run.png, frame, run.pixels.data()); !error.empty())
      return error;
  }
  if (!options.gif_file.empty()) {
    // The last picture stays as long as the others before the animation starts again.
    const long long next = next_printed != 0 ? next_printed : frame + options.every;
    const int delay = GifDelay(frame, next, options.scene.world.time_step);
    if (std::string error = AddGifPicture(run.gif, run.pixels.data(), delay); !error.empty())
      return error;
  }
  return "";
}

// Reports ERROR (unless empty), removes an unfinished GIF and closes the GL picture.
int Fail(PictureRun& run, const std::string& error) {
  if (!error.empty()) std::fprintf(stderr, "gelva2d-sim: %s\n", error.c_str());
  AbandonGifAnimation(run.gif);
  CloseOffscreenScene();
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  if (const std::optional<int> exit_code = TakeSimOptions(argc, argv, options)) return *exit_code;

  PictureRun run;
  run.options = &options;
  SCENEDESCRIPTION = options.scene;
  // Drawing is set up first, so that a machine without a GL driver is told so before anything
  // is made; then where the pictures go is checked before anything is printed.
  std::string gl_error;
  if (!OpenOffscreenScene(options.width, options.height, &gl_error)) {
    std::fprintf(stderr, "gelva2d-sim: cannot draw off screen: %s\n", gl_error.c_str());
    return 1;
  }
  run.pixels.assign(static_cast<std::size_t>(options.width) * options.height * 4, 0);
  if (!options.png_dir.empty()) {
    if (std::string e = OpenPngFrames(options.png_dir, options.width, options.height, run.png);
        !e.empty())
      return Fail(run, e);
  }
  if (!options.gif_file.empty()) {
    if (std::string e = OpenGifAnimation(options.gif_file, options.width, options.height, run.gif);
        !e.empty())
      return Fail(run, e);
  }

  // A loaded state replaces the scene the drawing code's set-up built.
  if (options.state) MakeSimScene(options, SCENE);
  // After the drawing code's own set-up, which points the mouse spring at the real pointer.
  InstallScriptedMouse();
  // RunSimulation has reported its own failure.
  if (RunSimulation(options, SCENE, {&DrawFrame, &WritePictures, &run}) != 0) return Fail(run, "");
  if (!options.gif_file.empty()) {
    if (std::string e = FinishGifAnimation(run.gif); !e.empty()) return Fail(run, e);
  }
  CloseOffscreenScene();
  return 0;
}
