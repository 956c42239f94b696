#include "scene/scene_csv.h"

#include <cstdio>

namespace {
// The row of point POINT of body BODY at FRAME, with its line end; its length.
int FormatScenePointRow(char* buffer, std::size_t size, long long frame, std::size_t body,
                        int point, const GELVA2D_POINT& p) {
  return std::snprintf(buffer, size, "%lld,%zu,%d,%.9g,%.9g,%.9g,%.9g\n", frame, body, point,
                       p.POS.X, p.POS.Y, p.VEL.X, p.VEL.Y);
}
}  // namespace

void AppendSceneCsvRows(const Scene& scene, long long frame, std::string& out) {
  const std::span<const GELVA2D_POLYGON> bodies = scene.bodies();
  char row[160];
  for (std::size_t b = 0; b < bodies.size(); ++b) {
    const GELVA2D_BODY& body = bodies[b].BODY;
    for (int i = 1; i <= body.NUMPOINTS; ++i) {
      const int length = FormatScenePointRow(row, sizeof row, frame, b, i, body.POINTS[i]);
      out.append(row, static_cast<std::size_t>(length));
    }
  }
}
