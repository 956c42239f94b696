#pragma once
// Runs a program from a test through the shell and collects what it printed.

#include <string>

struct CommandResult {
  int exit_code;       // -1 when the program could not start or ended by a signal
  std::string output;  // standard output and standard error, interleaved as written
};
CommandResult RunCommand(const std::string& command);
