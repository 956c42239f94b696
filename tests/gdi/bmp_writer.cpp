#include "tests/gdi/bmp_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// File header and a 40-byte info header for an uncompressed picture.
std::vector<std::uint8_t> Headers(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                  std::uint32_t table_entries, std::size_t data_size,
                                  std::uint32_t compression = 0) {
  std::vector<std::uint8_t> out;
  const std::uint32_t offset = 14 + 40 + 4 * table_entries;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + static_cast<std::uint32_t>(data_size));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, bits);
  for (std::uint32_t v :
       {compression, static_cast<std::uint32_t>(data_size), 2835u, 2835u, table_entries, 0u})
    Put32(out, v);
  return out;
}

}  // namespace

std::vector<std::uint8_t> Bmp24(std::int32_t width, std::int32_t height,
                                const std::vector<std::uint32_t>& pixels) {
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> out = Headers(width, height, 24, 0, stride * height);
  for (std::int32_t y = height - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      out.push_back(static_cast<std::uint8_t>(p));
      out.push_back(static_cast<std::uint8_t>(p >> 8));
      out.push_back(static_cast<std::uint8_t>(p >> 16));
    }
    out.resize(start + stride, 0);
  }
  return out;
}

std::vector<std::uint8_t> Bmp8(std::int32_t width, std::int32_t height,
                               const std::vector<std::uint8_t>& indices,
                               const std::vector<DibColor>& table) {
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  std::vector<std::uint8_t> out =
      Headers(width, height, 8, static_cast<std::uint32_t>(table.size()), stride * height);
  for (const DibColor& c : table) {
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }
  for (std::int32_t y = height - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    for (std::int32_t x = 0; x < width; ++x)
      out.push_back(indices[static_cast<std::size_t>(y) * width + x]);
    out.resize(start + stride, 0);
  }
  return out;
}

std::vector<std::uint8_t> BmpRaw(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                 std::uint32_t compression, const std::vector<DibColor>& table,
                                 const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out = Headers(
      width, height, bits, static_cast<std::uint32_t>(table.size()), data.size(), compression);
  for (const DibColor& c : table) {
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}
