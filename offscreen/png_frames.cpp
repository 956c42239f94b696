#include "offscreen/png_frames.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "support/output_file.h"

namespace {
// libpng reports errors by longjmp; the message is kept for the user.
struct PngErrorSink {
  std::jmp_buf jump;
  std::string message;
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
  sink->message = message;
  std::longjmp(sink->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's bytes go to the output file, which keeps a failure for the commit to report.
void OnPngWrite(png_structp png, png_bytep bytes, png_size_t size) {
  WriteOutput(*static_cast<OutputFile*>(png_get_io_ptr(png)), bytes, size);
}

void OnPngFlush(png_structp) {}

// Everything between creating and destroying libpng's structures, with no C++ object alive
// across the longjmp.
bool WriteRows(OutputFile& out, const PngFrames& frames, PngErrorSink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(sink.jump) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, &OnPngWrite, &OnPngFlush);
  // Large flat areas of a few colours: without row filters the files stay small (about
  // 5 kB at 800 x 600) and are written twice as fast as with libpng's filter search.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frames.width),
               static_cast<png_uint_32>(frames.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The pixels are RGBA; the alpha byte is dropped, since the window shows no transparency.
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_write_image(png, const_cast<png_bytepp>(frames.rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

std::string PngFrameName(long long frame) {
  char name[40];
  std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
  return name;
}

std::string OpenPngFrames(const std::string& dir, int width, int height, PngFrames& frames) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return "--png " + dir + ": cannot make the directory: " + error.message();
  if (!std::filesystem::is_directory(dir, error)) return "--png " + dir + ": not a directory";
  if (access(dir.c_str(), W_OK | X_OK) != 0)
    return "--png " + FileError(dir, "cannot write in the directory");
  frames.dir = dir;
  frames.width = width;
  frames.height = height;
  frames.rows.assign(static_cast<std::size_t>(height), nullptr);
  return "";
}

std::string WritePngFrame(PngFrames& frames, long long frame, const std::uint8_t* rgba) {
  const std::size_t stride = static_cast<std::size_t>(frames.width) * 4;
  for (int y = 0; y < frames.height; ++y)
    frames.rows[static_cast<std::size_t>(y)] =
        rgba + static_cast<std::size_t>(frames.height - 1 - y) * stride;

  OutputFile file;
  if (std::string error = OpenOutputFile(frames.dir + "/" + PngFrameName(frame), file);
      !error.empty())
    return error;
  PngErrorSink sink;
  if (!WriteRows(file, frames, sink)) {
    const std::string error = file.path + ": cannot be written: " + sink.message;
    AbandonOutputFile(file);
    return error;
  }
  return CommitOutputFile(file);
}
