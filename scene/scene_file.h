#pragma once
// Scene files: a world and its bodies written in TOML.
//
//   [world]                    min, max, gravity; time_step (0.01111) and collision
//                              ("horizontal") may be left out
//   [[body]]                   centre, radius, mass, pressure, points; colour and drag optional
//   [[grid]]                   origin, count, spacing, radius, mass, pressure, points; colour
//
// Bodies are numbered in file order: every [[body]] first, then each [[grid]] row by row, x
// fastest, rows upwards from its origin. A grid body's centre is the origin plus its column and
// row times the spacing, worked out in double from the single-precision values and rounded once.
// Anything the file gets wrong (syntax, an unknown or missing key, a wrong type, a value out of
// range) is refused with the place in the file where it is.

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/scene_description.h"

// Scene files above this size are refused before they are parsed.
constexpr std::int64_t SCENE_FILE_MAX_BYTES = 16 * 1024 * 1024;

struct SceneFileError {
  std::string file;
  // 1-based; 0 when the error has no place in the text (the file cannot be read).
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::string message;
  // The value is of another kind than the key takes (text where a number belongs, ...).
  bool wrong_type = false;
};

// "FILE:LINE:COLUMN: message", or "FILE: message" when there is no place.
std::string FormatSceneFileError(const SceneFileError& error);

// Reads and checks the scene file at PATH. True with DESCRIPTION filled in; false with ERROR
// filled in and DESCRIPTION left as it was.
bool LoadSceneFile(const std::string& path, SceneDescription& description, SceneFileError& error);

// The same for scene text already in memory; NAME stands for the file in error messages.
bool ParseSceneText(std::string_view text, const std::string& name, SceneDescription& description,
                    SceneFileError& error);
