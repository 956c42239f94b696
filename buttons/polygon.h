#pragma once
// Points and the even-odd inside test of a closed polygon, for the generators that draw the
// example's pictures and cursors.

#include <cstddef>
#include <vector>

struct Point {
  double x, y;
};

inline bool InPolygon(const std::vector<Point>& polygon, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}
