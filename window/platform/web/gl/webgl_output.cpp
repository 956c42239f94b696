// Draws the fixed-function subset's batches with WebGL: one program that takes clip positions
// and colours as they come, one buffer the batches are written into.
#include "window/platform/web/gl/webgl_output.h"

#include <cstdio>

#include "window/platform/web/gl/fixed_function.h"
#include "window/platform/web/gl/webgl_calls.h"

namespace {

// Shared by StartWebGLOutput, which fills it for a context, and Draw, which the subset calls with
// each batch. A zero program means there is nothing to draw with, and Draw then drops the batch.
// Draw relies on the program and attribute pointers set at start and does not set them again.
struct Output {
  GLuint program = 0;
  GLuint buffer = 0;
  GLint point_size = -1;
  GLsizeiptr buffer_bytes = 0;
};
Output output;

constexpr const char* kVertexShader = R"(
attribute vec4 position;
attribute vec4 colour;
uniform float point_size;
varying vec4 shade;
void main() {
  gl_Position = position;
  gl_PointSize = point_size;
  shade = colour;
}
)";

// GLSL ES gives fragment shaders no default float precision, so without the precision line this
// would not compile.
constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec4 shade;
void main() {
  gl_FragColor = shade;
}
)";

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = emscripten_glCreateShader(kind);
  emscripten_glShaderSource(shader, 1, &source, nullptr);
  emscripten_glCompileShader(shader);
  GLint compiled = 0;
  emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  // A failed shader is still returned: the link then fails too, and StartWebGLOutput leaves the
  // program at zero.
  if (!compiled) {
    char log[512] = {};
    emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "the fixed-function shader does not compile: %s\n", log);
  }
  return shader;
}

void Draw(fixed_gl::OutputKind kind, const fixed_gl::OutputVertex* vertices, std::size_t count,
          float point_size, void* /*context*/) {
  if (output.program == 0) return;
  const auto bytes = static_cast<GLsizeiptr>(count * sizeof(fixed_gl::OutputVertex));
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, output.buffer);
  // The buffer keeps its size; only the batch's part is written.
  if (bytes > output.buffer_bytes) {
    // The first batch finds a size of 0 and allocates room for a full one, 49152 vertices of 20
    // bytes or 983040 bytes, so later batches fit without reallocating.
    output.buffer_bytes = static_cast<GLsizeiptr>(fixed_gl::kBatchVertices *
                                                  sizeof(fixed_gl::OutputVertex));
    emscripten_glBufferData(GL_ARRAY_BUFFER, output.buffer_bytes, nullptr, GL_STREAM_DRAW);
  }
  emscripten_glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
  emscripten_glUniform1f(output.point_size, point_size);
  GLenum mode = GL_TRIANGLES;
  if (kind == fixed_gl::OutputKind::Lines) mode = GL_LINES;
  if (kind == fixed_gl::OutputKind::Points) mode = GL_POINTS;
  emscripten_glDrawArrays(mode, 0, static_cast<GLsizei>(count));
}

}  // namespace

void StartWebGLOutput() {
  fixed_gl::Reset(&Draw, nullptr);
  // The old names belong to the previous context, so they are forgotten, not deleted.
  output = Output{};
  const GLuint program = emscripten_glCreateProgram();
  emscripten_glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
  emscripten_glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
  // Locations take effect only at linking, so they are bound first; the pointers below rely on 0
  // and 1.
  emscripten_glBindAttribLocation(program, 0, "position");
  emscripten_glBindAttribLocation(program, 1, "colour");
  emscripten_glLinkProgram(program);
  GLint linked = 0;
  emscripten_glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    std::fprintf(stderr, "the fixed-function shaders do not link\n");
    return;
  }
  output.program = program;
  emscripten_glUseProgram(program);
  output.point_size = emscripten_glGetUniformLocation(program, "point_size");
  emscripten_glGenBuffers(1, &output.buffer);
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, output.buffer);
  const auto stride = static_cast<GLsizei>(sizeof(fixed_gl::OutputVertex));
  emscripten_glEnableVertexAttribArray(0);
  // The pointer records the buffer bound at this moment, so the bind above must come first.
  emscripten_glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  emscripten_glEnableVertexAttribArray(1);
  // Normalised, so byte 255 reaches the shader as 1.0; the colour starts at byte 16, after the
  // four clip floats.
  emscripten_glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                   reinterpret_cast<const void*>(4 * sizeof(float)));
}
