#pragma once
// How far a long run is, on standard error when it is a terminal: frames done of all, frames a
// second and the time left, redrawn in place a few times a second. Nothing at all when standard
// error is not a terminal, so that scripts and logs stay clean, nor when the CSV itself goes to
// the terminal.

#include <cstddef>
#include <cstdint>

struct SimProgress {
  bool shown = false;  // standard error is a terminal
  long long total = 0;
  std::int64_t started_ns = 0;
  std::int64_t drawn_ns = 0;  // when the line was last drawn
  bool drawn = false;         // a line is on the terminal
};

// Starts the count for TOTAL frames.
void BeginProgress(SimProgress& progress, long long total);
// After FRAME: redraws the line when a quarter of a second has passed since it was last drawn.
void ShowProgress(SimProgress& progress, long long frame);
// Clears the line, leaving the terminal as it was.
void EndProgress(SimProgress& progress);

// The line for FRAME of TOTAL after ELAPSED seconds, written into OUT (CAPACITY bytes).
void FormatProgress(char* out, std::size_t capacity, long long frame, long long total,
                    double elapsed_seconds);
