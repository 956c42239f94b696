#include "scene/collision_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/segment_intersection.h"
#include "scene/scene_threads.h"

namespace {

// Room for N elements in V, and for half as many again whenever it must grow: counts that creep
// up while a pile settles then allocate a few times in all, not at every new peak.
template <typename T>
void MakeRoom(std::vector<T>& v, std::size_t n) {
  if (n > v.capacity()) v.reserve(n + n / 2);
}

using BodyBox = CollisionPassBuffers::BodyBox;
using CellRange = CollisionPassBuffers::CellRange;
using PairTests = CollisionPassBuffers::PairTests;

enum Kind : std::uint8_t {
  IN_GRID,  // a finite box of ordinary size: found through the cells it covers
  BIG,      // a finite box over too many cells: compared with every body
  NO_BOX,   // no box describes it: tested against every body, as the plain pass does
};

// A body whose box covers more cells than this (eight bodies of the median size across) is
// compared with every body instead.
constexpr std::int64_t MAX_CELLS_PER_BODY = 64;
// Bodies a thread takes at a time.
constexpr std::int64_t BODY_GRAIN = 64;
constexpr std::int64_t PAIR_GRAIN = 32;
// Partners a body keeps from counting them to writing its pairs: most have a handful.
constexpr std::int64_t PARTNER_SLOTS = 12;

// The same test as the collision test's own: touching boxes overlap.
bool Apart(const BodyBox& a, const BodyBox& b) {
  return a.max_x < b.min_x || a.min_x > b.max_x || a.max_y < b.min_y || a.min_y > b.max_y;
}

bool Finite(const BodyBox& b) {
  return std::isfinite(b.min_x) && std::isfinite(b.min_y) && std::isfinite(b.max_x) &&
         std::isfinite(b.max_y);
}

// The grid: cells of SIZE from (X0, Y0), NX by NY of them; positions beyond clamp to the border
// cells, which keeps the cells of overlapping boxes overlapping.
struct Grid {
  double x0 = 0, y0 = 0, size = 1;
  std::int32_t nx = 1, ny = 1;

  std::int32_t Column(float x) const { return Cell(x, x0, nx); }
  std::int32_t Row(float y) const { return Cell(y, y0, ny); }
  std::int32_t Cell(float v, double origin, std::int32_t count) const {
    const double c = std::floor((static_cast<double>(v) - origin) / size);
    if (!(c > 0)) return 0;
    return c >= count - 1 ? count - 1 : static_cast<std::int32_t>(c);
  }
};

// The points a step moves (1 to NUMPOINTS), whose places a response of another body reads.
std::int32_t PositionsOf(const GELVA2D_BODY& body) {
  return std::clamp(body.NUMPOINTS, 0, GELVA2D_MAXPOINTS);
}

// Where each body's room starts in ring_points and in positions, for NUMPOINTS as they stand, and
// the rooms made that large.
void LayOutRooms(std::span<GELVA2D_POLYGON> bodies, CollisionPassBuffers& b) {
  const std::int64_t count = static_cast<std::int64_t>(bodies.size());
  // What each body needs, read on every thread: each body's counts lie on a line of their own.
  b.ring_start.resize(static_cast<std::size_t>(count + 1));
  b.position_start.resize(static_cast<std::size_t>(count + 1));
  b.ring_start[0] = b.position_start[0] = 0;
  SceneParallelFor(count, BODY_GRAIN, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      const GELVA2D_BODY& body = bodies[i].BODY;
      b.ring_start[i + 1] = GELVA2D_RINGROOM(body.NUMPOINTS);
      b.position_start[i + 1] = PositionsOf(body);
    }
  });
  for (std::int64_t i = 0; i < count; ++i) {
    b.ring_start[i + 1] += b.ring_start[i];
    b.position_start[i + 1] += b.position_start[i];
  }
  MakeRoom(b.ring_points, static_cast<std::size_t>(b.ring_start[count]));
  b.ring_points.resize(static_cast<std::size_t>(b.ring_start[count]));
  MakeRoom(b.positions, static_cast<std::size_t>(b.position_start[count]));
  b.positions.resize(static_cast<std::size_t>(b.position_start[count]));
}

// Body I's box and the places of its points (into POSITIONS), as the tests and the responses read
// them; for a plain ring also its points' X and Y, side by side for the ring test.
void TakeBody(const GELVA2D_BODY& body, std::int64_t i, CollisionPassBuffers& b,
              TGLVECTOR* positions) {
  BodyBox& box = b.boxes[i];
  bool boxed;
  b.movable[i] = body.MASS != 0.0f;
  b.plain[i] = GELVA2D_ISPLAINRING(body);
  if (b.plain[i]) {
    GELVA2D_RINGPOINTS& ring = b.rings[i];
    boxed = GELVA2D_TAKERINGPOINTS(body, b.ring_points.data() + b.ring_start[i], ring);
    if (boxed) box = {ring.MIN_X, ring.MIN_Y, ring.MAX_X, ring.MAX_Y};
  } else {
    boxed = GELVA2D_COLLISIONBOX(body, box.min_x, box.min_y, box.max_x, box.max_y) && Finite(box);
  }
  b.kind[i] = boxed ? IN_GRID : NO_BOX;
  for (std::int32_t p = 0, n = PositionsOf(body); p < n; ++p) positions[p] = body.POINTS[p + 1].POS;
}

// Every body taken, in its laid-out room.
void TakeBoxes(std::span<GELVA2D_POLYGON> bodies, CollisionPassBuffers& b) {
  LayOutRooms(bodies, b);
  SceneParallelFor(static_cast<std::int64_t>(bodies.size()), BODY_GRAIN,
                   [&](std::int64_t begin, std::int64_t end) {
                     for (std::int64_t i = begin; i < end; ++i) {
                       const GELVA2D_BODY& body = bodies[i].BODY;
                       if (i + RECORDS_AHEAD < end)
                         PrefetchBodyRecords(bodies[i + RECORDS_AHEAD].BODY, body.NUMPOINTS);
                       TakeBody(body, i, b, b.positions.data() + b.position_start[i]);
                     }
                   });
}

// Cells about the size of a median body, so that most bodies cover one to four of them, and no
// more cells than about twice the bodies.
Grid ChooseGrid(std::int64_t count, CollisionPassBuffers& b) {
  Grid grid;
  double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  b.extents.clear();
  MakeRoom(b.extents, static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    if (b.kind[i] != IN_GRID) continue;
    const BodyBox& box = b.boxes[i];
    min_x = std::min(min_x, static_cast<double>(box.min_x));
    min_y = std::min(min_y, static_cast<double>(box.min_y));
    max_x = std::max(max_x, static_cast<double>(box.max_x));
    max_y = std::max(max_y, static_cast<double>(box.max_y));
    b.extents.push_back(std::max(box.max_x - box.min_x, box.max_y - box.min_y));
  }
  if (b.extents.empty()) return grid;
  const auto middle = b.extents.begin() + static_cast<std::ptrdiff_t>(b.extents.size() / 2);
  std::nth_element(b.extents.begin(), middle, b.extents.end());
  const double width = max_x - min_x, height = max_y - min_y;
  const double cells_wanted = 2.0 * static_cast<double>(b.extents.size()) + 16.0;
  // Never so small that the world would need more cells than wanted.
  double size = std::max(static_cast<double>(*middle), std::sqrt(width * height / cells_wanted));
  size = std::max(size, std::max(width, height) / cells_wanted);
  if (!(size > 0) || !std::isfinite(size)) size = 1.0;
  grid.x0 = min_x;
  grid.y0 = min_y;
  grid.size = size;
  grid.nx = static_cast<std::int32_t>(std::min(width / size, cells_wanted)) + 1;
  grid.ny = static_cast<std::int32_t>(std::min(height / size, cells_wanted)) + 1;
  return grid;
}

// The cells of every body in the grid, the bodies of each cell in the order of their numbers
// (PartnersOf's answer does not depend on it). On one thread: two plain increments a body and
// cell cost less than atomic ones shared by the threads, which also pass the counters' cache
// lines back and forth.
void FillCells(std::int64_t count, const Grid& grid, CollisionPassBuffers& b) {
  const std::int64_t cells = static_cast<std::int64_t>(grid.nx) * grid.ny;
  MakeRoom(b.cell_start, static_cast<std::size_t>(cells + 1));
  b.cell_start.assign(static_cast<std::size_t>(cells + 1), 0);
  auto cells_of = [&](std::int64_t i, auto&& visit) {
    const CellRange& r = b.ranges[i];
    for (std::int32_t y = r.y0; y <= r.y1; ++y)
      for (std::int32_t x = r.x0; x <= r.x1; ++x) visit(y * grid.nx + x);
  };
  b.outsiders.clear();
  MakeRoom(b.outsiders, static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    if (b.kind[i] == IN_GRID) {
      const BodyBox& box = b.boxes[i];
      CellRange& r = b.ranges[i];
      r = {grid.Column(box.min_x), grid.Row(box.min_y), grid.Column(box.max_x),
           grid.Row(box.max_y)};
      const std::int64_t covered = static_cast<std::int64_t>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
      if (covered > MAX_CELLS_PER_BODY) b.kind[i] = BIG;
    }
    if (b.kind[i] != IN_GRID) {
      b.outsiders.push_back(static_cast<std::int32_t>(i));
      continue;
    }
    cells_of(i, [&](std::int32_t cell) { ++b.cell_start[cell + 1]; });
  }
  for (std::int64_t c = 0; c < cells; ++c) b.cell_start[c + 1] += b.cell_start[c];
  MakeRoom(b.cell_bodies, static_cast<std::size_t>(b.cell_start[cells]));
  b.cell_bodies.resize(static_cast<std::size_t>(b.cell_start[cells]));
  // Filled through a cursor per cell: the starts, moved along as bodies go in.
  MakeRoom(b.cell_fill, static_cast<std::size_t>(cells));
  b.cell_fill.assign(b.cell_start.begin(), b.cell_start.end() - 1);
  for (std::int64_t i = 0; i < count; ++i) {
    if (b.kind[i] != IN_GRID) continue;
    cells_of(i, [&](std::int32_t cell) {
      b.cell_bodies[b.cell_fill[cell]++] = static_cast<std::int32_t>(i);
    });
  }
}

// Calls EMIT(j) for every j > i whose pair with i must be tested, each once, in no set order.
template <typename Emit>
void PartnersOf(std::int32_t i, std::int64_t count, const Grid& grid, const CollisionPassBuffers& b,
                Emit&& emit) {
  if (b.kind[i] == NO_BOX) {
    for (std::int64_t j = i + 1; j < count; ++j) emit(static_cast<std::int32_t>(j));
    return;
  }
  const BodyBox& box = b.boxes[i];
  if (b.kind[i] == BIG) {
    for (std::int64_t j = i + 1; j < count; ++j)
      if (b.kind[j] == NO_BOX || !Apart(box, b.boxes[j])) emit(static_cast<std::int32_t>(j));
    return;
  }
  const CellRange& r = b.ranges[i];
  for (std::int32_t y = r.y0; y <= r.y1; ++y) {
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
      const std::int32_t cell = y * grid.nx + x;
      for (std::int32_t k = b.cell_start[cell]; k < b.cell_start[cell + 1]; ++k) {
        const std::int32_t j = b.cell_bodies[k];
        if (j <= i) continue;
        // A pair shares several cells at times: it is taken in the first of them only.
        const CellRange& s = b.ranges[j];
        if (std::max(r.x0, s.x0) != x || std::max(r.y0, s.y0) != y) continue;
        if (!Apart(box, b.boxes[j])) emit(j);
      }
    }
  }
  for (std::int32_t j : b.outsiders) {
    if (j <= i) continue;
    if (b.kind[j] == NO_BOX || !Apart(box, b.boxes[j])) emit(j);
  }
}

// The hints of body I's pairs PAIRS to END from the same pairs of the pass before, when it had the
// same bodies: both lists are in ascending order of j.
void CarryHints(std::int64_t i, PairTests* pairs, PairTests* end, const CollisionPassBuffers& b) {
  const PairTests* last = b.last_pairs.data() + b.last_pair_count[i];
  const PairTests* last_end = b.last_pairs.data() + b.last_pair_count[i + 1];
  for (PairTests* pair = pairs; pair != end; ++pair) {
    while (last != last_end && last->j < pair->j) ++last;
    const bool same = last != last_end && last->j == pair->j;
    pair->first_hint = same ? last->first_hint : 0;
    pair->second_hint = same ? last->second_hint : 0;
  }
}

// The candidate pairs in ascending order of i, then j: counted per body, then written where the
// counts put them, each body's partners sorted, with the hints of the pass before.
void FindPairs(std::int64_t count, const Grid& grid, CollisionPassBuffers& b) {
  // The pairs of the pass before become the source of hints; their memory is reused in turn.
  std::swap(b.pairs, b.last_pairs);
  std::swap(b.pair_count, b.last_pair_count);
  const bool hints =
      b.last_body_count == count && b.last_pair_count.size() == static_cast<std::size_t>(count + 1);
  b.last_body_count = count;
  MakeRoom(b.pair_count, static_cast<std::size_t>(count + 1));
  b.pair_count.assign(static_cast<std::size_t>(count + 1), 0);
  // Each body's partners are counted and, as far as its slots go, kept; a body with more is
  // looked at again when its pairs are written.
  MakeRoom(b.partner_slots, static_cast<std::size_t>(count * PARTNER_SLOTS));
  b.partner_slots.resize(static_cast<std::size_t>(count * PARTNER_SLOTS));
  SceneParallelFor(count, BODY_GRAIN, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      std::int32_t* slots = b.partner_slots.data() + i * PARTNER_SLOTS;
      std::int32_t n = 0;
      PartnersOf(static_cast<std::int32_t>(i), count, grid, b, [&](std::int32_t j) {
        if (n < PARTNER_SLOTS) slots[n] = j;
        ++n;
      });
      b.pair_count[i + 1] = n;
    }
  });
  for (std::int64_t i = 0; i < count; ++i) b.pair_count[i + 1] += b.pair_count[i];
  MakeRoom(b.pairs, static_cast<std::size_t>(b.pair_count[count]));
  b.pairs.resize(static_cast<std::size_t>(b.pair_count[count]));
  SceneParallelFor(count, BODY_GRAIN, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      PairTests* out = b.pairs.data() + b.pair_count[i];
      PairTests* next = out;
      auto add = [&](std::int32_t j) {
        *next++ = {static_cast<std::int32_t>(i), j, false, false, 0, 0};
      };
      if (b.pair_count[i + 1] - b.pair_count[i] <= PARTNER_SLOTS) {
        const std::int32_t* slots = b.partner_slots.data() + i * PARTNER_SLOTS;
        for (std::int32_t k = 0; k < b.pair_count[i + 1] - b.pair_count[i]; ++k) add(slots[k]);
      } else {
        PartnersOf(static_cast<std::int32_t>(i), count, grid, b, add);
      }
      std::sort(out, next, [](const PairTests& a, const PairTests& c) { return a.j < c.j; });
      if (hints) CarryHints(i, out, next, b);
    }
  });
}

// Whether FIRST's test against SECOND hits, for bodies that are not both plain rings: within the
// boxes already taken when both have one, else the whole collision test.
bool Hits(const GELVA2D_BODY& first, std::int32_t i, const GELVA2D_BODY& second, std::int32_t j,
          std::int32_t mode, const CollisionPassBuffers& b) {
  // An immovable body's own test is never run.
  if (!b.movable[i]) return false;
  if (b.kind[i] == NO_BOX || b.kind[j] == NO_BOX)
    return GELVA2D_TESTCOLLISION(first, second, mode).HIT;
  return GELVA2D_TESTCOLLISIONINBOXES(first, &b.boxes[i].min_x, second, &b.boxes[j].min_x, mode)
      .HIT;
}

// Both tests of a pair; plain rings with a box take the ring test, which answers both at once.
void TestPair(PairTests& pair, const GELVA2D_BODY& first, const GELVA2D_BODY& second,
              std::int32_t mode, const CollisionPassBuffers& b) {
  const std::int32_t i = pair.i, j = pair.j;
  if (b.plain[i] && b.plain[j] && b.kind[i] != NO_BOX && b.kind[j] != NO_BOX) {
    GELVA2D_RINGHINTS hints{pair.first_hint, pair.second_hint};
    const GELVA2D_RINGTESTS tests =
        GELVA2D_TESTRINGS(b.rings[i], b.rings[j], mode, b.movable[i], b.movable[j], hints);
    pair.first = tests.FIRST_HITS;
    pair.second = tests.SECOND_HITS;
    pair.first_hint = hints.FIRST;
    pair.second_hint = hints.SECOND;
    return;
  }
  pair.first = Hits(first, i, second, j, mode, b);
  pair.second = Hits(second, j, first, i, mode, b);
}

void RunTests(std::span<GELVA2D_POLYGON> bodies, std::int32_t mode, CollisionPassBuffers& b) {
  SceneParallelFor(static_cast<std::int64_t>(b.pairs.size()), PAIR_GRAIN,
                   [&](std::int64_t begin, std::int64_t end) {
                     for (std::int64_t p = begin; p < end; ++p) {
                       PairTests& pair = b.pairs[p];
                       TestPair(pair, bodies[pair.i].BODY, bodies[pair.j].BODY, mode, b);
                     }
                   });
}

// Each body's hits, gathered per responding body in the plain pass's order: a body's responses
// touch that body alone, so bodies may respond on any thread, each in its own order.
void GatherResponses(std::int64_t count, CollisionPassBuffers& b) {
  b.response_start.assign(static_cast<std::size_t>(count + 1), 0);
  for (const PairTests& pair : b.pairs) {
    if (pair.first) ++b.response_start[pair.i + 1];
    if (pair.second) ++b.response_start[pair.j + 1];
  }
  for (std::int64_t i = 0; i < count; ++i) b.response_start[i + 1] += b.response_start[i];
  MakeRoom(b.responses, static_cast<std::size_t>(b.response_start[count]));
  b.responses.resize(static_cast<std::size_t>(b.response_start[count]));
  b.cell_fill.assign(b.response_start.begin(), b.response_start.end() - 1);
  for (const PairTests& pair : b.pairs) {
    if (pair.first) b.responses[b.cell_fill[pair.i]++] = pair.j;
    if (pair.second) b.responses[b.cell_fill[pair.j]++] = pair.i;
  }
}

// Runs BODY's whole test against OTHER, when BODY has mass, and stores what it records; false when
// it records nothing.
bool Record(const GELVA2D_BODY& body, const GELVA2D_BODY& other, std::int32_t mode) {
  if (body.MASS == 0.0f) return false;
  const GELVA2D_COLLISIONTEST test = GELVA2D_TESTCOLLISION(body, other, mode);
  if (!test.RECORDS) return false;
  INTERSECTIONPOINT_[0].X = test.X;
  INTERSECTIONPOINT_[0].Y = test.Y;
  return true;
}

// INTERSECTIONPOINT_ as the plain pass leaves it: walking its tests backwards, the first that
// records anything. Almost every test records something (a hit its crossing, a miss the last
// segment pair it tried that was not parallel), so this is usually the very last test of the
// pass, j's against i for the last pair, and the pairs in between are passed over unseen.
void RecordAsThePlainPass(std::span<GELVA2D_POLYGON> bodies, std::int32_t mode,
                          CollisionPassBuffers& b) {
  const std::int64_t count = static_cast<std::int64_t>(bodies.size());
  b.last_movable.resize(static_cast<std::size_t>(count));
  std::int32_t last = -1;
  for (std::int64_t k = 0; k < count; ++k) {
    if (b.movable[k]) last = static_cast<std::int32_t>(k);
    b.last_movable[k] = last;
  }
  for (std::int64_t i = count - 2; i >= 0; --i) {
    const GELVA2D_BODY& first = bodies[i].BODY;
    const bool movable_i = b.movable[i];
    // Pairs without a test (both immovable) are passed over.
    std::int64_t j = movable_i ? count - 1 : b.last_movable[count - 1];
    while (j > i) {
      const GELVA2D_BODY& second = bodies[j].BODY;
      if (Record(second, first, mode) || Record(first, second, mode)) return;
      j = movable_i ? j - 1 : b.last_movable[j - 1];
    }
  }
}

}  // namespace

void RunPlainCollisionPass(std::span<GELVA2D_POLYGON> bodies, std::int32_t mode) {
  const std::size_t count = bodies.size();
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = i + 1; j < count; ++j) GELVA2D_ADDCOLLISION(bodies[i], bodies[j], mode);
}

void TestCollisionPass(std::span<GELVA2D_POLYGON> bodies, std::int32_t mode,
                       CollisionPassBuffers& buffers) {
  const std::int64_t count = static_cast<std::int64_t>(bodies.size());
  CollisionPassBuffers& b = buffers;
  b.response_start.assign(static_cast<std::size_t>(count + 1), 0);
  if (count < 2) {
    b.pairs.clear();
    b.last_body_count = -1;
    b.taken_bodies = -1;
    return;
  }
  b.boxes.resize(static_cast<std::size_t>(count));
  b.rings.resize(static_cast<std::size_t>(count));
  b.plain.resize(static_cast<std::size_t>(count));
  b.movable.resize(static_cast<std::size_t>(count));
  b.kind.resize(static_cast<std::size_t>(count));
  b.ranges.resize(static_cast<std::size_t>(count));
  // Bodies taken after their last steps, and unchanged since, are as they would be taken now.
  const bool taken = b.taken_bodies == count &&
                     b.position_start.size() == static_cast<std::size_t>(count + 1) &&
                     b.next_positions.size() == b.positions.size();
  b.taken_bodies = -1;
  if (taken) {
    std::swap(b.positions, b.next_positions);
  } else {
    TakeBoxes(bodies, b);
  }
  // Room for the places the next pass may take after the steps.
  MakeRoom(b.next_positions, b.positions.size());
  b.next_positions.resize(b.positions.size());
  const Grid grid = ChooseGrid(count, b);
  FillCells(count, grid, b);
  FindPairs(count, grid, b);
  RunTests(bodies, mode, b);
  GatherResponses(count, b);
  RecordAsThePlainPass(bodies, mode, b);
}

void RespondAsTested(std::span<GELVA2D_POLYGON> bodies, std::int64_t body,
                     const CollisionPassBuffers& buffers) {
  const CollisionPassBuffers& b = buffers;
  if (b.response_start.size() <= static_cast<std::size_t>(body) + 1) return;
  // In order, a handful at a time: each point of the body goes through a handful at once.
  constexpr std::int32_t AT_ONCE = 16;
  GELVA2D_RESPONSE responses[AT_ONCE];
  std::int32_t ready = 0;
  for (std::int32_t k = b.response_start[body]; k < b.response_start[body + 1]; ++k) {
    const std::int32_t other = b.responses[k];
    responses[ready++] = {
        b.positions.data() + b.position_start[other],
        static_cast<std::int32_t>(b.position_start[other + 1] - b.position_start[other]),
        &bodies[other].BODY};
    if (ready == AT_ONCE) GELVA2D_RESPONDTOALL(bodies[body].BODY, responses, ready), ready = 0;
  }
  if (ready > 0) GELVA2D_RESPONDTOALL(bodies[body].BODY, responses, ready);
}

void PrefetchBodyRecords(const GELVA2D_BODY& body, std::int32_t numpoints) {
  constexpr std::size_t LINE = 64;
  const std::size_t points = static_cast<std::size_t>(std::clamp(numpoints, 0, GELVA2D_MAXPOINTS));
  const char* point = reinterpret_cast<const char*>(body.POINTS.data());
  for (std::size_t at = 0; at < points * sizeof(GELVA2D_POINT); at += LINE)
    __builtin_prefetch(point + at);
  const char* spring = reinterpret_cast<const char*>(body.SPRINGS.data());
  for (std::size_t at = 0; at < points * sizeof(GELVA2D_SPRING); at += LINE)
    __builtin_prefetch(spring + at);
  // The pushes are written, not read.
  const char* push = reinterpret_cast<const char*>(body.GRAVITYPOINT.data());
  for (std::size_t at = 0; at < points * sizeof(TGLVECTOR); at += LINE)
    __builtin_prefetch(push + at, 1);
}

bool TakeBodyForNextPass(std::span<GELVA2D_POLYGON> bodies, std::int64_t body,
                         CollisionPassBuffers& buffers) {
  CollisionPassBuffers& b = buffers;
  const GELVA2D_BODY& taken = bodies[static_cast<std::size_t>(body)].BODY;
  // The rooms of the pass that laid them out, which the body must still fit exactly.
  if (b.position_start.size() != bodies.size() + 1 || b.next_positions.size() != b.positions.size())
    return false;
  const std::size_t i = static_cast<std::size_t>(body);
  if (b.ring_start[i + 1] - b.ring_start[i] != GELVA2D_RINGROOM(taken.NUMPOINTS) ||
      b.position_start[i + 1] - b.position_start[i] != PositionsOf(taken))
    return false;
  TakeBody(taken, body, b, b.next_positions.data() + b.position_start[i]);
  return true;
}

void RunCollisionPass(std::span<GELVA2D_POLYGON> bodies, std::int32_t mode,
                      CollisionPassBuffers& buffers) {
  TestCollisionPass(bodies, mode, buffers);
  SceneParallelFor(static_cast<std::int64_t>(bodies.size()), BODY_GRAIN,
                   [&](std::int64_t begin, std::int64_t end) {
                     for (std::int64_t i = begin; i < end; ++i) RespondAsTested(bodies, i, buffers);
                   });
}

CollisionPassBuffers::CollisionPassBuffers(const CollisionPassBuffers& other)
    : CollisionPassMemory(other) {
  PointRingsHere(other);
}

CollisionPassBuffers& CollisionPassBuffers::operator=(const CollisionPassBuffers& other) {
  if (this == &other) return *this;
  CollisionPassMemory::operator=(other);
  PointRingsHere(other);
  return *this;
}

void CollisionPassBuffers::PointRingsHere(const CollisionPassBuffers& other) {
  // Compared as addresses: a ring not taken in OTHER's ring_points is left as it is, unused.
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(other.ring_points.data());
  const std::uintptr_t end = first + other.ring_points.size() * sizeof(float);
  auto here = [&](const float*& at) {
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(at);
    if (address >= first && address < end)
      at = ring_points.data() + (address - first) / sizeof(float);
  };
  for (GELVA2D_RINGPOINTS& ring : rings) {
    here(ring.X);
    here(ring.Y);
  }
}

std::int64_t CandidatePairCount(const CollisionPassBuffers& buffers) {
  return static_cast<std::int64_t>(buffers.pairs.size());
}
