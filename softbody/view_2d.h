#pragma once
// The soft-body scene's two-dimensional view.

#include <cstdint>

// Clear colour (alpha first) and an orthographic projection for a WIDTH x HEIGHT window: the
// world origin at the centre, Y up, ZOOM world units from the centre to the left and right
// edges, the height following the window's aspect. Leaves the modelview matrix current but
// does not reset it. WIDTH must not be 0.
void GELVA2D_IINIT2D(std::int32_t WIDTH, std::int32_t HEIGHT, float A, float R, float G, float B,
                     float ZOOM);
