#pragma once
// Writes small BMP pictures for tests and benchmarks: 24-bit from 0x00RRGGBB pixels, or 8-bit
// from colour indices and a colour table. Rows are given top row first; files are bottom-up.

#include <cstdint>
#include <string>
#include <vector>

#include "window/platform/files/dib_reader.h"

std::vector<std::uint8_t> Bmp24(std::int32_t width, std::int32_t height,
                                const std::vector<std::uint32_t>& pixels);
std::vector<std::uint8_t> Bmp8(std::int32_t width, std::int32_t height,
                               const std::vector<std::uint8_t>& indices,
                               const std::vector<DibColor>& table);
// Any 40-byte-header picture: the fields as given, the colour table, then `data` as it is.
std::vector<std::uint8_t> BmpRaw(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                 std::uint32_t compression, const std::vector<DibColor>& table,
                                 const std::vector<std::uint8_t>& data);
// Writes `bytes` to `path`; stops the test program when it cannot.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
