// The recording entry points. They carry the GL headers' own declarations, so a signature that
// drifts from the real library fails to compile.
#include "tests/render/recording_gl/recording_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace recording_gl {
namespace {

constexpr std::array<double, 16> IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Everything the recorder remembers between calls. The initialisers double as the defaults that
// Reset restores, so a new field needs one here.
struct State {
  std::vector<Call> calls;
  std::array<int, 4> viewport = {0, 0, 800, 600};
  std::array<double, 16> modelview = IDENTITY;
  std::array<double, 16> projection = IDENTITY;
  // Empty means that gluUnProject echoes the window position it was given.
  std::optional<std::array<double, 3>> unproject_result;
  // Starts at 1 because GL reserves 0 to mean that no list could be made.
  GLuint next_list = 1;
};

// A function-local static is built on first use, so a GL call made during another file's static
// initialisation still finds it ready.
State& S() {
  static State state;
  return state;
}

// The pointer is stored as it is and its contents are not copied, so compare it but do not read
// through it once the caller's array may be gone.
void Record(const char* name, std::vector<double> args, const void* pointer = nullptr) {
  S().calls.push_back(Call{name, std::move(args), pointer});
}

}  // namespace

// Nine significant digits tell any two different floats apart, so values that compare unequal do
// not print alike. The longest such number, sign and exponent included, fits well within the 32
// characters.
std::string Format(const Call& call) {
  std::string text = call.name + "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", call.args[i]);
    text += (i == 0 ? "" : ", ");
    text += number;
  }
  return text + ")";
}

void PrintTo(const Call& call, std::ostream* os) {
  *os << Format(call);
}

// Returns the live log, not a snapshot: later GL calls append to it, which may move its elements,
// and Reset empties it.
const std::vector<Call>& Calls() {
  return S().calls;
}

std::vector<Call> CallsNamed(const std::string& name) {
  std::vector<Call> found;
  std::copy_if(S().calls.begin(), S().calls.end(), std::back_inserter(found),
               [&](const Call& call) { return call.name == name; });
  return found;
}

void Reset() {
  // Assigning a fresh State also forgets any set un-project result and starts the list names at 1
  // again.
  S() = State{};
}

void SetViewport(int x, int y, int width, int height) {
  S().viewport = {x, y, width, height};
}
void SetModelviewMatrix(const std::array<double, 16>& matrix) {
  S().modelview = matrix;
}
void SetProjectionMatrix(const std::array<double, 16>& matrix) {
  S().projection = matrix;
}
void SetUnProjectResult(double x, double y, double z) {
  S().unproject_result = {x, y, z};
}

}  // namespace recording_gl

using recording_gl::Record;
using recording_gl::S;

extern "C" {

// The enum needs an explicit double because braces reject a narrowing conversion from an unsigned
// integer variable. GLfloat widens without loss, so the float entry points pass their arguments
// directly.
void glBegin(GLenum mode) {
  Record("glBegin", {double(mode)});
}
void glEnd() {
  Record("glEnd", {});
}
void glVertex2f(GLfloat x, GLfloat y) {
  Record("glVertex2f", {x, y});
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  Record("glVertex3f", {x, y, z});
}
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  Record("glColor4f", {r, g, b, a});
}
void glTexCoord2f(GLfloat s, GLfloat t) {
  Record("glTexCoord2f", {s, t});
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  Record("glNormal3f", {x, y, z});
}
void glEnable(GLenum cap) {
  Record("glEnable", {double(cap)});
}
void glDisable(GLenum cap) {
  Record("glDisable", {double(cap)});
}
// The values follow the light and the parameter name, so a GL_POSITION call records six arguments.
void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
  // Positions and colours have four components; the other parameters have one.
  const bool four =
      pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR || pname == GL_POSITION;
  std::vector<double> args = {double(light), double(pname)};
  for (int i = 0; i < (four ? 4 : 1); ++i) args.push_back(params[i]);
  Record("glLightfv", std::move(args), params);
}
void glLightModeli(GLenum pname, GLint param) {
  Record("glLightModeli", {double(pname), double(param)});
}
void glPointSize(GLfloat size) {
  Record("glPointSize", {size});
}
void glLineWidth(GLfloat width) {
  Record("glLineWidth", {width});
}
void glPolygonMode(GLenum face, GLenum mode) {
  Record("glPolygonMode", {double(face), double(mode)});
}
void glCullFace(GLenum mode) {
  Record("glCullFace", {double(mode)});
}
void glFrontFace(GLenum mode) {
  Record("glFrontFace", {double(mode)});
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
  Record("glClearColor", {r, g, b, a});
}
void glClearDepth(GLclampd depth) {
  Record("glClearDepth", {depth});
}
void glClear(GLbitfield mask) {
  Record("glClear", {double(mask)});
}
// Only logged: the answer to a GL_VIEWPORT query changes through SetViewport, not through this
// call.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  Record("glViewport", {double(x), double(y), double(width), double(height)});
}
// This and the matrix calls below do no arithmetic. A matrix query keeps returning what the test
// set, whatever was loaded, translated or rotated before it.
void glMatrixMode(GLenum mode) {
  Record("glMatrixMode", {double(mode)});
}
void glLoadIdentity() {
  Record("glLoadIdentity", {});
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  Record("glTranslatef", {x, y, z});
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  Record("glRotatef", {angle, x, y, z});
}
void glDepthFunc(GLenum func) {
  Record("glDepthFunc", {double(func)});
}
void glBlendFunc(GLenum sfactor, GLenum dfactor) {
  Record("glBlendFunc", {double(sfactor), double(dfactor)});
}
void glHint(GLenum target, GLenum mode) {
  Record("glHint", {double(target), double(mode)});
}
// Hands out consecutive names as GL does: on a fresh state a range of 3 returns 1, and the next
// call returns 4.
GLuint glGenLists(GLsizei range) {
  Record("glGenLists", {double(range)});
  const GLuint first = S().next_list;
  S().next_list += static_cast<GLuint>(range);
  return first;
}
void glNewList(GLuint list, GLenum mode) {
  Record("glNewList", {double(list), double(mode)});
}
void glEndList() {
  Record("glEndList", {});
}
void glCallList(GLuint list) {
  Record("glCallList", {double(list)});
}
void glFlush() {
  Record("glFlush", {});
}
void glFinish() {
  Record("glFinish", {});
}
// Not recorded, so error checks in the code under test do not disturb an expected sequence.
GLenum glGetError() {
  return GL_NO_ERROR;
}
// The viewport fills four integers; any other query writes a single zero, whatever size the caller
// expects.
void glGetIntegerv(GLenum pname, GLint* params) {
  Record("glGetIntegerv", {double(pname)});
  if (pname == GL_VIEWPORT)
    std::copy(S().viewport.begin(), S().viewport.end(), params);
  else
    params[0] = 0;
}
// Either matrix query fills sixteen doubles, copied in the order in which the test supplied them.
void glGetDoublev(GLenum pname, GLdouble* params) {
  Record("glGetDoublev", {double(pname)});
  if (pname == GL_MODELVIEW_MATRIX)
    std::copy(S().modelview.begin(), S().modelview.end(), params);
  else if (pname == GL_PROJECTION_MATRIX)
    std::copy(S().projection.begin(), S().projection.end(), params);
  else
    params[0] = 0;
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
  Record("gluOrtho2D", {left, right, bottom, top});
}
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble z_near, GLdouble z_far) {
  Record("gluPerspective", {fovy, aspect, z_near, z_far});
}
// Both matrices are ignored, so the result does not depend on them, but the viewport is read and
// must hold four integers.
GLint gluUnProject(GLdouble win_x, GLdouble win_y, GLdouble win_z, const GLdouble* /*model*/,
                   const GLdouble* /*projection*/, const GLint* viewport, GLdouble* obj_x,
                   GLdouble* obj_y, GLdouble* obj_z) {
  Record("gluUnProject", {win_x, win_y, win_z, double(viewport[0]), double(viewport[1]),
                          double(viewport[2]), double(viewport[3])});
  const auto result = S().unproject_result.value_or(std::array<double, 3>{win_x, win_y, win_z});
  *obj_x = result[0];
  *obj_y = result[1];
  *obj_z = result[2];
  // Success is reported every time, so a caller's branch for a failed un-projection is not
  // reached.
  return GL_TRUE;
}

}  // extern "C"
