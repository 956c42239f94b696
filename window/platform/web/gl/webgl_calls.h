#pragma once
// The WebGL calls under their second names. Emscripten gives every GL function a twin named
// emscripten_gl..., so that a program may define the first name itself: the subset defines
// glEnable, glClear, glViewport and others that pass on to WebGL what it has, and reaches WebGL
// through these.
#include <GL/gl.h>
#include <GL/glext.h>

extern "C" {
void emscripten_glAttachShader(GLuint program, GLuint shader);
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const GLchar* name);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBlendFunc(GLenum source, GLenum destination);
void emscripten_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void emscripten_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void emscripten_glClearDepthf(GLclampf depth);
void emscripten_glCompileShader(GLuint shader);
GLuint emscripten_glCreateProgram();
GLuint emscripten_glCreateShader(GLenum kind);
void emscripten_glDepthFunc(GLenum function);
void emscripten_glDisable(GLenum cap);
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void emscripten_glEnable(GLenum cap);
void emscripten_glEnableVertexAttribArray(GLuint index);
void emscripten_glFinish();
void emscripten_glFlush();
void emscripten_glGenBuffers(GLsizei count, GLuint* buffers);
GLenum emscripten_glGetError();
void emscripten_glGetIntegerv(GLenum name, GLint* values);
void emscripten_glGetProgramiv(GLuint program, GLenum name, GLint* value);
void emscripten_glGetShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, GLchar* log);
void emscripten_glGetShaderiv(GLuint shader, GLenum name, GLint* value);
GLint emscripten_glGetUniformLocation(GLuint program, const GLchar* name);
void emscripten_glHint(GLenum target, GLenum mode);
GLboolean emscripten_glIsEnabled(GLenum cap);
void emscripten_glLineWidth(GLfloat width);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glShaderSource(GLuint shader, GLsizei count, const GLchar* const* sources,
                               const GLint* lengths);
void emscripten_glUniform1f(GLint location, GLfloat value);
void emscripten_glUseProgram(GLuint program);
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                      GLsizei stride, const void* pointer);
void emscripten_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
}
