#pragma once
// What a frame reads or leaves outside the bodies, held by each scene: the soft-body module's
// world settings, INTERSECTIONPOINT_, and the mouse the scene steps with. The module and the
// mouse spring read these from globals; a scene's frame puts its own into them and takes them
// back afterwards (InstalledSceneWorld), so that any number of scenes live in one process and
// each, stepped in any interleaving with the others, gives the bytes it gives alone.

#include "geometry/vector.h"
#include "softbody/mouse_spring.h"

struct SceneWorldState {
  // The soft-body module's settings (GELVA2D_MIN, ...).
  TGLVECTOR min{};
  TGLVECTOR max{};
  TGLVECTOR gravity{};
  float delta = 0.0f;
  bool all_air = false;
  bool mouse_spring = false;
  // INTERSECTIONPOINT_[0]: where the last collision test that found a crossing recorded it.
  TGLVECTOR intersection{};
  // A scene of a program without a pointer steps with a mouse of its own (SetSceneMouse): the
  // left button and a world position. Otherwise it steps with the program's own (the window's
  // button, MOUSESPRINGUNPROJECT as the program installed it).
  bool own_mouse = false;
  bool button_down = false;
  TGLVECTOR mouse{};
};

// For its lifetime, WORLD is the process's world: the constructor keeps what the globals held
// and puts WORLD in; the destructor takes the globals back into WORLD and restores what they
// held. Nested installs of the same world are fine. Not for two threads at once: the globals are
// the process's.
class InstalledSceneWorld {
 public:
  explicit InstalledSceneWorld(SceneWorldState& world);
  ~InstalledSceneWorld();
  InstalledSceneWorld(const InstalledSceneWorld&) = delete;
  InstalledSceneWorld& operator=(const InstalledSceneWorld&) = delete;

 private:
  SceneWorldState& world_;
  bool nested_;  // WORLD was installed already: this install changes nothing
  SceneWorldState saved_;
  MouseUnprojection saved_unprojection_;
  SceneWorldState* saved_installed_;
};
