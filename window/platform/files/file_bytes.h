#pragma once
// Reading a whole file into memory, for the loaders of pictures and cursors.

#include <cstddef>
#include <vector>

// Reads the file named `name` into `bytes`. False for a file that cannot be opened or read, or
// that is larger than `max_bytes` (nothing is allocated for it); errno then says why (EFBIG for
// one too large, EISDIR for a folder, EIO for one that shrank while it was read).
bool ReadWholeFile(const char* name, std::vector<unsigned char>& bytes, std::size_t max_bytes);
