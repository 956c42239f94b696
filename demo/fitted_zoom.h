#pragma once
// How much of the world the demo's 2D view takes in, chosen for the shape of its window.

#include <cstdint>

namespace demo_view {

// The view's half-width in world units (the ZOOM of GELVA2D_IINIT2D) for a width x height
// viewport: 18, unless the viewport is wider than 4:3, where 18 would leave less than 13.5
// units above and below the centre and hide the floor (y = -12); there it grows to
// 13.5 x width / height, so the view is never less than 36 units wide and 27 high. Exactly 18
// for every 4:3 size. A height of 0 or less gets 18.
float FittedZoom(std::int32_t width, std::int32_t height);

}  // namespace demo_view
