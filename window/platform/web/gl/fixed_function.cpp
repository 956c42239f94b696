/*
 * Runs a subset of fixed-function OpenGL on the CPU and leaves only batches of points, lines and
 * triangles in clip coordinates for a sink to draw. Vertex transforms and lights a vertex with the
 * state of that moment, Assemble joins vertices into primitives, EmitTriangle culls and applies
 * the polygon mode, and Emit fills the batch that Flush hands over. All of it shares one State
 * object, so results depend on the order of calls: Reset installs the sink and the starting
 * matrices, and vertices count only between Begin and End. End leaves vertices in the batch, so a
 * caller must Flush before it relies on them being drawn.
 */
#include "window/platform/web/gl/fixed_function.h"

#include <algorithm>
#include <cmath>

namespace fixed_gl {
namespace {

// The default material: the subset offers no call to change it.
constexpr float kMaterialAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr float kMaterialDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr float kMaterialSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
// An exponent of 0 makes the pow in Lit give 1 for any angle, so the highlight then depends on the
// specular colours alone.
constexpr float kMaterialShininess = 0.0f;
constexpr double kPi = 3.14159265358979323846;

// The one context that every function here reads or changes. Nothing locks it.
State state;

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Any mode but GL_PROJECTION selects the modelview, which is sound because MatrixMode stores no
// other value than these two.
std::array<float, 16>& CurrentMatrix() {
  return state.matrix_mode == GL_PROJECTION ? state.projection : state.modelview;
}

// A = A * B, both column-major, in float.
void MultiplyInto(std::array<float, 16>& a, const float* b) {
  // The product is built apart from A, because each of its columns still needs all the old columns
  // of A.
  std::array<float, 16> product{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Element (row, column) lies at column * 4 + row, so a[k * 4 + row] walks along a row of A
      // while b[column * 4 + k] walks down a column of B.
      for (int k = 0; k < 4; ++k) sum += a[static_cast<std::size_t>(k * 4 + row)] * b[column * 4 + k];
      product[static_cast<std::size_t>(column * 4 + row)] = sum;
    }
  a = product;
}

// OUT must not be the same array as IN: every row reads all four inputs after earlier rows have
// been written.
void Transform(const std::array<float, 16>& m, const float in[4], float out[4]) {
  for (int row = 0; row < 4; ++row) {
    const auto r = static_cast<std::size_t>(row);
    out[row] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
  }
}

// The normal in eye coordinates: the inverse transpose of the modelview's upper 3 x 3 applied
// to it (the adjugate is enough, the length being set by normalising or left as GL leaves it up
// to a scale factor of the determinant, which is divided out here).
void EyeNormal(const float n[3], float out[3]) {
  const std::array<float, 16>& m = state.modelview;
  auto at = [&](int row, int column) { return static_cast<double>(m[static_cast<std::size_t>(column * 4 + row)]); };
  // These are the nine cofactors with their signs already worked in by the order of the products,
  // so no separate sign changes follow.
  const double c00 = at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
  const double c01 = at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2);
  const double c02 = at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0);
  const double c10 = at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2);
  const double c11 = at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0);
  const double c12 = at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1);
  const double c20 = at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1);
  const double c21 = at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2);
  const double c22 = at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0);
  const double determinant = at(0, 0) * c00 + at(0, 1) * c01 + at(0, 2) * c02;
  // A singular matrix gives scale 0 and so a zero normal, instead of a division by zero. For a
  // uniform scale by 2 each diagonal cofactor is 4 and the determinant 8, so a unit normal comes
  // out with length 0.5; GL_NORMALIZE brings it back to 1.
  const double scale = determinant != 0.0 ? 1.0 / determinant : 0.0;
  // (M^-1)^T = cofactor matrix / det: row i of the result is cofactor row i.
  const double x = (c00 * n[0] + c01 * n[1] + c02 * n[2]) * scale;
  const double y = (c10 * n[0] + c11 * n[1] + c12 * n[2]) * scale;
  const double z = (c20 * n[0] + c21 * n[1] + c22 * n[2]) * scale;
  double length = 1.0;
  if (state.normalize) {
    length = std::sqrt(x * x + y * y + z * z);
    // A zero normal stays zero instead of turning into NaN.
    if (length == 0.0) length = 1.0;
  }
  out[0] = static_cast<float>(x / length);
  out[1] = static_cast<float>(y / length);
  out[2] = static_cast<float>(z / length);
}

double Dot3(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A zero vector is left as it is, so callers must bear a result that is not of unit length.
void Normalise3(double v[3]) {
  const double length = std::sqrt(Dot3(v, v));
  if (length == 0.0) return;
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
}

// The colour lighting gives a vertex at EYE with normal N (in eye coordinates).
void Lit(const float eye[4], const float n[3], float out[4]) {
  double colour[3];
  // The light model's ambient is added once, outside the loop, so neither attenuation nor a spot
  // cone weakens it.
  for (int i = 0; i < 3; ++i) colour[i] = kMaterialAmbient[i] * static_cast<double>(state.light_model_ambient[i]);
  const double normal[3] = {n[0], n[1], n[2]};
  // A w of 0 is taken as 1 to keep the division defined.
  const double w = eye[3] != 0.0f ? eye[3] : 1.0f;
  const double vertex[3] = {eye[0] / w, eye[1] / w, eye[2] / w};
  for (const Light& light : state.lights) {
    if (!light.enabled) continue;
    double to_light[3];
    double attenuation = 1.0;
    // A position with w 0 is a direction to a light infinitely far away: it is the same for every
    // vertex and keeps attenuation at 1. Any other w makes a point light.
    if (light.position[3] != 0.0f) {
      for (int i = 0; i < 3; ++i)
        to_light[i] = light.position[i] / static_cast<double>(light.position[3]) - vertex[i];
      // The distance has to be taken before Normalise3 below reduces the vector to unit length.
      const double distance = std::sqrt(Dot3(to_light, to_light));
      attenuation = 1.0 / (light.attenuation[0] + light.attenuation[1] * distance +
                           light.attenuation[2] * distance * distance);
    } else {
      for (int i = 0; i < 3; ++i) to_light[i] = light.position[i];
    }
    Normalise3(to_light);
    double spot = 1.0;
    // A cutoff of 180 means the light shines all round, so the cone test is skipped.
    if (light.spot_cutoff != 180.0f) {
      double direction[3] = {light.spot_direction[0], light.spot_direction[1],
                             light.spot_direction[2]};
      Normalise3(direction);
      const double from_light[3] = {-to_light[0], -to_light[1], -to_light[2]};
      const double cosine = Dot3(from_light, direction);
      // Outside the cone the light gives nothing. With a cutoff of 60 degrees the limit is 0.5: a
      // cosine of 0.4 gives 0, while 0.8 with exponent 2 gives 0.64.
      spot = cosine < std::cos(light.spot_cutoff * kPi / 180.0)
                 ? 0.0
                 : std::pow(std::max(cosine, 0.0), light.spot_exponent);
    }
    const double diffuse = std::max(Dot3(normal, to_light), 0.0);
    double specular = 0.0;
    // A surface turned away from the light gets no highlight, even where the half vector would
    // give one.
    if (diffuse > 0.0) {
      // Without a local viewer the eye is taken to lie in direction (0, 0, 1) from every vertex,
      // so the half vector is the light direction plus that.
      double half[3] = {to_light[0], to_light[1], to_light[2] + 1.0};
      if (state.local_viewer) {
        double to_eye[3] = {-vertex[0], -vertex[1], -vertex[2]};
        Normalise3(to_eye);
        for (int i = 0; i < 3; ++i) half[i] = to_light[i] + to_eye[i];
      }
      Normalise3(half);
      specular = std::pow(std::max(Dot3(normal, half), 0.0), kMaterialShininess);
    }
    // Attenuation and spot scale the light's ambient part too. A white light straight above the
    // surface, unattenuated, adds 0.8 of diffuse to each channel.
    for (int i = 0; i < 3; ++i)
      colour[i] += attenuation * spot *
                   (kMaterialAmbient[i] * static_cast<double>(light.ambient[i]) +
                    diffuse * kMaterialDiffuse[i] * light.diffuse[i] +
                    specular * kMaterialSpecular[i] * light.specular[i]);
  }
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(std::clamp(colour[i], 0.0, 1.0));
  // Alpha comes from the diffuse material alone; lights do not add to it.
  out[3] = kMaterialDiffuse[3];
}

// Clamping comes first so that a colour out of range saturates rather than wraps: 1.2 gives 255,
// and 0.8 gives 204.
std::uint8_t Byte(float c) {
  return static_cast<std::uint8_t>(std::lrint(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

void Emit(OutputKind kind, const PendingVertex& v, bool front) {
  // A batch has one kind and, for points, one size. The flush must come before the new kind and
  // size are stored, because Flush passes the stored ones to the sink for the old vertices.
  if (state.batch_count > 0 &&
      (state.batch_kind != kind ||
       (kind == OutputKind::Points && state.batch_point_size != state.point_size)))
    Flush();
  state.batch_kind = kind;
  state.batch_point_size = state.point_size;
  // There is no bounds check here: the caller must have called Reserve for the whole primitive.
  OutputVertex& out = state.batch[state.batch_count++];
  for (int i = 0; i < 4; ++i) out.clip[i] = v.clip[i];
  const float* colour = front ? v.front : v.back;
  for (int i = 0; i < 4; ++i) out.rgba[i] = Byte(colour[i]);
}

// Room for COUNT more vertices in one batch, so that a primitive is never split.
void Reserve(std::size_t count) {
  // Flushing early keeps a primitive whole: with two slots left, a triangle starts a new batch.
  // COUNT must not exceed kBatchVertices, since an empty batch has no more room than that.
  if (state.batch_count + count > kBatchVertices) Flush();
}

void EmitPoint(const PendingVertex& a) {
  Reserve(1);
  Emit(OutputKind::Points, a, true);
}

void EmitLine(const PendingVertex& a, const PendingVertex& b, bool front = true) {
  Reserve(2);
  Emit(OutputKind::Lines, a, front);
  Emit(OutputKind::Lines, b, front);
}

// Twice the signed area in normalised device coordinates: positive when counter-clockwise.
double SignedArea(const PendingVertex& a, const PendingVertex& b, const PendingVertex& c) {
  // Clip coordinates are divided by w here only to find the winding; the batch keeps them
  // undivided. The corners (0,0), (1,0), (0,1) give 1 * 1 - 0 * 0 = 1, which is counter-clockwise.
  auto x = [](const PendingVertex& v) { return static_cast<double>(v.clip[0]) / v.clip[3]; };
  auto y = [](const PendingVertex& v) { return static_cast<double>(v.clip[1]) / v.clip[3]; };
  return (x(b) - x(a)) * (y(c) - y(a)) - (x(c) - x(a)) * (y(b) - y(a));
}

// A triangle of a polygon; EDGES says which of ab, bc, ca are the polygon's own edges (drawn in
// line mode), as GL's edge flags do for the triangles a quad or polygon is made of.
void EmitTriangle(const PendingVertex& a, const PendingVertex& b, const PendingVertex& c,
                  unsigned edges) {
  const double area = SignedArea(a, b, c);
  // An area of exactly 0 counts as clockwise, so a degenerate triangle is a back face under GL_CCW
  // and a front face under GL_CW.
  const bool front = (area > 0.0) == (state.front_face == GL_CCW);
  if (state.cull_face) {
    if (state.cull_mode == GL_FRONT_AND_BACK) return;
    if (state.cull_mode == GL_BACK && !front) return;
    if (state.cull_mode == GL_FRONT && front) return;
  }
  // Back faces use their own colour only with two-sided lighting, yet their polygon mode is always
  // that of the back.
  const bool use_front = front || !state.two_side;
  const GLenum mode = front ? state.polygon_front : state.polygon_back;
  if (mode == GL_FILL) {
    Reserve(3);
    Emit(OutputKind::Triangles, a, use_front);
    Emit(OutputKind::Triangles, b, use_front);
    Emit(OutputKind::Triangles, c, use_front);
    return;
  }
  const PendingVertex* corners[3] = {&a, &b, &c};
  for (unsigned i = 0; i < 3; ++i) {
    // Bit i stands for the edge that starts at corner i. In point mode the same bit draws that
    // corner, so the two triangles of a quad give each of its four corners once.
    if ((edges & (1u << i)) == 0) continue;
    if (mode == GL_LINE)
      EmitLine(*corners[i], *corners[(i + 1) % 3], use_front);
    else {
      Reserve(1);
      Emit(OutputKind::Points, *corners[i], use_front);
    }
  }
}

constexpr unsigned kEdgeAB = 1, kEdgeBC = 2, kEdgeCA = 4;

// Takes vertex V of the primitive being given, emitting whatever it completes.
void Assemble(const PendingVertex& v) {
  // n is the index of this vertex within the primitive, counted from 0. Vertices that complete
  // nothing are never emitted: five vertices in GL_TRIANGLES give one triangle, and the next Begin
  // restarts the count.
  const std::size_t n = state.primitive_count++;
  std::array<PendingVertex, 4>& p = state.pending;
  switch (state.mode) {
    case GL_POINTS:
      EmitPoint(v);
      break;
    case GL_LINES:
      if (n % 2 == 0)
        p[0] = v;
      else
        EmitLine(p[0], v);
      break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      // The first vertex is kept for End, which closes a loop with it; a strip makes no use of it.
      if (n == 0)
        state.first = v;
      else
        EmitLine(state.previous, v);
      state.previous = v;
      break;
    case GL_TRIANGLES:
      p[n % 3] = v;
      if (n % 3 == 2) EmitTriangle(p[0], p[1], p[2], kEdgeAB | kEdgeBC | kEdgeCA);
      break;
    case GL_TRIANGLE_STRIP:
      // p[0] and p[1] are the two vertices before v. Vertices 0 to 3 give the triangles (0, 1, 2)
      // and (2, 1, 3), which wind the same way.
      if (n >= 2) {
        // Every other triangle is taken in reverse, so all keep the strip's winding.
        if (n % 2 == 0)
          EmitTriangle(p[0], p[1], v, kEdgeAB | kEdgeBC | kEdgeCA);
        else
          EmitTriangle(p[1], p[0], v, kEdgeAB | kEdgeBC | kEdgeCA);
      }
      p[0] = p[1];
      p[1] = v;
      break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON: {
      // A polygon is its fan; only its outline is drawn in line mode.
      const bool polygon = state.mode == GL_POLYGON;
      if (n == 0) {
        state.first = v;
      } else if (n >= 2) {
        unsigned edges = kEdgeAB | kEdgeBC | kEdgeCA;
        if (polygon) edges = kEdgeBC | (n == 2 ? kEdgeAB : 0u);
        EmitTriangle(state.first, state.previous, v, edges);
      }
      // This runs for the first vertex as well, so the third one finds the second in previous and
      // the fan's centre in first.
      state.previous = v;
      break;
    }
    case GL_QUADS:
      p[n % 4] = v;
      if (n % 4 == 3) {
        // The quad is cut along the diagonal from corner 1 to corner 3. Neither edge mask includes
        // that diagonal, so line mode shows just the four sides.
        EmitTriangle(p[0], p[1], p[3], kEdgeAB | kEdgeCA);
        EmitTriangle(p[1], p[2], p[3], kEdgeAB | kEdgeBC);
      }
      break;
    case GL_QUAD_STRIP:
      p[n % 4] = v;
      // From the fourth vertex on, every second one completes a quad. At n = 5 the slots taken are
      // 2, 3, 1 and 0, holding vertices 2, 3, 5 and 4: the ring of four still has the last pair of
      // the previous quad.
      if (n >= 3 && n % 2 == 1) {
        // Vertices 2k, 2k+1, 2k+3, 2k+2 make the quad.
        const PendingVertex& a = p[(n - 3) % 4];
        const PendingVertex& b = p[(n - 2) % 4];
        const PendingVertex& c = p[n % 4];
        const PendingVertex& d = p[(n - 1) % 4];
        EmitTriangle(a, b, d, kEdgeAB | kEdgeCA);
        EmitTriangle(b, c, d, kEdgeAB | kEdgeBC);
      }
      break;
    default:
      break;
  }
}

// This must accept the same modes as the switch in Assemble; a mode accepted here alone would draw
// nothing and raise no error.
bool ValidMode(GLenum mode) {
  switch (mode) {
    case GL_POINTS:
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
    case GL_QUADS:
    case GL_QUAD_STRIP:
    case GL_POLYGON:
      return true;
    default:
      return false;
  }
}

// Gives null for anything outside the kLights lights, which lets SetCapability and IsCapability
// try it first and then go on to the other capabilities.
Light* LightOf(GLenum light) {
  if (light < GL_LIGHT0 || light >= GL_LIGHT0 + kLights) return nullptr;
  return &state.lights[static_cast<std::size_t>(light - GL_LIGHT0)];
}

// Commands other than vertex attributes are errors between Begin and End.
bool OutsidePrimitive() {
  if (!state.in_primitive) return true;
  SetError(GL_INVALID_OPERATION);
  return false;
}

}  // namespace

// A reference to the live state, not a copy, so changes made through it act on the next call.
State& Current() {
  return state;
}

void Reset(OutputSink sink, void* sink_context) {
  // Rebuilding the object in place brings back all member defaults. Vertices still in the batch
  // are dropped without reaching the old sink, so Flush first if they matter.
  state.~State();
  new (&state) State();
  state.modelview = kIdentity;
  state.projection = kIdentity;
  // Light 0 is white, the others black, as in a new context.
  for (int i = 0; i < 3; ++i) {
    state.lights[0].diffuse[i] = 1.0f;
    state.lights[0].specular[i] = 1.0f;
  }
  state.sink = sink;
  state.sink_context = sink_context;
}

// The sink gets a pointer into the batch itself, which later vertices overwrite, so it must use or
// copy the data before it returns. Without a sink the batch is simply discarded.
void Flush() {
  if (state.batch_count == 0) return;
  if (state.sink != nullptr)
    state.sink(state.batch_kind, state.batch.data(), state.batch_count, state.batch_point_size,
               state.sink_context);
  state.batch_count = 0;
}

void SetError(GLenum error) {
  // The first error stays until TakeError collects it; later ones are lost, as with glGetError.
  if (state.error == GL_NO_ERROR) state.error = error;
}

GLenum TakeError() {
  const GLenum error = state.error;
  state.error = GL_NO_ERROR;
  return error;
}

// Returns false for an unknown capability and records no error itself.
bool SetCapability(GLenum cap, bool on) {
  if (Light* light = LightOf(cap)) {
    light->enabled = on;
    return true;
  }
  switch (cap) {
    case GL_LIGHTING:
      state.lighting = on;
      return true;
    case GL_NORMALIZE:
      state.normalize = on;
      return true;
    case GL_TEXTURE_2D:
      state.texture_2d = on;
      return true;
    case GL_AUTO_NORMAL:
      state.auto_normal = on;
      return true;
    case GL_COLOR_MATERIAL:
      state.colour_material = on;
      return true;
    case GL_CULL_FACE:
      if (state.cull_face != on) Flush();
      state.cull_face = on;
      return true;
    // Smoothing asks for antialiasing the subset does not do (nor does a desktop GL without
    // multisampling for polygons); it is remembered and has no effect.
    case GL_POINT_SMOOTH:
    case GL_LINE_SMOOTH:
    case GL_POLYGON_SMOOTH:
      return true;
    default:
      return false;
  }
}

// When it returns false, *on has not been written.
bool IsCapability(GLenum cap, bool* on) {
  if (const Light* light = LightOf(cap)) {
    *on = light->enabled;
    return true;
  }
  switch (cap) {
    case GL_LIGHTING:
      *on = state.lighting;
      return true;
    case GL_NORMALIZE:
      *on = state.normalize;
      return true;
    case GL_TEXTURE_2D:
      *on = state.texture_2d;
      return true;
    case GL_AUTO_NORMAL:
      *on = state.auto_normal;
      return true;
    case GL_COLOR_MATERIAL:
      *on = state.colour_material;
      return true;
    case GL_CULL_FACE:
      *on = state.cull_face;
      return true;
    default:
      return false;
  }
}

void MatrixMode(GLenum mode) {
  if (!OutsidePrimitive()) return;
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION) {
    SetError(GL_INVALID_ENUM);
    return;
  }
  state.matrix_mode = mode;
}

void LoadIdentity() {
  if (!OutsidePrimitive()) return;
  CurrentMatrix() = kIdentity;
}

// M is 16 floats, column-major. It is multiplied on the right, so the transformation given last is
// the first to act on a vertex.
void MultiplyMatrix(const float* m) {
  if (!OutsidePrimitive()) return;
  MultiplyInto(CurrentMatrix(), m);
}

void Translate(float x, float y, float z) {
  if (!OutsidePrimitive()) return;
  // Multiplying by a translation changes only the last column, so it is updated in place. From the
  // identity, a move by (2, 3, 4) leaves 2, 3, 4 and 1 there.
  std::array<float, 16>& m = CurrentMatrix();
  for (std::size_t row = 0; row < 4; ++row)
    m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

void Rotate(float angle_degrees, float x, float y, float z) {
  if (!OutsidePrimitive()) return;
  const float radians = angle_degrees * static_cast<float>(kPi / 180.0);
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  const float length = std::sqrt(x * x + y * y + z * z);
  // An axis of no length has no direction; the matrix stays as it is and no error is set.
  if (length == 0.0f) return;
  x /= length;
  y /= length;
  z /= length;
  const float one_c = 1.0f - c;
  // Written column by column. For 90 degrees about z, s is 1 and c about 0, so the first column is
  // (0, 1, 0): the x axis turns onto the y axis.
  const float r[16] = {x * x * one_c + c,     y * x * one_c + z * s, x * z * one_c - y * s, 0,
                       x * y * one_c - z * s, y * y * one_c + c,     y * z * one_c + x * s, 0,
                       x * z * one_c + y * s, y * z * one_c - x * s, z * z * one_c + c,     0,
                       0,                     0,                     0,                     1};
  MultiplyInto(CurrentMatrix(), r);
}

void Ortho(double left, double right, double bottom, double top, double near_value,
           double far_value) {
  if (!OutsidePrimitive()) return;
  const auto l = static_cast<float>(left), r = static_cast<float>(right);
  const auto b = static_cast<float>(bottom), t = static_cast<float>(top);
  const auto n = static_cast<float>(near_value), f = static_cast<float>(far_value);
  // The test follows the rounding to float on purpose of the divisions below: two doubles that
  // differ but round to the same float would still divide by zero. With left 0 and right 800 the
  // scale is 0.0025 and the offset -1, taking 0 to -1 and 800 to 1.
  if (l == r || b == t || n == f) {
    SetError(GL_INVALID_VALUE);
    return;
  }
  const float m[16] = {2.0f / (r - l),      0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0,
                       -2.0f / (f - n),     0, -(r + l) / (r - l), -(t + b) / (t - b),
                       -(f + n) / (f - n), 1};
  MultiplyInto(CurrentMatrix(), m);
}

// Writes 16 doubles in column-major order, the layout UnProject takes. On an error OUT is
// untouched.
void GetMatrix(GLenum which, double* out) {
  const std::array<float, 16>* m = nullptr;
  if (which == GL_MODELVIEW_MATRIX) m = &state.modelview;
  if (which == GL_PROJECTION_MATRIX) m = &state.projection;
  if (m == nullptr) {
    SetError(GL_INVALID_ENUM);
    return;
  }
  for (std::size_t i = 0; i < 16; ++i) out[i] = (*m)[i];
}

// Allowed inside a primitive, where each vertex takes the colour current at its own call. Values
// are stored unclamped; Byte limits them on output.
void Colour(float r, float g, float b, float a) {
  state.colour[0] = r;
  state.colour[1] = g;
  state.colour[2] = b;
  state.colour[3] = a;
}

// Kept in object coordinates; Vertex transforms it with the modelview in force at that time.
void Normal(float x, float y, float z) {
  state.normal[0] = x;
  state.normal[1] = y;
  state.normal[2] = z;
}

void TexCoord(float s, float t) {
  state.texcoord[0] = s;
  state.texcoord[1] = t;
  state.texcoord[2] = 0;
  state.texcoord[3] = 1;
}

// VALUES must hold four floats for the colours and the position, three for the spot direction and
// one for the rest. Vertices already given keep their colours, because lighting is worked out in
// Vertex.
void LightParameter(GLenum which, GLenum name, const float* values) {
  if (!OutsidePrimitive()) return;
  Light* light = LightOf(which);
  if (light == nullptr) {
    SetError(GL_INVALID_ENUM);
    return;
  }
  switch (name) {
    case GL_AMBIENT:
      std::copy(values, values + 4, light->ambient);
      break;
    case GL_DIFFUSE:
      std::copy(values, values + 4, light->diffuse);
      break;
    case GL_SPECULAR:
      std::copy(values, values + 4, light->specular);
      break;
    case GL_POSITION:
      // Kept in eye coordinates: the modelview of this moment places it.
      Transform(state.modelview, values, light->position);
      break;
    case GL_SPOT_DIRECTION: {
      // With w 0 the translation of the modelview does not act, so only its upper 3 x 3 turns the
      // direction.
      const float direction[4] = {values[0], values[1], values[2], 0.0f};
      float eye[4];
      Transform(state.modelview, direction, eye);
      std::copy(eye, eye + 3, light->spot_direction);
      break;
    }
    case GL_SPOT_EXPONENT:
      light->spot_exponent = values[0];
      break;
    case GL_SPOT_CUTOFF:
      light->spot_cutoff = values[0];
      break;
    case GL_CONSTANT_ATTENUATION:
      light->attenuation[0] = values[0];
      break;
    case GL_LINEAR_ATTENUATION:
      light->attenuation[1] = values[0];
      break;
    case GL_QUADRATIC_ATTENUATION:
      light->attenuation[2] = values[0];
      break;
    default:
      SetError(GL_INVALID_ENUM);
      break;
  }
}

void LightModel(GLenum name, const float* values) {
  if (!OutsidePrimitive()) return;
  switch (name) {
    case GL_LIGHT_MODEL_AMBIENT:
      std::copy(values, values + 4, state.light_model_ambient);
      break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
      state.local_viewer = values[0] != 0.0f;
      break;
    case GL_LIGHT_MODEL_TWO_SIDE:
      state.two_side = values[0] != 0.0f;
      break;
    default:
      SetError(GL_INVALID_ENUM);
      break;
  }
}

// Culling is decided as each triangle is emitted, so a new mode affects later triangles and leaves
// those in the batch alone.
void CullFace(GLenum mode) {
  if (!OutsidePrimitive()) return;
  if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK) {
    SetError(GL_INVALID_ENUM);
    return;
  }
  state.cull_mode = mode;
}

void FrontFace(GLenum mode) {
  if (!OutsidePrimitive()) return;
  if (mode != GL_CW && mode != GL_CCW) {
    SetError(GL_INVALID_ENUM);
    return;
  }
  state.front_face = mode;
}

void PolygonMode(GLenum face, GLenum mode) {
  if (!OutsidePrimitive()) return;
  const bool face_ok = face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK;
  const bool mode_ok = mode == GL_POINT || mode == GL_LINE || mode == GL_FILL;
  if (!face_ok || !mode_ok) {
    SetError(GL_INVALID_ENUM);
    return;
  }
  // GL_FRONT_AND_BACK passes both tests and so sets both sides.
  if (face != GL_BACK) state.polygon_front = mode;
  if (face != GL_FRONT) state.polygon_back = mode;
}

void PointSize(float size) {
  if (!OutsidePrimitive()) return;
  // A refused size leaves the old one in force. No flush is needed for a new size, since Emit
  // starts another batch when it meets a point of a different size.
  if (size <= 0.0f) {
    SetError(GL_INVALID_VALUE);
    return;
  }
  state.point_size = size;
}

void Begin(GLenum mode) {
  if (!OutsidePrimitive()) return;
  if (!ValidMode(mode)) {
    SetError(GL_INVALID_ENUM);
    return;
  }
  state.in_primitive = true;
  state.mode = mode;
  // Restarting the count also drops what an unfinished primitive left in pending, as Assemble
  // writes those slots again before it reads them.
  state.primitive_count = 0;
}

void Vertex(float x, float y, float z, float w) {
  // Outside a primitive a vertex does nothing; while a list is compiled nothing is drawn.
  if (!state.in_primitive || state.compiling) return;
  const float object[4] = {x, y, z, w};
  float eye[4];
  // Lighting needs eye coordinates, so the two matrices are applied one after the other rather
  // than as one product.
  Transform(state.modelview, object, eye);
  PendingVertex v{};
  Transform(state.projection, eye, v.clip);
  if (state.lighting) {
    float n[3];
    EyeNormal(state.normal, n);
    Lit(eye, n, v.front);
    // The back is lit with the normal reversed. Which of the two colours is used is known only
    // once EmitTriangle has the winding.
    const float back_normal[3] = {-n[0], -n[1], -n[2]};
    if (state.two_side)
      Lit(eye, back_normal, v.back);
    else
      std::copy(v.front, v.front + 4, v.back);
  } else {
    std::copy(state.colour, state.colour + 4, v.front);
    std::copy(state.colour, state.colour + 4, v.back);
  }
  Assemble(v);
}

void End() {
  if (!state.in_primitive) {
    SetError(GL_INVALID_OPERATION);
    return;
  }
  // Closes the loop from the last vertex to the first. A single vertex draws nothing; with two,
  // the closing line runs back over the first one.
  if (state.mode == GL_LINE_LOOP && state.primitive_count >= 2 && !state.compiling)
    EmitLine(state.previous, state.first);
  state.in_primitive = false;
}

GLuint GenLists(GLsizei range) {
  if (!OutsidePrimitive()) return 0;
  if (range < 0) {
    SetError(GL_INVALID_VALUE);
    return 0;
  }
  if (range == 0) return 0;
  // Names come as one consecutive block: with next_list at 5, a range of 3 returns 5 and leaves 8.
  // The result 0 stands for no list.
  const GLuint first = state.next_list;
  state.next_list += static_cast<GLuint>(range);
  return first;
}

void NewList(GLuint list, GLenum mode) {
  if (!OutsidePrimitive()) return;
  if (list == 0) {
    SetError(GL_INVALID_VALUE);
    return;
  }
  if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) {
    SetError(GL_INVALID_ENUM);
    return;
  }
  if (state.compiling) {
    SetError(GL_INVALID_OPERATION);
    return;
  }
  // Compiling and executing draws as usual; compiling alone draws nothing.
  state.compiling = mode == GL_COMPILE;
}

void EndList() {
  if (!OutsidePrimitive()) return;
  state.compiling = false;
}

// With a depth range of -1 to 1, a vertex at z = 0 lands in the middle of the depth range.
void Ortho2D(double left, double right, double bottom, double top) {
  Ortho(left, right, bottom, top, -1.0, 1.0);
}

void Perspective(double fovy_degrees, double aspect, double z_near, double z_far) {
  const double half_angle = fovy_degrees / 2.0 * kPi / 180.0;
  const double depth = z_far - z_near;
  const double sine = std::sin(half_angle);
  // A view of no depth, no angle or no width is not made: the matrix stays as it is.
  if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return;
  // For 90 degrees and aspect 2 the cotangent is 1, giving scales of 0.5 in x and 1 in y. With
  // near 1 and far 3, m[10] is -2 and m[14] is -3, so eye z -1 ends at depth -1 and -3 at 1 after
  // division by w, which m[11] makes equal to -z.
  const double cotangent = std::cos(half_angle) / sine;
  double m[16] = {};
  m[0] = cotangent / aspect;
  m[5] = cotangent;
  m[10] = -(z_far + z_near) / depth;
  m[11] = -1.0;
  m[14] = -2.0 * z_near * z_far / depth;
  float f[16];
  for (int i = 0; i < 16; ++i) f[i] = static_cast<float>(m[i]);
  // The check for an open primitive is made in MultiplyMatrix.
  MultiplyMatrix(f);
}

namespace {
// out = a * b, column-major doubles.
void Multiply4(const double a[16], const double b[16], double out[16]) {
  // OUT must be separate from A and B, which are read throughout.
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      out[column * 4 + row] = sum;
    }
}

// Inverts M by Gauss-Jordan elimination with partial pivoting; false when it is singular.
bool Invert4(const double m[16], double out[16]) {
  // The left half starts as M, turned to row-major, and the right half as the identity. The row
  // operations that make the left half the identity turn the right half into the inverse.
  double work[4][8];
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      work[row][column] = m[column * 4 + row];
      work[row][column + 4] = row == column ? 1.0 : 0.0;
    }
  for (int column = 0; column < 4; ++column) {
    // Taking the largest entry left in the column gets past a zero on the diagonal and limits
    // rounding error. Only a pivot of exactly 0 counts as singular.
    int pivot = column;
    for (int row = column + 1; row < 4; ++row)
      if (std::fabs(work[row][column]) > std::fabs(work[pivot][column])) pivot = row;
    if (work[pivot][column] == 0.0) return false;
    if (pivot != column)
      for (int k = 0; k < 8; ++k) std::swap(work[pivot][k], work[column][k]);
    // Copied first, because the loop overwrites this very element; factor below is copied for the
    // same reason.
    const double scale = work[column][column];
    for (int k = 0; k < 8; ++k) work[column][k] /= scale;
    for (int row = 0; row < 4; ++row) {
      if (row == column) continue;
      const double factor = work[row][column];
      if (factor == 0.0) continue;
      for (int k = 0; k < 8; ++k) work[row][k] -= factor * work[column][k];
    }
  }
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) out[column * 4 + row] = work[row][column + 4];
  return true;
}
}  // namespace

bool UnProject(double window_x, double window_y, double window_z, const double model[16],
               const double projection[16], const GLint viewport[4], double* object_x,
               double* object_y, double* object_z) {
  double combined[16];
  // The product takes object to clip coordinates, so its inverse leads back. Each failing return
  // comes before the outputs are written.
  Multiply4(projection, model, combined);
  double inverse[16];
  if (!Invert4(combined, inverse)) return false;
  if (viewport[2] == 0 || viewport[3] == 0) return false;
  // Window coordinates back to normalised device coordinates.
  const double in[4] = {(window_x - viewport[0]) / viewport[2] * 2.0 - 1.0,
                        (window_y - viewport[1]) / viewport[3] * 2.0 - 1.0,
                        window_z * 2.0 - 1.0, 1.0};
  double out[4];
  for (int row = 0; row < 4; ++row)
    out[row] = inverse[row] * in[0] + inverse[4 + row] * in[1] + inverse[8 + row] * in[2] +
               inverse[12 + row] * in[3];
  // The inverse of a perspective gives a w other than 1, and dividing by it yields the object
  // position; with w 0 there is no finite point to return.
  if (out[3] == 0.0) return false;
  *object_x = out[0] / out[3];
  *object_y = out[1] / out[3];
  *object_z = out[2] / out[3];
  return true;
}

}  // namespace fixed_gl
