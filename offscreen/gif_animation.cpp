#include "offscreen/gif_animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr std::uint32_t EMPTY_SLOT = 0xFFFFFFFFu;  // no 24-bit colour has this value
constexpr std::size_t SLOT_COUNT = 1024;           // a power of two, well above 256 colours

// A failed write is reported with its own reason rather than giflib's.
std::string GifError(const GifAnimation& gif, int code) {
  if (gif.file.error != 0) return OutputError(gif.file);
  return gif.file.path + ": cannot be written: " + GifErrorString(code);
}

int OnGifWrite(GifFileType* gif, const GifByteType* bytes, int size) {
  OutputFile& file = *static_cast<OutputFile*>(gif->UserData);
  WriteOutput(file, bytes, static_cast<std::size_t>(size));
  return file.error == 0 ? size : 0;
}

// Fills GIF.indices and GIF.palette with exactly the picture's colours. False when it has more
// than 256.
bool IndexColours(GifAnimation& gif, const std::uint8_t* rgba) {
  std::fill(gif.colour_slots.begin(), gif.colour_slots.end(), EMPTY_SLOT);
  gif.palette_size = 0;
  const std::size_t w = static_cast<std::size_t>(gif.width);
  const std::size_t h = static_cast<std::size_t>(gif.height);
  std::uint32_t last_rgb = EMPTY_SLOT;
  GifByteType last_index = 0;
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* row = rgba + (h - 1 - y) * w * 4;  // GL rows are bottom-up
    GifByteType* out = gif.indices.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t* p = row + x * 4;
      const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      if (rgb != last_rgb) {
        std::size_t slot = (rgb * 2654435761u >> 22) & (SLOT_COUNT - 1);
        while (gif.colour_slots[slot] != EMPTY_SLOT && gif.colour_slots[slot] != rgb)
          slot = (slot + 1) & (SLOT_COUNT - 1);
        if (gif.colour_slots[slot] == EMPTY_SLOT) {
          if (gif.palette_size == GIF_MAX_COLOURS) return false;
          gif.palette[gif.palette_size] = {p[0], p[1], p[2]};
          gif.colour_slots[slot] = rgb;
          gif.slot_indices[slot] = static_cast<GifByteType>(gif.palette_size);
          ++gif.palette_size;
        }
        last_rgb = rgb;
        last_index = gif.slot_indices[slot];
      }
      out[x] = last_index;
    }
  }
  return true;
}

// A colour map of the next power of two in size, as GIF needs; the extra entries are black.
ColorMapObject* MakeColourMap(const GifColorType* colours, int count) {
  GifColorType padded[256] = {};
  std::memcpy(padded, colours, sizeof(GifColorType) * static_cast<std::size_t>(count));
  return GifMakeMapObject(1 << GifBitSize(count), padded);
}

bool SamePalette(const GifAnimation& gif) {
  return gif.palette_size == gif.global_palette_size &&
         std::memcmp(gif.palette, gif.global_palette,
                     sizeof(GifColorType) * static_cast<std::size_t>(gif.palette_size)) == 0;
}

// The screen descriptor with the first picture's palette, and the block that makes viewers
// loop the animation for ever.
int WriteScreen(GifAnimation& gif) {
  std::memcpy(gif.global_palette, gif.palette, sizeof gif.palette);
  gif.global_palette_size = gif.palette_size;
  ColorMapObject* map = MakeColourMap(gif.palette, gif.palette_size);
  if (map == nullptr) return E_GIF_ERR_NOT_ENOUGH_MEM;
  EGifSetGifVersion(gif.gif, true);
  const int result = EGifPutScreenDesc(gif.gif, gif.width, gif.height, 8, 0, map);
  GifFreeMapObject(map);
  if (result != GIF_OK) return gif.gif->Error;
  static GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static GifByteType loop_forever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif.gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif.gif, sizeof application, application) != GIF_OK ||
      EGifPutExtensionBlock(gif.gif, sizeof loop_forever, loop_forever) != GIF_OK ||
      EGifPutExtensionTrailer(gif.gif) != GIF_OK)
    return gif.gif->Error;
  gif.screen_written = true;
  return GIF_OK;
}
}  // namespace

int GifDelay(long long frame, long long next_frame, double time_step) {
  const double hundredths = time_step * 100.0;
  const long delay = std::lrint(static_cast<double>(next_frame) * hundredths) -
                     std::lrint(static_cast<double>(frame) * hundredths);
  // Viewers show a picture meant for less than 0.02 s for 0.1 s instead.
  return static_cast<int>(std::clamp(delay, 2L, 65535L));
}

std::string OpenGifAnimation(const std::string& path, int width, int height, GifAnimation& gif) {
  if (std::string error = OpenOutputFile(path, gif.file); !error.empty()) return "--gif " + error;
  int code = 0;
  gif.gif = EGifOpen(&gif.file, &OnGifWrite, &code);
  if (gif.gif == nullptr) {
    AbandonOutputFile(gif.file);
    return path + ": cannot be written: " + GifErrorString(code);
  }
  gif.width = width;
  gif.height = height;
  gif.indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  gif.colour_slots.assign(SLOT_COUNT, EMPTY_SLOT);
  gif.slot_indices.assign(SLOT_COUNT, 0);
  return "";
}

std::string AddGifPicture(GifAnimation& gif, const std::uint8_t* rgba, int delay) {
  if (!IndexColours(gif, rgba))
    return gif.file.path + ": a picture has more than 256 colours, more than GIF holds";
  if (!gif.screen_written) {
    if (const int code = WriteScreen(gif); code != GIF_OK) return GifError(gif, code);
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
      GIF_OK)
    return GifError(gif, gif.gif->Error);

  // A picture whose colours differ from the first one's brings its own palette.
  ColorMapObject* local = SamePalette(gif) ? nullptr : MakeColourMap(gif.palette, gif.palette_size);
  const int put = EGifPutImageDesc(gif.gif, 0, 0, gif.width, gif.height, false, local);
  if (local != nullptr) GifFreeMapObject(local);
  if (put != GIF_OK) return GifError(gif, gif.gif->Error);
  for (int y = 0; y < gif.height; ++y) {
    if (EGifPutLine(gif.gif, gif.indices.data() + static_cast<std::size_t>(y) * gif.width,
                    gif.width) != GIF_OK)
      return GifError(gif, gif.gif->Error);
  }
  // A full disk or a closed pipe ends the run now rather than after its last frame.
  if (gif.file.error != 0) return OutputError(gif.file);
  return "";
}

std::string FinishGifAnimation(GifAnimation& gif) {
  int code = 0;
  const int result = EGifCloseFile(gif.gif, &code);  // writes the trailer
  gif.gif = nullptr;
  if (result != GIF_OK) {
    const std::string error = GifError(gif, code);
    AbandonOutputFile(gif.file);
    return error;
  }
  return CommitOutputFile(gif.file);
}

void AbandonGifAnimation(GifAnimation& gif) {
  if (gif.gif != nullptr) {
    int code = 0;
    EGifCloseFile(gif.gif, &code);
    gif.gif = nullptr;
  }
  AbandonOutputFile(gif.file);
}
