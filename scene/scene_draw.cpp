/*
 * Draws one frame of a scene: the 2D view is set, the world's rectangle is outlined, then the
 * bodies are either stepped and drawn one by one through a hook, or drawn as they stand. Both ways
 * take a body's colour from the description by its number, so the description must keep the order
 * of the live bodies.
 */
#include "scene/scene_draw.h"

#include <GL/gl.h>

#include "render/gl_state.h"
#include "scene/scene_view.h"
#include "softbody/view_2d.h"

TGLVECTOR WP1;
TGLVECTOR WP2;

namespace {
// Texture coordinates follow the world position at a quarter of its units.
constexpr float TEXTURE_SCALE = 0.25f;

void DrawSteppedBody(GELVA2D_POLYGON& polygon, std::int64_t body, void* context) {
  // The context is the scene that StepAndDrawScene hands over as &scene; a pointer to anything
  // else would be misread by this cast.
  const Scene& scene = *static_cast<const Scene*>(context);
  const SceneColour& c = scene.description.bodies[static_cast<std::size_t>(body)].colour;
  polygon.DRAWSTEPPED(c.r, c.g, c.b, 1.0f, TEXTURE_SCALE, false);
}
}  // namespace

void SetSceneView(const Scene& scene, std::int32_t width, std::int32_t height) {
  const SceneView view = ViewOfWorld(scene.description.world, width, height);
  GELVA2D_IINIT2D(width, height, 0, 0, 0, 0, view.zoom);
  if (!view.centred) glTranslatef(-view.centre_x, -view.centre_y, 0.0f);
}

void DrawWorldOutline() {
  GELVA2D_GETWORLD(WP1, WP2);
  TEXTUREOFF();
  SETGLLINE(1.0f);
  // Lower-left, lower-right, upper-left, upper-right.
  QUAD(WP1.X, WP1.Y, 0, WP2.X, WP1.Y, 0, WP1.X, WP2.Y, 0, WP2.X, WP2.Y, 0);
  SETGLFILL();
  TEXTUREON();
}

void StepAndDrawScene(Scene& scene) {
  StepScene(scene, &DrawSteppedBody, &scene, /*hook_keeps_shapes=*/true);
}

void DrawSceneStill(const Scene& scene) {
  const std::span<const GELVA2D_POLYGON> bodies = scene.bodies();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const SceneColour& c = scene.description.bodies[i].colour;
    bodies[i].DRAWSTILL(c.r, c.g, c.b, 1.0f, TEXTURE_SCALE, false);
  }
}

void DrawSceneFrame(Scene& scene, std::int32_t width, std::int32_t height, bool step) {
  // A named local, so it lasts until the whole frame is drawn.
  const InstalledSceneWorld installed(scene.world);
  SetSceneView(scene, width, height);
  DrawWorldOutline();
  if (step)
    StepAndDrawScene(scene);
  else
    DrawSceneStill(scene);
}
