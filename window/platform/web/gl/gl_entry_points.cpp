// The GL and GLU functions of the browser build, by the names the drawing code calls. What WebGL
// has is passed on to it (after the batch drawn so far, where the order matters); what only the
// fixed-function pipeline had is computed by the subset (fixed_function.h). A function outside
// the subset is not defined, so code that needs one fails to link rather than draw wrongly.
//
// While a display list is being compiled (glNewList with GL_COMPILE) the commands that a list
// would hold are not executed; the subset keeps no list contents and offers no glCallList.
#include <GL/gl.h>
#include <GL/glu.h>

#include "window/platform/web/gl/fixed_function.h"
#include "window/platform/web/gl/webgl_calls.h"

namespace {
bool Compiling() {
  return fixed_gl::Current().compiling;
}
}  // namespace

extern "C" {

void glBegin(GLenum mode) {
  if (!Compiling()) fixed_gl::Begin(mode);
}
void glEnd() {
  if (!Compiling()) fixed_gl::End();
}
void glVertex2f(GLfloat x, GLfloat y) {
  fixed_gl::Vertex(x, y, 0.0f, 1.0f);
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  fixed_gl::Vertex(x, y, z, 1.0f);
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
  if (!Compiling()) fixed_gl::Colour(r, g, b, 1.0f);
}
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  if (!Compiling()) fixed_gl::Colour(r, g, b, a);
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  if (!Compiling()) fixed_gl::Normal(x, y, z);
}
void glTexCoord2f(GLfloat s, GLfloat t) {
  if (!Compiling()) fixed_gl::TexCoord(s, t);
}

void glMatrixMode(GLenum mode) {
  if (!Compiling()) fixed_gl::MatrixMode(mode);
}
void glLoadIdentity() {
  if (!Compiling()) fixed_gl::LoadIdentity();
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  if (!Compiling()) fixed_gl::Translate(x, y, z);
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  if (!Compiling()) fixed_gl::Rotate(angle, x, y, z);
}
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_value,
             GLdouble far_value) {
  if (!Compiling()) fixed_gl::Ortho(left, right, bottom, top, near_value, far_value);
}
void glGetDoublev(GLenum name, GLdouble* values) {
  fixed_gl::GetMatrix(name, values);
}
void glGetIntegerv(GLenum name, GLint* values) {
  emscripten_glGetIntegerv(name, values);
}

void glLightfv(GLenum light, GLenum name, const GLfloat* values) {
  if (!Compiling()) fixed_gl::LightParameter(light, name, values);
}
void glLightModelfv(GLenum name, const GLfloat* values) {
  if (!Compiling()) fixed_gl::LightModel(name, values);
}
void glLightModeli(GLenum name, GLint value) {
  const GLfloat values[4] = {static_cast<GLfloat>(value), 0, 0, 0};
  if (!Compiling()) fixed_gl::LightModel(name, values);
}

void glPolygonMode(GLenum face, GLenum mode) {
  if (!Compiling()) fixed_gl::PolygonMode(face, mode);
}
void glCullFace(GLenum mode) {
  if (!Compiling()) fixed_gl::CullFace(mode);
}
void glFrontFace(GLenum mode) {
  if (!Compiling()) fixed_gl::FrontFace(mode);
}
void glPointSize(GLfloat size) {
  if (!Compiling()) fixed_gl::PointSize(size);
}
void glLineWidth(GLfloat width) {
  if (Compiling()) return;
  fixed_gl::Flush();
  emscripten_glLineWidth(width);
}

void glEnable(GLenum cap) {
  if (Compiling() || fixed_gl::SetCapability(cap, true)) return;
  fixed_gl::Flush();
  emscripten_glEnable(cap);
}
void glDisable(GLenum cap) {
  if (Compiling() || fixed_gl::SetCapability(cap, false)) return;
  fixed_gl::Flush();
  emscripten_glDisable(cap);
}
GLboolean glIsEnabled(GLenum cap) {
  bool on = false;
  if (fixed_gl::IsCapability(cap, &on)) return on ? GL_TRUE : GL_FALSE;
  return emscripten_glIsEnabled(cap);
}
void glHint(GLenum target, GLenum mode) {
  // The hints of the fixed-function pipeline (smoothing, perspective correction) ask for nothing
  // WebGL can be told; they are taken and have no effect, as hints may.
  if (Compiling() || target != GL_GENERATE_MIPMAP_HINT) return;
  emscripten_glHint(target, mode);
}
void glBlendFunc(GLenum source, GLenum destination) {
  if (Compiling()) return;
  fixed_gl::Flush();
  emscripten_glBlendFunc(source, destination);
}
void glDepthFunc(GLenum function) {
  if (Compiling()) return;
  fixed_gl::Flush();
  emscripten_glDepthFunc(function);
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
  if (!Compiling()) emscripten_glClearColor(r, g, b, a);
}
void glClearDepth(GLclampd depth) {
  if (Compiling()) return;
  emscripten_glClearDepthf(static_cast<GLclampf>(depth < 0.0 ? 0.0 : depth > 1.0 ? 1.0 : depth));
}
void glClear(GLbitfield mask) {
  if (Compiling()) return;
  fixed_gl::Flush();
  emscripten_glClear(mask);
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Compiling()) return;
  fixed_gl::Flush();
  emscripten_glViewport(x, y, width, height);
}
void glFlush() {
  fixed_gl::Flush();
  emscripten_glFlush();
}
void glFinish() {
  fixed_gl::Flush();
  emscripten_glFinish();
}
GLenum glGetError() {
  const GLenum own = fixed_gl::TakeError();
  const GLenum webgl = emscripten_glGetError();
  return own != GL_NO_ERROR ? own : webgl;
}

GLuint glGenLists(GLsizei range) {
  return fixed_gl::GenLists(range);
}
void glNewList(GLuint list, GLenum mode) {
  fixed_gl::NewList(list, mode);
}
void glEndList() {
  fixed_gl::EndList();
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
  if (!Compiling()) fixed_gl::Ortho2D(left, right, bottom, top);
}
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble z_near, GLdouble z_far) {
  if (!Compiling()) fixed_gl::Perspective(fovy, aspect, z_near, z_far);
}
GLint gluUnProject(GLdouble window_x, GLdouble window_y, GLdouble window_z, const GLdouble* model,
                   const GLdouble* projection, const GLint* viewport, GLdouble* object_x,
                   GLdouble* object_y, GLdouble* object_z) {
  return fixed_gl::UnProject(window_x, window_y, window_z, model, projection, viewport, object_x,
                             object_y, object_z)
             ? GL_TRUE
             : GL_FALSE;
}

}  // extern "C"
