#pragma once
// Writing a file so that it appears under its final name only when complete: the data goes to
// a temporary file beside it, which is renamed over the final name at the end, or removed on
// failure. An interrupted run leaves at most a hidden ".NAME.XXXXXX" file, never a half file.

#include <cstdio>
#include <string>

struct ReplacingFile {
  std::string final_path;
  std::string temp_path;
  int fd = -1;  // the temporary file, opened by Begin; the writer closes it when done
};

// Opens a new temporary file beside PATH. Returns an empty string or a message.
std::string BeginReplacingFile(const std::string& path, ReplacingFile& file);

// After the writer has closed FD: gives the temporary file the permissions a newly created
// file would get and renames it to the final name. On failure the temporary file is removed.
// Returns an empty string or a message.
std::string CommitReplacingFile(ReplacingFile& file);

// After the writer has closed FD, or gave up: removes the temporary file, if any.
void AbandonReplacingFile(ReplacingFile& file);

// "PATH: what went wrong" with the text of errno.
std::string FileError(const std::string& path, const char* what);
