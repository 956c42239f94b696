/*
 * Reads a region's rectangles in two calls, first for the size and then for the data, and splits
 * them into single rows; a failed read gives an empty list.
 */
#include "imagebutton/region_rows.h"

#include <cstdint>
#include <cstring>

#include "window/platform/gdi/region.h"

std::vector<RECT> RegionRows(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return {};
  std::vector<std::uint8_t> block(size);
  if (GetRegionData(region, size, reinterpret_cast<RGNDATA*>(block.data())) != size) return {};
  RGNDATAHEADER header;
  std::memcpy(&header, block.data(), sizeof header);
  std::vector<RECT> bands(header.nCount);
  if (!bands.empty())
    std::memcpy(bands.data(), block.data() + sizeof header, sizeof(RECT) * bands.size());
  // Rectangles of one band share top and bottom and follow each other left to right.
  std::vector<RECT> rows;
  for (std::size_t first = 0; first < bands.size();) {
    std::size_t end = first;
    while (end < bands.size() && bands[end].top == bands[first].top) ++end;
    // Rows go outside, rectangles inside, to keep scan order: two rectangles from top 2 to bottom
    // 4 give both runs for y 2, then both for y 3.
    for (std::int32_t y = bands[first].top; y < bands[first].bottom; ++y)
      for (std::size_t i = first; i < end; ++i)
        rows.push_back(RECT{bands[i].left, y, bands[i].right, y + 1});
    first = end;
  }
  return rows;
}
