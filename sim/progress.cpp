#include "sim/progress.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {
constexpr std::int64_t REDRAW_NS = 250'000'000;

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// "1h02m", "3m07s" or "12s".
void FormatDuration(char* out, std::size_t capacity, double seconds) {
  const long long s = static_cast<long long>(seconds + 0.5);
  if (s >= 3600)
    std::snprintf(out, capacity, "%lldh%02lldm", s / 3600, s / 60 % 60);
  else if (s >= 60)
    std::snprintf(out, capacity, "%lldm%02llds", s / 60, s % 60);
  else
    std::snprintf(out, capacity, "%llds", s);
}
}  // namespace

void FormatProgress(char* out, std::size_t capacity, long long frame, long long total,
                    double elapsed_seconds) {
  const double rate = elapsed_seconds > 0 ? frame / elapsed_seconds : 0.0;
  char left[32] = "?";
  if (rate > 0) FormatDuration(left, sizeof left, (total - frame) / rate);
  std::snprintf(out, capacity, "frame %lld of %lld (%.0f%%), %.1f frames/s, %s left", frame, total,
                total > 0 ? 100.0 * frame / total : 100.0, rate, left);
}

void BeginProgress(SimProgress& progress, long long total) {
  progress = SimProgress{};
  // Not when the rows themselves go to a terminal: they show how far the run is, and a line
  // redrawn among them would garble them.
  progress.shown = isatty(STDERR_FILENO) == 1 && isatty(STDOUT_FILENO) == 0;
  progress.total = total;
  progress.started_ns = progress.drawn_ns = NowNs();
}

void ShowProgress(SimProgress& progress, long long frame) {
  if (!progress.shown) return;
  const std::int64_t now = NowNs();
  if (now - progress.drawn_ns < REDRAW_NS) return;
  progress.drawn_ns = now;
  char line[160];
  FormatProgress(line, sizeof line, frame, progress.total,
                 static_cast<double>(now - progress.started_ns) / 1e9);
  // Back to the start of the line, the new text, the rest of the old one erased.
  std::fprintf(stderr, "\r%s\033[K", line);
  std::fflush(stderr);
  progress.drawn = true;
}

void EndProgress(SimProgress& progress) {
  if (progress.drawn) {
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
  }
  progress.drawn = false;
}
