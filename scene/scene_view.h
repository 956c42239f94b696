#pragma once
// How much of the world a scene's 2D view takes in, chosen for the world and for the shape of the
// viewport.

#include <cstdint>

#include "scene/scene_description.h"

namespace demo_view {

// The view's half-width in world units (the ZOOM of GELVA2D_IINIT2D) for a width x height
// viewport: 18, unless the viewport is wider than 4:3, where 18 would leave less than 13.5
// units above and below the centre and hide the floor (y = -12); there it grows to
// 13.5 x width / height, so the view is never less than 36 units wide and 27 high. Exactly 18
// for every 4:3 size. A height of 0 or less gets 18.
float FittedZoom(std::int32_t width, std::int32_t height);

}  // namespace demo_view

struct SceneView {
  float zoom;                // half-width in world units
  float centre_x, centre_y;  // the world point at the viewport's centre
  bool centred;              // false: the view is moved off the origin to the centre
};

// The default view (FittedZoom about the origin) when the whole world lies in it, as the demo's
// world does; otherwise a view centred on the world that holds it with a margin of a twentieth
// of its size on each side.
SceneView ViewOfWorld(const SceneWorld& world, std::int32_t width, std::int32_t height);
