/*
 * Turns a scene into one block of little-endian bytes and back: header, description, counters,
 * world state, bodies, checksum. The length follows from the description alone, so FileLength
 * sizes the buffer when writing and confirms the length when reading; Writer and the reading
 * methods of Reader check no bounds and depend on it. Fields are read in the order they are
 * written, so both sides and the size constants have to change together. Loading checks the bytes,
 * rebuilds the scene with BuildScene, lays the stored values over it, and replaces the caller's
 * scene only at the end.
 */
#include "scene/scene_state_file.h"

#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "support/output_file.h"

namespace {

// "\x89G2D\r\n\x1a\n": a high byte, then line ends of both kinds and an end-of-file mark, so that
// a transfer that rewrites text shows at once.
constexpr unsigned char MAGIC[8] = {0x89, 'G', '2', 'D', '\r', '\n', 0x1A, '\n'};

// The parts of the file, in bytes (docs/state-files.md).
constexpr std::size_t HEADER_BYTES = 8 + 4 + 8;         // magic, version, length
// The fixed parts add up to 157 bytes: header 20, world 33, scene 33, world state 67 and checksum
// 4. Each sum follows its writing code term by term; a field added there without its bytes here
// would make Writer run past its buffer.
constexpr std::size_t WORLD_BYTES = 6 * 4 + 4 + 1 + 4;  // world, body count
constexpr std::size_t BODY_DESCRIPTION_BYTES = 5 * 4 + 4 + 3 * 4 + 1;
constexpr std::size_t SCENE_BYTES = 8 + 8 + 1 + 8 + 8;  // frame, dragged, grab, blow-up
constexpr std::size_t WORLD_STATE_BYTES = 3 * 12 + 4 + 1 + 1 + 12 + 1 + 12;
constexpr std::size_t BODY_STATE_BYTES = 4 + 4 + 12 + 4 + 1;
// A body of n ring points has NUMPOINTS = n + 1 springs and pushes received, and n + 2 points:
// the extra spring's far end, which nothing moves, takes its force.
constexpr std::size_t POINT_BYTES = 3 * 12;
constexpr std::size_t SPRING_BYTES = (4 + 4 + 4 + 12) + 12;  // a spring, and a push received
constexpr std::size_t CHECKSUM_BYTES = 4;

// The largest file a scene within the limits makes: every body of the most points.
constexpr std::uint64_t BodyBytes(std::int32_t ring_points) {
  // A ring of 10 takes 37 + 25 bytes for the body itself, 12 * 36 for its points and 11 * 36 for
  // its springs and pushes: 890 in all.
  return BODY_DESCRIPTION_BYTES + BODY_STATE_BYTES +
         static_cast<std::uint64_t>(ring_points + 2) * POINT_BYTES +
         static_cast<std::uint64_t>(ring_points + 1) * SPRING_BYTES;
}

// LoadSceneState stops reading once a file is longer than this. The cast makes the product a
// 64-bit one.
constexpr std::uint64_t LARGEST_FILE =
    HEADER_BYTES + WORLD_BYTES + SCENE_BYTES + WORLD_STATE_BYTES + CHECKSUM_BYTES +
    static_cast<std::uint64_t>(SCENE_MAX_BODIES) * BodyBytes(GELVA2D_MAX_RING_POINTS);

// Needs nothing but the description, so the reader can work it out before any body is built. One
// body with a ring of 10 gives 157 + 890 = 1047 bytes.
std::uint64_t FileLength(const SceneDescription& description) {
  std::uint64_t length =
      HEADER_BYTES + WORLD_BYTES + SCENE_BYTES + WORLD_STATE_BYTES + CHECKSUM_BYTES;
  for (const SceneBody& body : description.bodies) length += BodyBytes(body.points);
  return length;
}

std::uint32_t Checksum(const unsigned char* bytes, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt: a large file goes in pieces.
  while (size > 0) {
    // A piece is at most 2^30 bytes, which a 32-bit uInt holds. Passing crc back in carries the
    // checksum on, so the pieces give the same result as one pass over the whole.
    const uInt piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = crc32(crc, bytes, piece);
    bytes += piece;
    size -= piece;
  }
  return static_cast<std::uint32_t>(crc);
}

// Little-endian numbers into a buffer sized beforehand.
class Writer {
 public:
  // OUT must have room for everything that will be written: the methods only move the pointer on
  // and do not know where the buffer ends.
  explicit Writer(unsigned char* out) : out_(out) {}
  void Bytes(const void* bytes, std::size_t size) {
    std::memcpy(out_, bytes, size);
    out_ += size;
  }
  void U8(std::uint8_t v) { *out_++ = v; }
  void U32(std::uint32_t v) {
    // Shifting puts the low byte first whatever the host's byte order: 0x01020304 is stored as 04
    // 03 02 01.
    for (int i = 0; i < 4; ++i) *out_++ = static_cast<unsigned char>(v >> (8 * i));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) *out_++ = static_cast<unsigned char>(v >> (8 * i));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void F32(float v) {
    std::uint32_t bits;
    // The bits are copied, not converted to text or rounded, so a value comes back exactly,
    // negative zero included.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void Vector(const TGLVECTOR& v) {
    F32(v.X);
    F32(v.Y);
    F32(v.Z);
  }
  void Bool(bool v) { U8(v ? 1 : 0); }
  unsigned char* at() const { return out_; }

 private:
  unsigned char* out_;
};

// Reads what the length check has shown to be there; Bool notes a byte that is neither 0 nor 1.
class Reader {
 public:
  // Only Has looks at the end. The reading methods do not stop there, so the caller must have
  // shown beforehand that the bytes exist.
  Reader(const unsigned char* bytes, std::size_t size) : at_(bytes), end_(bytes + size) {}
  bool Has(std::size_t size) const { return static_cast<std::size_t>(end_ - at_) >= size; }
  std::uint8_t U8() { return *at_++; }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(*at_++) << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(*at_++) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  float F32() {
    const std::uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  TGLVECTOR Vector() {
    TGLVECTOR v;
    v.X = F32();
    v.Y = F32();
    v.Z = F32();
    return v;
  }
  // A flag: 0 or 1; anything else makes the file refused (a bool may hold no other value).
  bool Bool(const char* what) {
    const std::uint8_t v = U8();
    // Reading goes on after a bad flag, with false in its place. The first label is kept, whatever
    // follows, and the caller asks bad_flag for it.
    if (v > 1 && bad_flag_ == nullptr) bad_flag_ = what;
    return v == 1;
  }
  const char* bad_flag() const { return bad_flag_; }

 private:
  const unsigned char* at_;
  const unsigned char* end_;
  const char* bad_flag_ = nullptr;
};

bool IsFinite(const TGLVECTOR& v) {
  return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

std::string Body(std::int64_t i) {
  return "body " + std::to_string(i);
}

std::string Bytes(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

void WriteDescription(Writer& w, const SceneDescription& d) {
  const SceneWorld& world = d.world;
  // The order here is the file's: six floats, the collision mode, the grab as 0 or 1, the body
  // count, then 37 bytes a body. ReadDescription has to take them back in the same order.
  for (float v :
       {world.min_x, world.min_y, world.max_x, world.max_y, world.gravity, world.time_step})
    w.F32(v);
  w.I32(world.collision_mode);
  w.U8(world.grab == SceneGrab::Any ? 1 : 0);
  w.U32(static_cast<std::uint32_t>(d.bodies.size()));
  for (const SceneBody& b : d.bodies) {
    for (float v : {b.x, b.y, b.radius, b.mass, b.pressure}) w.F32(v);
    w.I32(b.points);
    for (float v : {b.colour.r, b.colour.g, b.colour.b}) w.F32(v);
    w.Bool(b.drag);
  }
}

void WriteWorldState(Writer& w, const SceneWorldState& s) {
  // own_mouse is not written; ReadWorldState keeps the loading side's value instead.
  w.Vector(s.min);
  w.Vector(s.max);
  w.Vector(s.gravity);
  w.F32(s.delta);
  w.Bool(s.all_air);
  w.Bool(s.mouse_spring);
  w.Vector(s.intersection);
  w.Bool(s.button_down);
  w.Vector(s.mouse);
}

void WriteBody(Writer& w, const GELVA2D_BODY& body) {
  w.I32(body.NUMPOINTS);
  w.F32(body.PRESSURE);
  w.Vector(body.MOUSE);
  w.I32(body.CLOSEPOINT);
  w.Bool(body.ENABLEMOUSESPRING);
  // The arrays are used from 1, so slot 0 is not written. With a ring of 10, NUMPOINTS is 11:
  // points 1 to 12 go out, then springs 1 to 11 and as many pushes.
  for (int k = 1; k <= body.NUMPOINTS + 1; ++k) {
    w.Vector(body.POINTS[k].POS);
    w.Vector(body.POINTS[k].VEL);
    w.Vector(body.POINTS[k].FORCE);
  }
  for (int k = 1; k <= body.NUMPOINTS; ++k) {
    const GELVA2D_SPRING& s = body.SPRINGS[k];
    w.I32(s.I);
    w.I32(s.J);
    w.F32(s.LENGTH);
    w.Vector(s.NORM);
  }
  for (int k = 1; k <= body.NUMPOINTS; ++k) w.Vector(body.GRAVITYPOINT[k]);
}

// The description: an empty string or what is wrong.
std::string ReadDescription(Reader& r, SceneDescription& d) {
  SceneWorld& world = d.world;
  // The 33 bytes up to the body count need no call of Has: SceneFromStateBytes has already refused
  // a length that cannot hold them.
  world.min_x = r.F32();
  world.min_y = r.F32();
  world.max_x = r.F32();
  world.max_y = r.F32();
  world.gravity = r.F32();
  world.time_step = r.F32();
  world.collision_mode = r.I32();
  const std::uint8_t grab = r.U8();
  if (grab > 1) return "grab " + std::to_string(grab) + " is neither 0 (dragged) nor 1 (any)";
  world.grab = grab == 1 ? SceneGrab::Any : SceneGrab::Dragged;
  const std::uint32_t count = r.U32();
  // The count comes from the file, so it is held to the limit and then to the bytes left before
  // resize allocates for it: 3 bodies need 3 * 37 = 111 bytes.
  if (count > SCENE_MAX_BODIES)
    return std::to_string(count) + " bodies, more than " + std::to_string(SCENE_MAX_BODIES);
  if (!r.Has(static_cast<std::size_t>(count) * BODY_DESCRIPTION_BYTES))
    return std::to_string(count) + " bodies, more than the file holds";
  d.bodies.resize(count);
  for (SceneBody& b : d.bodies) {
    b.x = r.F32();
    b.y = r.F32();
    b.radius = r.F32();
    b.mass = r.F32();
    b.pressure = r.F32();
    b.points = r.I32();
    b.colour.r = r.F32();
    b.colour.g = r.F32();
    b.colour.b = r.F32();
    b.drag = r.Bool("a body's drag");
  }
  if (r.bad_flag() != nullptr) return std::string(r.bad_flag()) + " is neither 0 nor 1";
  // BuildScene is later given this description as it is, so whatever the scene rules forbid has to
  // be stopped here.
  if (const std::string wrong = CheckSceneDescription(d); !wrong.empty()) return "scene: " + wrong;
  return "";
}

// The frame, the dragged body and the blow-up, checked against the description.
std::string ReadSceneCounters(Reader& r, Scene& scene) {
  const std::int64_t bodies = static_cast<std::int64_t>(scene.description.bodies.size());
  const std::int64_t frame = r.I64();
  const std::int64_t dragged = r.I64();
  const bool button_held = r.Bool("the grab's button");
  const std::int64_t blow_up_frame = r.I64();
  const std::int64_t blow_up_body = r.I64();
  if (frame < 0) return "frame " + std::to_string(frame) + " is negative";
  // In a world that drags a set body, the number follows from the description and the file can
  // only confirm it. In a world that grabs any, -1 stands for none: with 3 bodies, -1 to 2 pass
  // and 3 is refused.
  if (scene.description.world.grab == SceneGrab::Dragged) {
    if (dragged != DraggedBodyOf(scene.description))
      return "dragged body " + std::to_string(dragged) + " is not the one the scene drags (" +
             std::to_string(DraggedBodyOf(scene.description)) + ")";
  } else if (dragged < -1 || dragged >= bodies) {
    return "grabbed body " + std::to_string(dragged) + " is not one of the scene's " +
           std::to_string(bodies) + " bodies";
  }
  // Either no blow-up, stored as frame 0 and body -1, or one that has already happened: at frame
  // 120 with 3 bodies, frame 80 and body 2 pass, while frame 121 or body 3 is refused.
  const bool held = blow_up_frame == 0 && blow_up_body == -1;
  const bool blew_up =
      blow_up_frame >= 1 && blow_up_frame <= frame && blow_up_body >= 0 && blow_up_body < bodies;
  if (!held && !blew_up)
    return "blow-up at frame " + std::to_string(blow_up_frame) + " of body " +
           std::to_string(blow_up_body) + " is not a frame and body of this scene";
  scene.frame = frame;
  scene.dragged = dragged;
  scene.grab.button_held = button_held;
  scene.blow_up = {blow_up_frame, blow_up_body};
  return "";
}

// The world's settings and the mouse. The scene keeps whether it steps with a mouse of its own,
// as BuildScene chose it for this program.
std::string ReadWorldState(Reader& r, SceneWorldState& world) {
  // Filled in apart, so that WORLD changes only once the checks have passed.
  SceneWorldState s;
  s.min = r.Vector();
  s.max = r.Vector();
  s.gravity = r.Vector();
  s.delta = r.F32();
  s.all_air = r.Bool("the world's all-air switch");
  s.mouse_spring = r.Bool("the world's mouse-spring switch");
  s.intersection = r.Vector();
  s.button_down = r.Bool("the mouse button");
  s.mouse = r.Vector();
  if (!IsFinite(s.min) || !IsFinite(s.max) || !IsFinite(s.gravity) || !std::isfinite(s.delta))
    return "world: its corners, gravity and time step must be finite";
  if (!IsFinite(s.mouse)) return "world: the mouse position must be finite";
  // Has to be taken over before the assignment below, which replaces the whole of WORLD.
  s.own_mouse = world.own_mouse;
  world = s;
  return "";
}

// One body's records over the ones BuildScene made, whose springs the file's must match.
std::string ReadBody(Reader& r, std::int64_t number, GELVA2D_BODY& body) {
  const std::int32_t numpoints = r.I32();
  // The loops below index the arrays by this number, so it must equal what BuildScene set up
  // before they run.
  if (numpoints != body.NUMPOINTS)
    return Body(number) + ": " + std::to_string(numpoints) + " points where a ring of " +
           std::to_string(body.NUMPOINTS - 1) + " has " + std::to_string(body.NUMPOINTS);
  const float pressure = r.F32();
  const TGLVECTOR mouse = r.Vector();
  const std::int32_t close_point = r.I32();
  const bool mouse_spring = r.Bool("a body's mouse-spring switch");
  if (r.bad_flag() != nullptr) return Body(number) + ": " + r.bad_flag() + " is neither 0 nor 1";
  if (!std::isfinite(pressure)) return Body(number) + ": its pressure must be finite";
  if (!IsFinite(mouse)) return Body(number) + ": its mouse-spring anchor must be finite";
  // The value is an index into POINTS. With numpoints 11 it may be 1 to 10; 11 lies past the ring.
  if (close_point < 1 || close_point > numpoints - 1)
    return Body(number) + ": the mouse spring's point " + std::to_string(close_point) +
           " is not one of its ring points 1 to " + std::to_string(numpoints - 1);
  // From here BODY is overwritten step by step, and a bad spring further down returns with it half
  // changed. That does not reach the caller's scene, because SceneFromStateBytes passes in bodies
  // of a scene it drops on failure.
  body.PRESSURE = pressure;
  body.MOUSE = mouse;
  body.CLOSEPOINT = close_point;
  body.ENABLEMOUSESPRING = mouse_spring;
  for (int k = 1; k <= numpoints + 1; ++k) {
    body.POINTS[k].POS = r.Vector();
    body.POINTS[k].VEL = r.Vector();
    body.POINTS[k].FORCE = r.Vector();
  }
  for (int k = 1; k <= numpoints; ++k) {
    GELVA2D_SPRING& s = body.SPRINGS[k];
    const std::int32_t i = r.I32();
    const std::int32_t j = r.I32();
    const float length = r.F32();
    // The ends are compared, not stored: they are point numbers that follow from the ring, and the
    // ones BuildScene made stay in place.
    if (i != s.I || j != s.J)
      return Body(number) + ", spring " + std::to_string(k) + ": joins points " +
             std::to_string(i) + " and " + std::to_string(j) + ", not the ring's " +
             std::to_string(s.I) + " and " + std::to_string(s.J);
    if (!std::isfinite(length) || length < 0.0f)
      return Body(number) + ", spring " + std::to_string(k) +
             ": its rest length must be finite and not negative";
    s.LENGTH = length;
    s.NORM = r.Vector();
  }
  for (int k = 1; k <= numpoints; ++k) body.GRAVITYPOINT[k] = r.Vector();
  return "";
}

}  // namespace

std::vector<unsigned char> SceneStateBytes(const Scene& scene) {
  return SceneStateBytes(scene, scene.world);
}

std::vector<unsigned char> SceneStateBytes(const Scene& scene, const SceneWorldState& world) {
  // WORLD is a separate argument, so a caller can store other settings and mouse values than
  // scene.world holds. The description must agree with the bodies: FileLength counts by each
  // body's points, while WriteBody goes by NUMPOINTS, which has to be points + 1.
  const std::uint64_t length = FileLength(scene.description);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
  Writer w(bytes.data());
  w.Bytes(MAGIC, sizeof MAGIC);
  w.U32(SCENE_STATE_VERSION);
  w.U64(length);
  WriteDescription(w, scene.description);
  w.I64(scene.frame);
  w.I64(scene.dragged);
  w.Bool(scene.grab.button_held);
  w.I64(scene.blow_up.frame);
  w.I64(scene.blow_up.body);
  WriteWorldState(w, world);
  for (const GELVA2D_POLYGON& polygon : scene.bodies()) WriteBody(w, polygon.BODY);
  // Written last because it covers every byte before it, the header included.
  w.U32(Checksum(bytes.data(), bytes.size() - CHECKSUM_BYTES));
  return bytes;
}

std::string SceneFromStateBytes(std::span<const unsigned char> bytes, Scene& scene) {
  const std::size_t size = bytes.size();
  // The size is tested first, so memcmp does not read past a short input; an empty one is reported
  // as not a state file.
  if (size < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
    return "not a state file (it does not begin with a state file's signature)";
  if (size < HEADER_BYTES)
    return "truncated: " + std::to_string(size) + " bytes, less than a state file's header";
  Reader header(bytes.data() + sizeof MAGIC, HEADER_BYTES - sizeof MAGIC);
  const std::uint32_t version = header.U32();
  // Another version may lay out the rest differently, so nothing after this number is interpreted
  // until it matches, and the message names the version instead of reporting damage.
  if (version != SCENE_STATE_VERSION)
    return "a state file of version " + std::to_string(version) + "; this program reads version " +
           std::to_string(SCENE_STATE_VERSION);
  const std::uint64_t length = header.U64();
  // The least is 20 + 33 + 4 = 57 bytes. With the two size checks below it, this also keeps the
  // subtractions from size from wrapping round.
  if (length < HEADER_BYTES + WORLD_BYTES + CHECKSUM_BYTES)
    return "its header gives a length of " + std::to_string(length) +
           " bytes, too short for a state file";
  if (size < length)
    return "truncated: " + std::to_string(size) + " of its " + std::to_string(length) + " bytes";
  if (size > length)
    return Bytes(size - length) + " after the end its header gives (" + Bytes(length) + ")";
  Reader stored_checksum(bytes.data() + size - CHECKSUM_BYTES, CHECKSUM_BYTES);
  if (stored_checksum.U32() != Checksum(bytes.data(), size - CHECKSUM_BYTES))
    return "damaged: its checksum does not match its contents";

  // Ends before the checksum, so that Has does not count those four bytes as body data.
  Reader r(bytes.data() + HEADER_BYTES, size - HEADER_BYTES - CHECKSUM_BYTES);
  SceneDescription description;
  if (const std::string wrong = ReadDescription(r, description); !wrong.empty()) return wrong;
  // The length must be what the bodies take before anything is made for them.
  if (const std::uint64_t needed = FileLength(description); needed != length)
    return std::to_string(description.bodies.size()) + " bodies of these ring sizes take " +
           std::to_string(needed) + " bytes, not the file's " + std::to_string(length);

  // The lengths agree by now, so the unchecked reads that follow stay within the input. They fill
  // a local scene, so a refusal leaves the caller's as it was.
  Scene loaded;
  // Comes before the readers below: they compare the file with the bodies and springs made here
  // and keep the own_mouse chosen here.
  BuildScene(loaded, description);
  if (std::string wrong = ReadSceneCounters(r, loaded); !wrong.empty()) return wrong;
  if (std::string wrong = ReadWorldState(r, loaded.world); !wrong.empty()) return wrong;
  const std::span<GELVA2D_POLYGON> bodies = loaded.bodies();
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (std::string wrong = ReadBody(r, static_cast<std::int64_t>(i), bodies[i].BODY);
        !wrong.empty())
      return wrong;
  scene = std::move(loaded);
  return "";
}

std::string SaveSceneState(const Scene& scene, const std::string& path) {
  const std::vector<unsigned char> bytes = SceneStateBytes(scene);
  return WriteWholeOutputFile(path, bytes.data(), bytes.size());
}

bool LoadSceneState(const std::string& path, Scene& scene, std::string& error) {
  // With fclose as the deleter, each return below closes the file.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) {
    error = FileError(path, "cannot be opened");
    return false;
  }
  // Read whole, up to one byte more than the largest scene's file, so that a longer file is
  // refused without being read to its end.
  std::vector<unsigned char> bytes;
  unsigned char block[1 << 16];
  for (;;) {
    // A short block means the end of the file or an error, which ferror tells apart after the
    // loop. A file of exactly 131072 bytes takes a third read, which gives 0.
    const std::size_t got = std::fread(block, 1, sizeof block, file.get());
    bytes.insert(bytes.end(), block, block + got);
    // Tested after each block, so the bytes held pass the limit by at most one block, however long
    // the file is. A file of exactly LARGEST_FILE bytes still goes on to be parsed.
    if (bytes.size() > LARGEST_FILE) {
      error = path + ": more than " + std::to_string(LARGEST_FILE) +
              " bytes, longer than the state of any scene";
      return false;
    }
    if (got < sizeof block) break;
  }
  // Has to come before parsing, or a file whose reading failed halfway would be reported as
  // truncated.
  if (std::ferror(file.get())) {
    error = FileError(path, "cannot be read");
    return false;
  }
  // SCENE can be handed straight on, since it is replaced only when the whole state has been
  // accepted.
  if (const std::string wrong = SceneFromStateBytes(bytes, scene); !wrong.empty()) {
    error = path + ": " + wrong;
    return false;
  }
  return true;
}
