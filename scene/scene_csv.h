#pragma once
// The bodies of a scene as CSV, one row a point: what gelva2d-sim prints for a frame, and what
// the browser page's scripting face hands out.
//
//   frame,body,point,x,y,vx,vy
//
// Bodies are numbered from 0 in the scene's order, points from 1 to NUMPOINTS; values are the
// stored floats with nine significant digits, which tell every float apart.

#include <string>

#include "scene/scene.h"

inline constexpr const char* SCENE_CSV_HEADER = "frame,body,point,x,y,vx,vy";

// Appends every body's rows at FRAME to OUT.
void AppendSceneCsvRows(const Scene& scene, long long frame, std::string& out);
