#pragma once
// The fixed-function OpenGL 1.1 subset the drawing code uses, computed on the processor: matrix
// stacks of one level (modelview, projection), immediate-mode primitives (points, lines, line
// strips and loops, triangles, quads, polygons), the current colour, normal and texture
// coordinate, lighting with the default material, polygon modes and the face a polygon shows.
// What comes out is what a programmable GPU draws without knowing any of it: vertices in clip
// coordinates with their colours, as points, lines or triangles, handed to a sink in batches
// (window/platform/web/gl/webgl_output.cpp draws them with WebGL). Which face a polygon shows is
// decided here too, as GL decides it (the sign of its area, the front-face winding): culling,
// the polygon mode of that face and, with two-sided lighting, the colour of that face.
//
// The arithmetic follows what a desktop GL does with the same calls: matrices are floats
// multiplied in float, matrix queries give those floats as doubles, and a quadrilateral becomes
// the triangles (v0, v1, v3) and (v1, v2, v3), so that a self-crossing quad shows the same parts
// when faces are culled. Nothing here allocates after start-up.
//
// Texturing: a texture unit can be switched on, and texture coordinates are kept, but the subset
// has no way to give a texture an image, and a unit without a complete texture does not texture.

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace fixed_gl {

// A vertex as the GPU gets it: the clip position and the colour as bytes (a colour component c
// is stored as c * 255 rounded, as an 8-bit colour buffer stores it).
struct OutputVertex {
  float clip[4];
  std::uint8_t rgba[4];
};
static_assert(sizeof(OutputVertex) == 20);

enum class OutputKind : std::uint8_t { Points, Lines, Triangles };

// Where finished primitives go: called with a batch before anything that changes how it is
// drawn (the raster state the sink reads from the GL it draws with) and when the caller flushes.
using OutputSink = void (*)(OutputKind kind, const OutputVertex* vertices, std::size_t count,
                            float point_size, void* context);

constexpr std::size_t kBatchVertices = 6 * 8192;  // a multiple of 2 and 3: whole primitives
constexpr int kLights = 8;

struct Light {
  bool enabled = false;
  float ambient[4] = {0, 0, 0, 1};
  float diffuse[4] = {0, 0, 0, 1};
  float specular[4] = {0, 0, 0, 1};
  float position[4] = {0, 0, 1, 0};  // in eye coordinates
  float spot_direction[3] = {0, 0, -1};
  float spot_exponent = 0;
  float spot_cutoff = 180;
  float attenuation[3] = {1, 0, 0};  // constant, linear, quadratic
};

// A vertex given inside a primitive, before it is assembled.
struct PendingVertex {
  float clip[4];
  float front[4];
  float back[4];
};

struct State {
  // Column-major 4 x 4 matrices, as GL stores them.
  std::array<float, 16> modelview{};
  std::array<float, 16> projection{};
  GLenum matrix_mode = GL_MODELVIEW;

  float colour[4] = {1, 1, 1, 1};
  float normal[3] = {0, 0, 1};
  float texcoord[4] = {0, 0, 0, 1};

  bool lighting = false;
  bool normalize = false;
  bool two_side = false;
  bool local_viewer = false;
  float light_model_ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  std::array<Light, kLights> lights{};

  bool cull_face = false;
  GLenum cull_mode = GL_BACK;
  GLenum front_face = GL_CCW;
  GLenum polygon_front = GL_FILL;
  GLenum polygon_back = GL_FILL;
  float point_size = 1;

  // Switches the subset keeps without drawing differently: they are answered by glIsEnabled.
  bool texture_2d = false;
  bool auto_normal = false;
  bool colour_material = false;

  // Display lists: names handed out, and whether commands are being compiled (they are then not
  // executed; the subset keeps no list contents, and offers no call to replay one).
  GLuint next_list = 1;
  bool compiling = false;

  GLenum error = GL_NO_ERROR;

  // The primitive being given between Begin and End.
  bool in_primitive = false;
  GLenum mode = GL_POINTS;
  std::size_t primitive_count = 0;  // vertices given so far
  std::array<PendingVertex, 4> pending{};  // the last few, as the mode needs them
  PendingVertex first{};                   // a loop's or a fan's first vertex
  PendingVertex previous{};                // a strip's previous vertex

  // The batch of finished primitives.
  OutputKind batch_kind = OutputKind::Triangles;
  float batch_point_size = 1;
  std::size_t batch_count = 0;
  std::array<OutputVertex, kBatchVertices> batch{};

  OutputSink sink = nullptr;
  void* sink_context = nullptr;
};

// The one state, as a GL context has one; Reset brings it back to a new context's.
State& Current();
void Reset(OutputSink sink, void* sink_context);

// Hands the batch to the sink (callers do so before changing the raster state of the GL the
// sink draws with, before clearing, and before showing the frame).
void Flush();

void SetError(GLenum error);
GLenum TakeError();

// Switches: true when CAP belongs to the subset's own state (lighting, lights, normalising,
// texturing, colour material, smoothing); otherwise the caller passes it on.
bool SetCapability(GLenum cap, bool on);
bool IsCapability(GLenum cap, bool* on);

void MatrixMode(GLenum mode);
void LoadIdentity();
void MultiplyMatrix(const float* m);  // the current matrix times M
void Translate(float x, float y, float z);
void Rotate(float angle_degrees, float x, float y, float z);
void Ortho(double left, double right, double bottom, double top, double near_value,
           double far_value);
void GetMatrix(GLenum which, double* out);  // GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX

void Colour(float r, float g, float b, float a);
void Normal(float x, float y, float z);
void TexCoord(float s, float t);

void LightParameter(GLenum light, GLenum name, const float* values);
void LightModel(GLenum name, const float* values);

void CullFace(GLenum mode);
void FrontFace(GLenum mode);
void PolygonMode(GLenum face, GLenum mode);
void PointSize(float size);

void Begin(GLenum mode);
void Vertex(float x, float y, float z, float w);
void End();

GLuint GenLists(GLsizei range);
void NewList(GLuint list, GLenum mode);
void EndList();

// The standard utility library's views and un-projection.
void Ortho2D(double left, double right, double bottom, double top);
void Perspective(double fovy_degrees, double aspect, double z_near, double z_far);
bool UnProject(double window_x, double window_y, double window_z, const double model[16],
               const double projection[16], const GLint viewport[4], double* object_x,
               double* object_y, double* object_z);

}  // namespace fixed_gl
