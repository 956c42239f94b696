// Loads a scene file, steps its world and prints where each body's centre ends up.
//   scene_file [SCENE_FILE [FRAMES]]    (default: the installed demo.toml, 300 frames)

#include <gelva2d/scene/scene.h>
#include <gelva2d/scene/scene_file.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : std::string(SCENES_DIR) + "/demo.toml";
  const long frames = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 300;

  SceneDescription description;
  SceneFileError error;
  if (!LoadSceneFile(path, description, error)) {
    // FILE:LINE:COLUMN: what is wrong
    std::fprintf(stderr, "%s\n", FormatSceneFileError(error).c_str());
    return 2;
  }

  Scene scene;
  BuildScene(scene, description);
  for (long frame = 0; frame < frames; ++frame) StepScene(scene);

  std::printf("%zu bodies after %lld frames of %g s\n", scene.bodies().size(), scene.frame,
              static_cast<double>(description.world.time_step));
  for (std::size_t i = 0; i < scene.bodies().size(); ++i) {
    // The ring is points 1 to NUMPOINTS - 1; the last point is not on the outline.
    const GELVA2D_BODY& body = scene.bodies()[i].BODY;
    double x = 0, y = 0;
    for (int p = 1; p < body.NUMPOINTS; ++p) {
      x += body.POINTS[p].POS.X;
      y += body.POINTS[p].POS.Y;
    }
    std::printf("body %zu: centre %.3f %.3f\n", i, x / (body.NUMPOINTS - 1),
                y / (body.NUMPOINTS - 1));
  }
  return 0;
}
