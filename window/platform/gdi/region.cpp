/*
 * Wraps pixman regions in handles of the shared object table and converts them to and from
 * RGNDATA, a header followed by plain rectangles. Pixman keeps each region as sorted,
 * non-overlapping boxes, so the rectangles read back may differ in number and order from those put
 * in. The region kind is worked out from that box count.
 */
#include "window/platform/gdi/region.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "window/platform/gdi/internal.h"

namespace {

constexpr DWORD HEADER_SIZE = sizeof(RGNDATAHEADER);

// Counts boxes after pixman has merged them: (0,0,10,10) and (10,0,20,10) become one box and so a
// SIMPLEREGION.
std::int32_t KindOf(const pixman_region32_t& region) {
  const int count = pixman_region32_n_rects(&region);
  return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The slot owns the region through a pointer, so the region keeps its address when the table
// grows. If the table is full, the region is destroyed and the handle is null.
HRGN AddRegion(std::unique_ptr<GdiRegion> region) {
  return static_cast<HRGN>(AddObject(std::move(region)));
}

}  // namespace

HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data) {
  if (transform != nullptr || data == nullptr || size < HEADER_SIZE) return nullptr;
  RGNDATAHEADER header;
  std::memcpy(&header, data, sizeof header);
  if (header.dwSize != HEADER_SIZE || header.iType != RDH_RECTANGLES) return nullptr;
  // Dividing the space left avoids the overflow that multiplying nCount could cause. With a
  // 32-byte header and 16-byte rectangles, a size of 100 allows at most 4.
  if (header.nCount > (size - HEADER_SIZE) / sizeof(RECT)) return nullptr;
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(header.nCount);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data) + HEADER_SIZE;
  for (DWORD i = 0; i < header.nCount; ++i) {
    RECT rect;
    // Copied out bytewise, so the caller's buffer need not be aligned for RECT.
    std::memcpy(&rect, bytes + i * sizeof(RECT), sizeof rect);
    if (rect.left < rect.right && rect.top < rect.bottom)
      boxes.push_back(pixman_box32_t{rect.left, rect.top, rect.right, rect.bottom});
  }
  auto region = std::make_unique<GdiRegion>();
  if (!boxes.empty() &&
      !pixman_region32_init_rects(&region->region, boxes.data(), static_cast<int>(boxes.size())))
    return nullptr;
  HRGN handle = AddRegion(std::move(region));
  if (handle != nullptr) {
    GdiState& state = Gdi();
    ++state.region_creations;
    // The figure uses the count from the header, including empty rectangles that were dropped
    // above.
    state.largest_region_creation = std::max(state.largest_region_creation, header.nCount);
  }
  return handle;
}

HRGN CreateRectRgn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  auto region = std::make_unique<GdiRegion>();
  if (left < right && top < bottom)
    pixman_region32_init_rect(&region->region, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top));
  return AddRegion(std::move(region));
}

std::int32_t CombineRgn(HRGN destination, HRGN a, HRGN b, std::int32_t mode) {
  GdiRegion* out = FindRegion(destination);
  GdiRegion* first = FindRegion(a);
  // RGN_COPY ignores b, which may then be null; standing in the first region lets the shared null
  // check pass.
  GdiRegion* second = mode == RGN_COPY ? first : FindRegion(b);
  if (out == nullptr || first == nullptr || second == nullptr) return REGION_ERROR;
  pixman_bool_t done = 0;
  switch (mode) {
    case RGN_AND:
      done = pixman_region32_intersect(&out->region, &first->region, &second->region);
      break;
    case RGN_OR:
      done = pixman_region32_union(&out->region, &first->region, &second->region);
      break;
    case RGN_DIFF:
      done = pixman_region32_subtract(&out->region, &first->region, &second->region);
      break;
    case RGN_XOR: {
      // Exclusive or is the union minus the intersection. Temporaries keep the destination
      // untouched until the last step, since it may also be one of the sources. In one row, 0 to
      // 10 with 5 to 15 leaves 0 to 5 and 10 to 15.
      GdiRegion both, either;
      done = pixman_region32_intersect(&both.region, &first->region, &second->region) &&
             pixman_region32_union(&either.region, &first->region, &second->region) &&
             pixman_region32_subtract(&out->region, &either.region, &both.region);
      break;
    }
    case RGN_COPY:
      done = pixman_region32_copy(&out->region, &first->region);
      break;
    default:
      return REGION_ERROR;
  }
  return done ? KindOf(out->region) : REGION_ERROR;
}

// Left and top edges belong to a box, right and bottom ones do not: (0,0,10,10) contains (9,9) but
// not (10,10).
BOOL PtInRegion(HRGN region, std::int32_t x, std::int32_t y) {
  const GdiRegion* found = FindRegion(region);
  return found != nullptr && pixman_region32_contains_point(
                                 const_cast<pixman_region32_t*>(&found->region), x, y, nullptr);
}

std::int32_t GetRgnBox(HRGN region, RECT* box) {
  GdiRegion* found = FindRegion(region);
  if (found == nullptr || box == nullptr) return REGION_ERROR;
  const std::int32_t kind = KindOf(found->region);
  if (kind == NULLREGION) {
    *box = RECT{0, 0, 0, 0};
  } else {
    const pixman_box32_t* extents = pixman_region32_extents(&found->region);
    *box = RECT{extents->x1, extents->y1, extents->x2, extents->y2};
  }
  return kind;
}

DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data) {
  GdiRegion* found = FindRegion(region);
  if (found == nullptr) return 0;
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&found->region, &count);
  // Summed in 64 bits so that a huge region is refused rather than wrapped to a small size; one
  // rectangle needs 32 + 16 = 48 bytes.
  const std::uint64_t needed =
      HEADER_SIZE + std::uint64_t{sizeof(RECT)} * static_cast<unsigned>(count);
  if (needed > UINT32_MAX) return 0;
  if (data == nullptr) return static_cast<DWORD>(needed);
  if (size < needed) return 0;
  RGNDATAHEADER header{HEADER_SIZE, RDH_RECTANGLES, static_cast<DWORD>(count),
                       static_cast<DWORD>(sizeof(RECT) * static_cast<unsigned>(count)), RECT{}};
  GetRgnBox(region, &header.rcBound);
  std::memcpy(data, &header, sizeof header);
  auto* bytes = reinterpret_cast<std::uint8_t*>(data) + HEADER_SIZE;
  for (int i = 0; i < count; ++i) {
    const RECT rect{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
    std::memcpy(bytes + static_cast<std::size_t>(i) * sizeof(RECT), &rect, sizeof rect);
  }
  // Success returns the caller's buffer size, which may exceed the bytes written; the null-buffer
  // call gives the exact need.
  return size;
}
