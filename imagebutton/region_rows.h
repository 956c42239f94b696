#pragma once
// A region as one-pixel-high runs, top row first and left to right within a row: the
// rectangles a row-by-row scan of a picture produces. The region itself keeps fewer, taller
// rectangles (rows of equal runs are merged into one band), so they are split again here.

#include <vector>

#include "window/platform/gdi/types.h"

// Empty for an empty region or a handle that is not a region.
std::vector<RECT> RegionRows(HRGN region);
