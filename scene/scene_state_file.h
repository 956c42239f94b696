#pragma once
// A scene's whole state as a file (docs/state-files.md has the layout): its description, its
// world and mouse, its frame number and every body's points and springs in use, with a CRC-32.
// A scene loaded from the file steps on to exactly the bytes the saved scene steps to.
//
// A file that is truncated, of another version, damaged or crafted is refused with what is wrong;
// nothing a file holds can make a frame reach outside a body's arrays.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scene/scene.h"

// The version this program writes and reads.
constexpr std::uint32_t SCENE_STATE_VERSION = 1;

// The file's bytes for SCENE.
std::vector<unsigned char> SceneStateBytes(const Scene& scene);
// The same with WORLD in place of the scene's own world state: for a caller that keeps the mouse
// of the next frame apart from the scene until that frame.
std::vector<unsigned char> SceneStateBytes(const Scene& scene, const SceneWorldState& world);

// Builds SCENE from a state file's BYTES: an empty string, or what is wrong ("damaged: ...") for
// the caller to put after the file's name. On failure SCENE is left as it was. The scene steps
// with its own mouse or the program's, as BuildScene decides; its own mouse is the saved one.
std::string SceneFromStateBytes(std::span<const unsigned char> bytes, Scene& scene);

// Writes SCENE's state to PATH through the output-file writer (never half a file under the
// name). An empty string, or a message naming the file.
std::string SaveSceneState(const Scene& scene, const std::string& path);

// Reads the state file PATH into SCENE. False, with ERROR "PATH: what is wrong", when the file
// cannot be read or is refused; SCENE is then left as it was.
bool LoadSceneState(const std::string& path, Scene& scene, std::string& error);
