#pragma once
// The immediate-mode wrappers that stand in for glBegin, glVertex3f and glEnd throughout the
// framework, and three primitives built on them. With both vertex-recording switches off
// (render/vertex_recording.h) each wrapper is exactly the GL call it wraps.

#include <cstdint>

// glBegin(MODE) unless GLVERT3FREMOVE; always sets the counter ceiling GLVERT3FMAX from
// GLVERT3FSETNUM. It does not reset the counter.
void GLBEGIN(std::uint32_t MODE);
// glVertex3f(X, Y, Z) unless GLVERT3FREMOVE. In edit mode the vertex is first given the next
// slot (up to the ceiling), recorded, and drawn at its slot-transformed position.
void GLVERTEX3F(float X, float Y, float Z);
// glEnd() unless GLVERT3FREMOVE.
void GLEND();

// One point of SIZE pixels with normal (0, 0, 1); leaves the point size at SIZE.
void POINT(float SIZE, float X, float Y, float Z);
// One line segment as its own GL_LINES primitive.
void LINE(float X1, float Y1, float Z1, float X2, float Y2, float Z2);
// One edge (two vertices, each optionally preceded by its texture coordinate) inside a
// primitive the caller has begun.
void LINEFREE(float TX1, float TY1, float TX2, float TY2, float X1, float Y1, float Z1, float X2,
              float Y2, float Z2, bool TEXTURE);
