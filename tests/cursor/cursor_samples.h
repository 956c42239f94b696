#pragma once
// Cursor files for the tests, the Pillow comparison and the fuzzer's seeds: pictures drawn here,
// encoded by our own writer, each with the file the reader is meant to make of it.

#include <cstdint>
#include <string>
#include <vector>

#include "buttons/cursor_writer.h"
#include "window/platform/files/cursor_file.h"

// How Pillow 9.4, an independent decoder, can check a sample.
enum class PillowCheck {
  kNone,        // Pillow cannot read it right (see the sample's comment)
  kColour,      // a .cur: Pillow reads the colour image of its largest entry, without the mask
  kColourAlpha  // an .ico: Pillow reads every entry with its mask or alpha applied
};

struct CursorSample {
  std::string name;
  std::string extension;  // ".cur", ".ico" or ".ani"
  std::vector<std::uint8_t> bytes;
  CursorFile expected;
  PillowCheck pillow = PillowCheck::kNone;
};

// A picture of `width` x `height` drawn from `seed`: transparent pixels (0x00000000), with
// `inverted` pixels that invert the screen, opaque pixels in colours that fit `format`'s colour
// table, and for 32 bits and PNG with `partial_alpha`, every alpha from 0 to 255 (alpha-0 pixels
// keep a colour).
CursorPicture DrawCursorPicture(std::int32_t width, std::int32_t height, CursorPictureFormat format,
                                std::uint32_t seed, bool inverted = false,
                                bool partial_alpha = false);

// What the reader is to make of `picture`: its pixels, inverted ones as opaque black, and its
// hot spot (clamped into the picture), or its centre for an icon.
CursorImage ExpectedCursorImage(const CursorPicture& picture, bool icon);

// Every sample: each depth and PNG, several sizes in one file, icons, animations.
std::vector<CursorSample> CursorSamples();

void SetLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);
std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at);

// `ani` with a chunk inserted right after its "anih" chunk, and its RIFF size mended.
std::vector<std::uint8_t> InsertAniChunk(std::vector<std::uint8_t> ani, const char (&tag)[5],
                                         const std::vector<std::uint8_t>& data);
