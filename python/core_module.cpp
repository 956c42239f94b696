// gelva2d._core: scenes from Python, over the scene module. The package gelva2d (gelva2d/
// __init__.py) re-exports what is here and adds scenes made from Python values.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>

#include "gelva2d_version.h"
#include "python/picture_call.h"
#include "python/scene_handle.h"
#include "scene/scene_file.h"
#include "scene/scene_state_file.h"
#include "scene/scene_threads.h"
#include "support/output_file.h"

namespace py = pybind11;

namespace {

// The arrays are views of the body records: each point's POS and VEL are two floats X, Y in a
// row, and the points follow one another in POINTS.
static_assert(std::is_standard_layout_v<GELVA2D_POINT> && std::is_standard_layout_v<TGLVECTOR>);
// PointsView reaches Y by stepping one float on from X; with padding or another member between
// them, the second column of the arrays would show something else, so the build stops here
// instead.
static_assert(offsetof(TGLVECTOR, Y) == offsetof(TGLVECTOR, X) + sizeof(float));
// POINTS has to be an array of GELVA2D_MAXPOINTS records inside the body, not a pointer to them:
// PointsView gets from one point to the next by a stride of one GELVA2D_POINT.
static_assert(sizeof(GELVA2D_BODY::POINTS) == sizeof(GELVA2D_POINT) * GELVA2D_MAXPOINTS);

// The Python scene: the world, and its bodies once asked for.
struct PyScene {
  // Shared with each PyBody and with the owner of each array view, so the world lives until the
  // last of them is gone, even when the Python scene goes first.
  std::shared_ptr<SceneHandle> handle;
  // Starts as an empty py::object, which holds no Python reference. That is what lets SceneFrom
  // and the copy methods build a PyScene while the GIL is released; a real object here would need
  // the GIL for its reference count.
  py::object bodies;  // a tuple of Body, made on first use
};

// A body is its scene's handle and a number from 0, not a pointer to a record. The same number
// finds the moving record in storage and the values the body was made from in the description, so
// both must stay in the same order.
struct PyBody {
  std::shared_ptr<SceneHandle> handle;
  std::int64_t index;

  const GELVA2D_BODY& body() const { return handle->scene.storage[index].BODY; }
  const SceneBody& described() const {
    return handle->scene.description.bodies[static_cast<std::size_t>(index)];
  }
};

// Builds the exception in Python, so the caller must hold the GIL again: the loaders end their
// unlocked block before they call this.
[[noreturn]] void RaiseSceneError(const SceneFileError& error) {
  // A value of the wrong kind is a TypeError as well.
  const py::object type = py::module_::import("gelva2d._errors")
                              .attr(error.wrong_type ? "SceneTypeError" : "SceneError");
  // Place and message travel separately, so a script can read file, line and column from the
  // exception without taking its text apart.
  const py::object exception = type(error.message, py::arg("file") = error.file,
                                    py::arg("line") = error.line, py::arg("column") = error.column);
  // The error must be set before the throw: error_already_set picks up the pending Python error
  // when it is constructed, and pybind11 hands it back to the interpreter.
  PyErr_SetObject(type.ptr(), exception.ptr());
  throw py::error_already_set();
}

// Last step of both text loaders. The world is built without the GIL, so other Python threads go
// on meanwhile, and the guard takes the GIL back once the result has been made.
PyScene SceneFrom(const SceneDescription& description) {
  py::gil_scoped_release unlocked;
  return PyScene{BuildSceneHandle(description), py::object()};
}

PyScene LoadScene(const std::filesystem::path& path) {
  SceneDescription description;
  SceneFileError error;
  bool loaded;
  {
    // The inner block ends the release before RaiseSceneError or SceneFrom runs. The loader
    // touches just C++ values, with path already converted from the Python argument.
    py::gil_scoped_release unlocked;
    loaded = LoadSceneFile(path.string(), description, error);
  }
  if (!loaded) RaiseSceneError(error);
  return SceneFrom(description);
}

PyScene LoadSceneText(const std::string& text, const std::string& name) {
  SceneDescription description;
  SceneFileError error;
  bool loaded;
  {
    py::gil_scoped_release unlocked;
    loaded = ParseSceneText(text, name, description, error);
  }
  if (!loaded) RaiseSceneError(error);
  return SceneFrom(description);
}

// Runs CALL on the scene's world under the world lock, without the GIL; raises RuntimeError with
// the message CALL answers, unless it is empty.
template <typename Call>
void WithWorld(PyScene& scene, Call call) {
  // CALL must not touch Python, as it runs without the GIL; what it has to say goes into this
  // string. The throw comes after the block, with the GIL held, and pybind11 turns
  // std::runtime_error into RuntimeError.
  std::string error;
  {
    // The GIL goes before the world lock is asked for. NoSignalArrived takes the GIL in the middle
    // of a step, while the stepping thread holds the world lock; a thread waiting for that lock
    // with the GIL in hand would leave both stuck. The guards end in reverse order, so the lock is
    // given back before the GIL is taken again.
    py::gil_scoped_release unlocked;
    const std::unique_lock<std::mutex> lock = LockWorld();
    error = call(*scene.handle);
  }
  if (!error.empty()) throw std::runtime_error(error);
}

// The thread setting of a step: None keeps the process's own, a count applies to this step only.
// The numbers a step gives are the same for every count.
class UseThreads {
 public:
  // The setting belongs to the process, so an object of this class should live inside a WithWorld
  // call, as in Step: it is then changed and put back under one hold of the world lock, and
  // another scene's step cannot run with this one's count. The destructor restores it also when
  // the step throws.
  explicit UseThreads(const std::optional<long long>& threads) : saved_(SceneThreadSetting()) {
    if (threads) SetSceneThreads(static_cast<int>(*threads));
  }
  ~UseThreads() { SetSceneThreads(saved_); }
  UseThreads(const UseThreads&) = delete;
  UseThreads& operator=(const UseThreads&) = delete;

 private:
  int saved_;
};

// Asked every so often during a long step: a Ctrl-C ends the step after its current frame.
bool NoSignalArrived(void* /*context*/) {
  // The step runs without the GIL, and Python's signal check needs it. PyErr_CheckSignals runs the
  // waiting handlers when called on Python's main thread, and does nothing on another. If a
  // handler raises, the answer is false and the exception stays pending, which is how Step learns
  // of it.
  py::gil_scoped_acquire gil;
  return PyErr_CheckSignals() == 0;
}

// The body the mouse drags now, or -1: in a world whose grab is "any" a step changes it, so it is
// read under the world lock, taken without the GIL.
std::int64_t DraggedBody(const SceneHandle& handle) {
  py::gil_scoped_release unlocked;
  const std::unique_lock<std::mutex> lock = LockWorld();
  // The value is copied out before the guards end, so the caller gets the number as it was at one
  // moment between frames and needs no lock to use it.
  return handle.scene.dragged;
}

// The scene's blow-up as gelva2d.BlowUp, or None while its world holds. Read under the world
// lock (a step may be noting it), taken without the GIL.
py::object BlowUpOf(const PyScene& scene) {
  // Copies are taken under the lock and the Python object is made from them after the block:
  // importing and calling need the GIL, and by then another step may have the world.
  SceneBlowUp blow_up;
  std::string message;
  {
    py::gil_scoped_release unlocked;
    const std::unique_lock<std::mutex> lock = LockWorld();
    blow_up = scene.handle->scene.blow_up;
    message = DescribeBlowUp(scene.handle->scene.description, blow_up);
  }
  // Frame 0 is the mark for no blow-up, the same test Step makes; a noted one has a frame of 1 or
  // more.
  if (blow_up.frame == 0) return py::none();
  return py::module_::import("gelva2d._blow_up")
      .attr("BlowUp")(blow_up.body, blow_up.frame, message);
}

void Step(PyScene& scene, long long frames, std::optional<long long> threads) {
  // Arguments are checked before the lock is asked for, so a wrong call fails at once even while
  // another thread is in a long step. Zero frames pass the check.
  if (frames < 0)
    throw py::value_error("step: frames must be 0 or more, not " + std::to_string(frames));
  // The upper bound also keeps the cast to int in UseThreads within range. None skips the check
  // and leaves the process's setting as it is.
  if (threads && (*threads < 0 || *threads > 1024))
    throw py::value_error("step: threads must be from 0 (one a core) to 1024 (or None), not " +
                          std::to_string(*threads));
  bool blew_up = false;
  WithWorld(scene, [&](SceneHandle& handle) {
    // Declared inside the call, so that the old setting is back before WithWorld gives up the
    // world lock.
    const UseThreads use(threads);
    // True when an earlier step has already noted a blow-up. blew_up then needs frame to go from 0
    // to something else during this call: if one step notes frame 120, that step warns, and the
    // next finds 120 here and stays quiet.
    const bool held = handle.scene.blow_up.frame != 0;
    StepSceneHandle(handle, frames, &NoSignalArrived, nullptr);
    blew_up = !held && handle.scene.blow_up.frame != 0;
    // A step has no message of its own, and the empty string tells WithWorld not to raise. An
    // interrupt is found by the PyErr_Occurred test below instead.
    return std::string();
  });
  // A signal's handler raised (KeyboardInterrupt): the frames stepped so far stay stepped.
  if (PyErr_Occurred() != nullptr) throw py::error_already_set();
  // Once, from the step in which it happened, at the caller's line.
  if (blew_up) {
    const std::string message =
        DescribeBlowUp(scene.handle->scene.description, scene.handle->scene.blow_up);
    // PyErr_WarnEx answers nonzero when the user's warning filter turns this warning into an
    // error; that exception is then pending and has to be passed on. The frames are stepped by
    // then and remain so.
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1) != 0) throw py::error_already_set();
  }
}

// A read-only view of one body's positions or velocities, keeping its scene's records alive.
py::array_t<float> PointsView(const PyBody& body, bool velocities) {
  const GELVA2D_BODY& record = body.body();
  // Points are numbered from 1, so row 0 of the array is POINTS[1] and row NUMPOINTS - 1 is
  // POINTS[NUMPOINTS].
  const GELVA2D_POINT& first = record.POINTS[1];
  const float* data = velocities ? &first.VEL.X : &first.POS.X;
  // The capsule owns a shared_ptr of its own on the heap and deletes it when NumPy drops the
  // array's base. Without a base object pybind11 would copy the data, and the array would no
  // longer follow the body through later steps.
  py::capsule owner(new std::shared_ptr<SceneHandle>(body.handle),
                    [](void* kept) { delete static_cast<std::shared_ptr<SceneHandle>*>(kept); });
  // Shape, then strides in bytes: a whole record from row to row, one float from column to column.
  // For positions, element [2, 1] lies two records and one float after POINTS[1].POS.X, which is
  // POINTS[3].POS.Y.
  py::array_t<float> view(
      {static_cast<py::ssize_t>(record.NUMPOINTS), py::ssize_t{2}},
      {static_cast<py::ssize_t>(sizeof(GELVA2D_POINT)), static_cast<py::ssize_t>(sizeof(float))},
      data, owner);
  // The array lies directly over the simulation's records, so a write from Python would change the
  // world without the world lock.
  view.attr("setflags")(py::arg("write") = false);
  return view;
}

// The tuple is made once and kept, so scene.bodies[0] is the same Python object at each use. The
// bodies refer to the handle and not to the PyScene, so keeping them here makes no reference
// cycle.
py::tuple Bodies(PyScene& scene) {
  if (!scene.bodies) {
    const std::size_t count = scene.handle->scene.description.bodies.size();
    py::tuple bodies(count);
    for (std::size_t i = 0; i < count; ++i)
      bodies[i] = py::cast(PyBody{scene.handle, static_cast<std::int64_t>(i)});
    scene.bodies = std::move(bodies);
  }
  return scene.bodies;
}

// Python floats are doubles, so a single-precision value shows its exact size: 0.1f comes out as
// 0.10000000149011612. Narrowed to float again it gives the same bits, so nothing is lost on the
// way back through make_scene.
py::list Pair(float a, float b) {
  py::list pair;
  pair.append(a);
  pair.append(b);
  return pair;
}

// The scene's values in the form make_scene takes and a scene file holds, every body listed.
py::dict Description(const PyScene& scene) {
  // Each call builds new dicts and lists from the description, so a script may change what it gets
  // without touching the scene. These are the values the scene was made from, not where its bodies
  // are now.
  const SceneDescription& d = scene.handle->scene.description;
  py::dict world;
  world["min"] = Pair(d.world.min_x, d.world.min_y);
  world["max"] = Pair(d.world.max_x, d.world.max_y);
  world["gravity"] = d.world.gravity;
  world["time_step"] = d.world.time_step;
  world["collision"] = CollisionModeName(d.world.collision_mode);
  world["grab"] = GrabName(d.world.grab);
  py::list bodies;
  for (const SceneBody& b : d.bodies) {
    py::dict body;
    body["centre"] = Pair(b.x, b.y);
    body["radius"] = b.radius;
    body["mass"] = b.mass;
    body["pressure"] = b.pressure;
    body["points"] = b.points;
    py::list colour;
    for (const float channel : {b.colour.r, b.colour.g, b.colour.b}) colour.append(channel);
    body["colour"] = colour;
    body["drag"] = b.drag;
    bodies.append(body);
  }
  py::dict values;
  values["world"] = world;
  values["body"] = bodies;
  return values;
}

// Loads the drawing module on first use, so that importing gelva2d does not need the GL libraries.
// Needs the GIL, for the import and because it guards the static pointer.
const PictureApi& Pictures() {
  static const PictureApi* api = nullptr;
  if (api == nullptr) {
    const py::object module = py::module_::import("gelva2d._pictures");
    const py::object capsule = module.attr("api");
    // PyCapsule_GetPointer compares the capsule's name with PICTURE_API_CAPSULE; on a mismatch it
    // sets a Python error and answers null, which the next test passes on.
    const auto* found =
        static_cast<const PictureApi*>(PyCapsule_GetPointer(capsule.ptr(), PICTURE_API_CAPSULE));
    if (found == nullptr) throw py::error_already_set();
    if (found->version != PICTURE_API_VERSION)
      throw py::import_error("gelva2d._pictures is of another version than gelva2d");
    // Kept only after both checks, so a failed attempt leaves the pointer null and the next
    // picture tries again.
    api = found;
  }
  return *api;
}

py::array_t<std::uint8_t> Picture(PyScene& scene, int width, int height) {
  if (width < 1 || width > PICTURE_MAX_SIDE || height < 1 || height > PICTURE_MAX_SIDE)
    throw py::value_error("picture: width and height must be from 1 to " +
                          std::to_string(PICTURE_MAX_SIDE) + " pixels, not " +
                          std::to_string(width) + " x " + std::to_string(height));
  // Fetched before WithWorld, which lets the GIL go: the first call imports a Python module. The
  // array below is allocated here for the same reason.
  const PictureApi& api = Pictures();
  py::array_t<std::uint8_t> picture(
      {static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width), py::ssize_t{3}});
  // The scene and the button are filled in under the lock. The pixel pointer is taken now, while
  // the GIL is held, and drawing may write through it without the GIL because no Python code has
  // seen the array yet. At 800 x 600 it covers 1,440,000 bytes.
  PictureRequest request{nullptr, false, width, height, picture.mutable_data(), ""};
  WithWorld(scene, [&](SceneHandle& handle) {
    request.scene = &handle.scene;
    // The button as the last frame had it, not as press or release has left it since: after a
    // press, the drag line appears once a frame has been stepped.
    request.button_held = handle.last_frame_mouse.held;
    if (api.draw(request)) return std::string();
    return "picture: cannot draw off screen: " + request.error;
  });
  return picture;
}

py::bytes StateBytes(const PyScene& scene) {
  std::vector<unsigned char> bytes;
  {
    py::gil_scoped_release unlocked;
    bytes = SceneHandleStateBytes(*scene.handle);
  }
  // The size is given because the state is binary and may hold zero bytes. This copies the data
  // into a Python object, so it comes after the GIL is back.
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A scene from a state file's bytes; NAME stands for the file in the StateError that refuses it.
PyScene SceneFromState(const py::bytes& bytes, const std::string& name) {
  // A view into the Python object's own buffer, not a copy. It can be read without the GIL because
  // bytes objects do not change and the caller holds this one for the whole call.
  const std::string_view data = bytes;
  std::string error;
  std::shared_ptr<SceneHandle> handle;
  {
    py::gil_scoped_release unlocked;
    handle = SceneHandleFromStateBytes(
        {reinterpret_cast<const unsigned char*>(data.data()), data.size()}, error);
  }
  if (!handle) {
    const py::object type = py::module_::import("gelva2d._errors").attr("StateError");
    // The text is NAME, a colon and the reason, so a refusal while unpickling starts with
    // "<pickle>: ".
    PyErr_SetObject(type.ptr(), type(name + ": " + error).ptr());
    throw py::error_already_set();
  }
  return PyScene{std::move(handle), py::object()};
}

void SaveState(const PyScene& scene, const std::filesystem::path& path) {
  std::string error;
  {
    py::gil_scoped_release unlocked;
    const std::vector<unsigned char> bytes = SceneHandleStateBytes(*scene.handle);
    error = WriteWholeOutputFile(path.string(), bytes.data(), bytes.size());
  }
  if (!error.empty()) {
    // OSError gets the finished message as its one argument, so the exception's errno and filename
    // attributes stay None; the path is to be read from the text.
    PyErr_SetString(PyExc_OSError, error.c_str());
    throw py::error_already_set();
  }
}

std::string SceneRepr(const PyScene& scene) {
  // frames is read by its own load(), without the world lock, so printing a scene does not wait
  // for a step running in another thread.
  const SceneHandle& h = *scene.handle;
  return "<gelva2d.Scene: " + std::to_string(h.scene.description.bodies.size()) +
         " bodies, frame " + std::to_string(h.frames.load()) + ">";
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The compiled part of gelva2d; use the package gelva2d.";
  // The classes and functions present themselves as gelva2d's, the package that exports them:
  // help() and signatures say gelva2d.Scene, not gelva2d._core.Scene.
  m.attr("__module__") = "gelva2d";
  // The process's thread setting, as the programs take it: GELVA2D_THREADS, one a core if unset.
  {
    // A value of GELVA2D_THREADS that cannot be used makes the import itself fail, before a scene
    // can be stepped with another count than the one asked for.
    int threads = 0;
    std::string error;
    if (!SceneThreadsFromEnvironment(threads, error)) throw py::value_error(error);
    SetSceneThreads(threads);
  }

  m.attr("__version__") = GELVA2D_VERSION;

  py::class_<PyScene> scene(m, "Scene", R"(A soft-body world, built and stepped.

Made by load_scene, load_scene_text or make_scene, never directly. Each scene holds its whole
world (its settings, its mouse, what its last collision test recorded): any number of scenes
live side by side, and each, stepped in any interleaving with the others, gives the numbers it
gives alone. Methods may be called from several threads: the simulation's settings are the
process's while a frame runs, so calls on scenes wait for each other (one at a time, whichever
scene), and step runs without the GIL.)");

  // Takes whatever arguments come, so a direct call ends in this advice rather than in pybind11's
  // general message about a missing constructor. The return type is written out because the body
  // never returns and pybind11 reads the class from it.
  scene.def(py::init([](const py::args&, const py::kwargs&) -> PyScene {
    throw py::type_error(
        "gelva2d.Scene cannot be made directly: gelva2d.load_scene(path) makes one from a "
        "scene file, gelva2d.load_scene_text(text) from its text and gelva2d.make_scene(values) "
        "from Python values");
  }));
  scene.def_property_readonly(
      "frame", [](const PyScene& s) { return s.handle->frames.load(); },
      "Frames stepped since the scene was made (readable while another thread steps it).");
  scene.def_property_readonly("bodies", &Bodies, R"(The bodies, a tuple of Body in scene order.

The order of the file: every [[body]] first, then each [[grid]] row by row, x fastest; the
body column of gelva2d-sim's CSV.)");
  scene.def_property_readonly(
      "dragged",
      [](const PyScene& s) -> std::optional<std::int64_t> {
        // Any negative number stands for no body; an empty optional reaches Python as None.
        const std::int64_t dragged = DraggedBody(*s.handle);
        if (dragged < 0) return std::nullopt;
        return dragged;
      },
      R"(The number of the body the mouse drags, or None.

The body with drag = true; in a scene with grab = "any", the body the button grabbed, while it
is held (None before, after and when the press was outside every body).)");
  scene.def_property_readonly(
      "blow_up", &BlowUpOf,
      R"(None while the world holds; once it has blown up, gelva2d.BlowUp(body, frame, message).

A world blows up when its time step is too long for the springs, or a body's pressure more than
its ring holds: its numbers grow without bound and end as infinities and NaN. frame is the first
frame at which a body's points were no longer finite, body the lowest-numbered such body, and
message says so with the likely cause. The step that blew it up also warned once
(RuntimeWarning). Building a scene anew starts it holding again.)");
  scene.def_property_readonly(
      "replaced", [](const PyScene&) { return false; },
      "Always False: each scene holds its own world, and making another leaves it as it is "
      "(kept for scripts written when a process ran one scene at a time).");
  scene.def_property_readonly("description", &Description, R"(The scene's values as a dict.

{"world": {"min", "max", "gravity", "time_step", "collision", "grab"}, "body": [{"centre",
"radius", "mass", "pressure", "points", "colour", "drag"}, ...]}, every body listed (grids
written out) with every key, as single-precision numbers. make_scene(description) makes the
same scene again; change values first to make another.)");
  scene.def(
      "press",
      [](PyScene& s, double x, double y) {
        // Checked as the doubles Python gave, before the casts to float below: 1e39, for one, is
        // finite but beyond a float's largest value of about 3.4e38. A bad position is thus a
        // ValueError, while what PressMouse refuses comes back through WithWorld as a
        // RuntimeError.
        if (std::string error = CheckMousePosition("press", x, y); !error.empty())
          throw py::value_error(error);
        WithWorld(s, [&](SceneHandle& h) {
          return PressMouse(h, static_cast<float>(x), static_cast<float>(y));
        });
      },
      py::arg("x"), py::arg("y"),
      R"(Presses the left button with the mouse at (x, y), in world units.

What gelva2d-sim --drag does at its first waypoint: from the next frame on, the dragged body's
mouse spring pulls its point nearest the spring's anchor towards the mouse. In a scene with
grab = "any" the next frame grabs the body under (x, y) by its ring point nearest it, the one
drawn last where bodies overlap, never one of mass 0; a press outside every body grabs nothing.
RuntimeError when the scene has neither a dragged body nor grab = "any", or the button is held
already; ValueError for a position that is not finite or beyond single precision.)");
  scene.def(
      "move",
      [](PyScene& s, double x, double y) {
        if (std::string error = CheckMousePosition("move", x, y); !error.empty())
          throw py::value_error(error);
        WithWorld(s, [&](SceneHandle& h) {
          return MoveMouse(h, static_cast<float>(x), static_cast<float>(y));
        });
      },
      py::arg("x"), py::arg("y"), R"(Moves the mouse, button held, to (x, y) in world units.

What --drag does at its following waypoints, for the frames from the next one on. The spring's
anchor follows the mouse one frame behind. RuntimeError when the button is not held.)");
  scene.def(
      "release", [](PyScene& s) { WithWorld(s, [&](SceneHandle& h) { return ReleaseMouse(h); }); },
      R"(Lets the left button go, the mouse staying where it is.

What --drag does after its last waypoint. RuntimeError when the button is not held.)");
  scene.def("step", &Step, py::arg("frames") = 1, py::arg("threads") = py::none(),
            R"(Steps the world FRAMES frames (0 or more), each one time step.

Exactly as gelva2d-sim steps them: the same numbers to the bit. The mouse is as press, move
and release left it. The GIL is released while the frames run, so other Python threads go on;
Ctrl-C stops a long step after its current frame (KeyboardInterrupt; frame says how far it
got). threads: how many threads this step may use, 1 to 1024, or 0 for one a core; None keeps
the process's setting (GELVA2D_THREADS, or one a core). The numbers are the same for every
count. ValueError for negative frames or threads outside 0 to 1024. A world that blows up in
this step warns once (RuntimeWarning) and sets blow_up; the numbers go on as the model computes
them.)");
  scene.def("picture", &Picture, py::arg("width") = 800, py::arg("height") = 600,
            R"(The world as it stands, drawn into a new array of shape (height, width, 3).

Red, green and blue bytes (numpy.uint8), top row first: the view, the world's outline and every
body in its colour, drawn as gelva2d-sim --png draws its frames, with the drag line while the
button was held in the last frame. Nothing is stepped or changed. Drawn off screen through EGL
on Mesa: no display is needed, but the GL libraries are (gelva2d._pictures loads them on the
first picture). Sides from 1 to 8192 pixels (ValueError otherwise); RuntimeError when no GL
context can be made.)");
  scene.def("__repr__", &SceneRepr);
  scene.def(
      "copy",
      [](const PyScene& s) {
        py::gil_scoped_release unlocked;
        // The copy starts without a bodies tuple and makes its own on first use; the cached Body
        // objects hold the original's handle and would go on showing the original.
        return PyScene{CopySceneHandle(*s.handle), py::object()};
      },
      R"(A snapshot: a scene of its own, as this one stands (bodies, world, mouse, frame). Stepping
either leaves the other as it was, and the copy steps to the same numbers as this scene would.)");
  // copy.copy gives a world of its own too: a shallow copy sharing the handle would step together
  // with the original.
  scene.def("__copy__", [](const PyScene& s) {
    py::gil_scoped_release unlocked;
    return PyScene{CopySceneHandle(*s.handle), py::object()};
  });
  // The memo is not needed here: copy.deepcopy notes the result in it by itself after this
  // returns.
  scene.def(
      "__deepcopy__",
      [](const PyScene& s, const py::object& /*memo*/) {
        py::gil_scoped_release unlocked;
        return PyScene{CopySceneHandle(*s.handle), py::object()};
      },
      py::arg("memo"));

  scene.def(
      "save_state", &SaveState, py::arg("path"),
      R"(Writes this scene's whole state to the file PATH: its description, every body's points
and springs, its world and mouse (a press, move or release since the last step included) and its
frame. gelva2d.load_state(PATH), gelva2d-sim --load-state PATH and the demo's --load-state PATH go
on from it to the same numbers. The file appears under its name only when complete (never half a
file); a failure raises OSError naming the file. The format is docs/state-files.md's.)");
  // Pickled as its state file's bytes: unpickled, it steps on to the same numbers.
  scene.def(py::pickle([](const PyScene& s) { return StateBytes(s); },
                       [](const py::bytes& state) { return SceneFromState(state, "<pickle>"); }));

  py::class_<PyBody>(m, "Body", R"(One body of a scene: its points as NumPy arrays.

positions and velocities are read-only views of the body's records, not copies: they show the
body as it stands, after every later step too (copy one, numpy.array(view), to keep a frame's
values). Read them between steps: read while another thread steps the scene, they show a frame
half done. A view keeps its scene's records alive, also after the scene is gone.)")
      .def(py::init([](const py::args&, const py::kwargs&) -> PyBody {
        throw py::type_error(
            "gelva2d.Body cannot be made directly: a scene's bodies are scene.bodies");
      }))
      .def_property_readonly(
          "index", [](const PyBody& b) { return b.index; }, "The body's number in its scene.")
      .def_property_readonly(
          "positions", [](const PyBody& b) { return PointsView(b, false); },
          R"(Positions of points 1 to NUMPOINTS, float32 of shape (NUMPOINTS, 2), world units.

In the order gelva2d-sim's CSV lists them. NUMPOINTS is the ring's points plus one: the last
point is not on the outline but hangs on a spring from a fixed point.)")
      .def_property_readonly(
          "velocities", [](const PyBody& b) { return PointsView(b, true); },
          "Velocities of points 1 to NUMPOINTS, float32 of shape (NUMPOINTS, 2), world units per "
          "second.")
      .def_property_readonly(
          "ring_points", [](const PyBody& b) { return b.described().points; },
          "The points of the body's ring (NUMPOINTS - 1).")
      .def_property_readonly(
          "centre",
          [](const PyBody& b) {
            const GELVA2D_BODY& body = b.body();
            double x = 0.0, y = 0.0;
            // NUMPOINTS counts the hanging point, which comes last: with NUMPOINTS 33 the ring is
            // points 1 to 32, and the sums are divided by 32. Summing in double keeps rounding
            // small.
            const int ring = body.NUMPOINTS - 1;
            for (int i = 1; i <= ring; ++i) {
              x += body.POINTS[i].POS.X;
              y += body.POINTS[i].POS.Y;
            }
            return py::make_tuple(x / ring, y / ring);
          },
          "The mean position (x, y) of the ring's points, the hanging last point left out.")
      .def_property_readonly(
          "colour",
          [](const PyBody& b) {
            // Read from the description, which does not change as the scene steps, unlike the
            // point records that centre reads.
            const SceneColour& c = b.described().colour;
            return py::make_tuple(c.r, c.g, c.b);
          },
          "The body's colour (red, green, blue), each from 0 to 1.")
      .def_property_readonly(
          "dragged", [](const PyBody& b) { return DraggedBody(*b.handle) == b.index; },
          "True for the body the mouse drags now (Scene.dragged).")
      .def("__repr__", [](const PyBody& b) {
        return "<gelva2d.Body " + std::to_string(b.index) + ": " +
               std::to_string(b.described().points) + " ring points>";
      });

  m.def("load_scene", &LoadScene, py::arg("path"),
        R"(Reads the scene file at PATH and makes its world.

The file format is docs/scenes.md's (TOML). A file that cannot be read or holds a mistake raises
SceneError, with its place: str(error) is "FILE:LINE:COLUMN: what is wrong", as gelva2d-sim
prints it.)");
  m.def("load_scene_text", &LoadSceneText, py::arg("text"), py::arg("name") = "<text>",
        R"(Makes the world of scene-file TEXT, as load_scene makes a file's.

NAME stands for the file in errors: "NAME:LINE:COLUMN: what is wrong" (SceneError).)");
  // The same function that unpickling uses. The package reads the file and passes its name along,
  // for the error text alone.
  m.def("_scene_from_state", &SceneFromState, py::arg("state"), py::arg("name"),
        R"(The scene of a state file's bytes; gelva2d.load_state reads the file.)");
  // Taken away again once the classes and functions above have picked it up; it has to stay set
  // until the last of them is registered.
  py::delattr(m, "__module__");
}
