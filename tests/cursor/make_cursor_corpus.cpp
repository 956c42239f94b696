// Writes every cursor sample into a directory, for Pillow to decode and the fuzzer to start
// from: NAME.cur, NAME.ico or NAME.ani, and manifest.txt with one line a sample: NAME, its
// extension and how Pillow can check it ("none", "colour" or "colour_alpha").
//   make_cursor_corpus DIRECTORY

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/cursor/cursor_samples.h"

namespace {

const char* CheckName(PillowCheck check) {
  switch (check) {
    case PillowCheck::kColour:
      return "colour";
    case PillowCheck::kColourAlpha:
      return "colour_alpha";
    case PillowCheck::kNone:
      break;
  }
  return "none";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cursor_corpus DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  std::ofstream manifest(dir / "manifest.txt");
  for (const CursorSample& sample : CursorSamples()) {
    std::ofstream file(dir / (sample.name + sample.extension), std::ios::binary);
    file.write(reinterpret_cast<const char*>(sample.bytes.data()),
               static_cast<std::streamsize>(sample.bytes.size()));
    if (!file) {
      std::fprintf(stderr, "make_cursor_corpus: cannot write %s\n", sample.name.c_str());
      return 1;
    }
    manifest << sample.name << ' ' << sample.extension << ' ' << CheckName(sample.pillow) << '\n';
  }
  return manifest ? 0 : 1;
}
