/*
 * Reads the command's output to its end before pclose waits for the exit status, since a child
 * still writing to a full pipe could not finish.
 */
#include "tests/support/run_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

CommandResult RunCommand(const std::string& command) {
  const std::string full = command + " 2>&1";
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  std::array<char, 65536> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
