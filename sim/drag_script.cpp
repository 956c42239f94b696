/*
 * Turns drag texts into waypoint lists and looks up the mouse for a given frame. ParseDragPath
 * makes each path, CheckDragOrder then compares neighbouring paths, and MouseBeforeFrame relies on
 * both: it indexes waypoints without checking that there are enough of them or that they ascend.
 * Parse errors travel up as message strings, empty meaning success.
 */
#include "sim/drag_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr long long MAX_FRAME = 1000000000LL;

// A whole number of 1 or more, digits only.
bool ParseFrame(const std::string& text, long long& frame) {
  // Ten characters are the length of MAX_FRAME itself, so strtoll cannot overflow; 9999999999
  // still converts and is then refused by the range check.
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  frame = std::strtoll(text.c_str(), nullptr, 10);
  return frame >= 1 && frame <= MAX_FRAME;
}

// A finite decimal number that fits a float, nothing else around it.
bool ParseCoordinate(const std::string& text, float& value) {
  // strtod would skip leading white space and would read empty text as 0, so both are refused
  // first.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
  if (std::fabs(parsed) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(parsed);
  return true;
}

std::string ParseWaypoint(const std::string& text, DragWaypoint& waypoint) {
  const std::size_t colon = text.find(':');
  // The search starts at the colon, so a comma before it does not count: "1,2:3" is refused as
  // malformed.
  const std::size_t comma = text.find(',', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || comma == std::string::npos)
    return "waypoint '" + text + "' is not of the form FRAME:X,Y";
  if (!ParseFrame(text.substr(0, colon), waypoint.frame))
    return "waypoint '" + text + "' needs a frame number from 1 to " + std::to_string(MAX_FRAME);
  if (!ParseCoordinate(text.substr(colon + 1, comma - colon - 1), waypoint.x) ||
      !ParseCoordinate(text.substr(comma + 1), waypoint.y))
    return "waypoint '" + text + "' needs two finite numbers X,Y after the colon";
  return "";
}

}  // namespace

// On failure PATH keeps the waypoints accepted before the error, so callers must not use it then.
std::string ParseDragPath(const char* text, DragPath& path) {
  path.waypoints.clear();
  const std::string all = text == nullptr ? "" : text;
  const std::string prefix = "--drag '" + all + "': ";
  std::size_t start = 0;
  while (true) {
    const std::size_t end = all.find(';', start);
    // The last part has no semicolon after it, and npos as the length takes the rest. A trailing
    // semicolon leaves an empty part, which is refused.
    const std::string part = all.substr(start, end == std::string::npos ? end : end - start);
    DragWaypoint waypoint{};
    const std::string error = ParseWaypoint(part, waypoint);
    if (!error.empty()) return prefix + error;
    if (!path.waypoints.empty() && waypoint.frame <= path.waypoints.back().frame)
      return prefix + "waypoint frames must ascend, but " + std::to_string(waypoint.frame) +
             " follows " + std::to_string(path.waypoints.back().frame);
    path.waypoints.push_back(waypoint);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (path.waypoints.size() < 2) return prefix + "a drag needs at least two waypoints";
  return "";
}

std::string CheckDragOrder(const std::vector<DragPath>& drags) {
  for (std::size_t i = 1; i < drags.size(); ++i) {
    const long long previous_end = drags[i - 1].waypoints.back().frame;
    const long long start = drags[i].waypoints.front().frame;
    if (start <= previous_end)
      return "--drag number " + std::to_string(i + 1) + " starts at frame " +
             std::to_string(start) + ", but the drag before it lasts until frame " +
             std::to_string(previous_end) + "; give drags in order, one after the other";
  }
  return "";
}

ScriptedMouse MouseBeforeFrame(const std::vector<DragPath>& drags, long long frame) {
  ScriptedMouse mouse{false, 0.0f, 0.0f};
  for (const DragPath& drag : drags) {
    const std::vector<DragWaypoint>& w = drag.waypoints;
    // Drags are in order, so once one starts after FRAME no later one can apply, and the mouse
    // stays where the last ended drag left it.
    if (frame < w.front().frame) break;
    if (frame > w.back().frame) {
      mouse = {false, w.back().x, w.back().y};
      continue;
    }
    // FRAME is at most the last waypoint's frame here, so the search stops before i + 1 passes the
    // end.
    std::size_t i = 0;
    while (w[i + 1].frame < frame) ++i;
    // For "10:0,0;20:4,8" at frame 15, t is 5 / 10 = 0.5 and the mouse is at (2, 4). Strictly
    // ascending frames keep the divisor above zero.
    const double t =
        static_cast<double>(frame - w[i].frame) / static_cast<double>(w[i + 1].frame - w[i].frame);
    mouse.button_down = true;
    mouse.x = static_cast<float>(w[i].x + t * (static_cast<double>(w[i + 1].x) - w[i].x));
    mouse.y = static_cast<float>(w[i].y + t * (static_cast<double>(w[i + 1].y) - w[i].y));
    break;
  }
  return mouse;
}
