#pragma once
// A stand-in for libGL and libGLU in tests: every GL and GLU entry point the framework uses is
// defined here and appends one Call to a log instead of drawing, so a test can compare the
// exact sequence of calls a routine issues. Never link this together with the real libGL.

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace recording_gl {

struct Call {
  std::string name;
  // The scalar arguments in declaration order. Array arguments are expanded in place (the four
  // floats of glLightfv); query calls record only what they were asked for.
  std::vector<double> args;
  // The array argument itself where there is one (glLightfv), to check which array was handed.
  const void* pointer = nullptr;

  bool operator==(const Call& other) const { return name == other.name && args == other.args; }
};

// "glVertex3f(1, 2, 3)", for readable failure messages.
std::string Format(const Call& call);
void PrintTo(const Call& call, std::ostream* os);

// The log since the last Reset.
const std::vector<Call>& Calls();
// Only the calls with this name, in order.
std::vector<Call> CallsNamed(const std::string& name);
// Empties the log and restores the default answers of the query calls below.
void Reset();

// Answers of glGetIntegerv(GL_VIEWPORT), glGetDoublev(GL_MODELVIEW_MATRIX) and
// glGetDoublev(GL_PROJECTION_MATRIX). Defaults: (0, 0, 800, 600) and identity matrices.
void SetViewport(int x, int y, int width, int height);
void SetModelviewMatrix(const std::array<double, 16>& matrix);
void SetProjectionMatrix(const std::array<double, 16>& matrix);

// gluUnProject is recorded with its window position (x, y, z) followed by the viewport it was
// given. Unless a result is set, it returns the window position itself as the object point, so
// a test sees directly which window position was un-projected.
void SetUnProjectResult(double x, double y, double z);

}  // namespace recording_gl
