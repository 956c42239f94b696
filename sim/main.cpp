// gelva2d-sim: a soft-body world (the demo's, or a scene file's), stepped without drawing,
// printed as CSV. Pictures (--png, --gif) are drawn by a helper program, so that this one needs no
// GL driver.

#include "scene/scene.h"
#include "sim/picture_helper.h"
#include "sim/scripted_mouse.h"
#include "sim/sim_options.h"
#include "sim/sim_run.h"

int main(int argc, char** argv) {
  SimOptions options;
  if (const std::optional<int> exit_code = TakeSimOptions(argc, argv, options)) return *exit_code;
  if (WantsPictures(options)) {
    ExecPictureHelper(argv);
    return 1;
  }

  Scene scene;
  MakeSimScene(options, scene);
  // The dragged body's mouse spring runs every frame, as in the demo; without --drag the button
  // is never held, so it only keeps choosing the point nearest its anchor.
  InstallScriptedMouse();
  return RunSimulation(options, scene, {&StepWithoutDrawing, nullptr, nullptr});
}
