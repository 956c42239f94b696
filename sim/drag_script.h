#pragma once
// Scripted left-button drags for the headless runner: where the mouse is in world coordinates
// before each frame, and whether the left button is held.
//
// A drag "F0:X0,Y0;F1:X1,Y1;...;Fk:Xk,Yk" holds the button before each frame F0 to Fk, with the
// mouse at the world position interpolated linearly between the waypoints around that frame,
// and releases it before frame Fk + 1; the mouse then stays at the last waypoint.

#include <string>
#include <vector>

struct DragWaypoint {
  long long frame;
  float x;
  float y;
};

struct DragPath {
  std::vector<DragWaypoint> waypoints;  // at least two, frames strictly ascending
};

// Parses one drag. Returns an empty string on success, otherwise a message for the user.
std::string ParseDragPath(const char* text, DragPath& path);

// Drags given together must follow one another: each starts after the previous one's last
// frame. Returns an empty string when they do, otherwise a message for the user.
std::string CheckDragOrder(const std::vector<DragPath>& drags);

struct ScriptedMouse {
  bool button_down;
  float x;
  float y;
};

// The mouse before FRAME: inside a drag, held at the interpolated position; otherwise up, at
// the last waypoint of the latest drag that has ended, or at the origin before any drag.
// DRAGS must satisfy CheckDragOrder.
ScriptedMouse MouseBeforeFrame(const std::vector<DragPath>& drags, long long frame);
