#pragma once
// The looping animated GIF of --gif FILE, written with giflib. Each picture gets a palette of
// exactly its own colours (the scene has only a handful), so no colour is approximated.

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/output_file.h"

struct GifAnimation {
  OutputFile file;  // giflib writes into it: a GifAnimation must not move while open
  GifFileType* gif = nullptr;
  int width = 0;
  int height = 0;
  bool screen_written = false;
  std::vector<GifByteType> indices;  // one picture's palette indices, top row first
  GifColorType palette[256];
  int palette_size = 0;
  GifColorType global_palette[256];  // the first picture's, shared by the pictures that match
  int global_palette_size = 0;
  // A hash table from RGB to palette index, rebuilt for each picture.
  std::vector<std::uint32_t> colour_slots;
  std::vector<GifByteType> slot_indices;
};

// The time a picture of FRAME stays on screen before the picture of NEXT_FRAME, in GIF's
// hundredths of a second, so that the animation keeps the simulation's pace of TIME_STEP
// seconds per frame without drifting through rounding. At least 0.02 s, the shortest time
// viewers honour; at most GIF's 655.35 s.
int GifDelay(long long frame, long long next_frame, double time_step);

// Starts the animation in PATH (see support/output_file.h). Returns an empty string or a message.
std::string OpenGifAnimation(const std::string& path, int width, int height, GifAnimation& gif);

// Appends one picture from RGBA rows, bottom row first, shown for DELAY hundredths of a
// second. Returns an empty string or a message.
std::string AddGifPicture(GifAnimation& gif, const std::uint8_t* rgba, int delay);

// Ends the animation and gives it its final name. Returns an empty string or a message.
std::string FinishGifAnimation(GifAnimation& gif);

// Gives up: closes the file and removes its temporary file, if any.
void AbandonGifAnimation(GifAnimation& gif);

// How many distinct colours a palette may hold; more in one picture is an error.
constexpr int GIF_MAX_COLOURS = 256;
