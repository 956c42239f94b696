/*
 * Scans arguments and words refusals, but leaves exiting to the caller through the returned
 * values.
 */
#include "support/command_line.h"

#include <cstdio>
#include <cstring>

HelpOrVersion HelpOrVersionAsked(int argc, const char* const* argv) {
  // The first match ends the scan, so "x --version -h" gives Version.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
      return HelpOrVersion::Help;
    if (std::strcmp(argv[i], "--version") == 0) return HelpOrVersion::Version;
  }
  return HelpOrVersion::Neither;
}

std::string UnknownArgument(const char* argument) {
  // An empty argument starts with its terminator, so it counts as unexpected.
  return std::string(argument[0] == '-' ? "unknown option '" : "unexpected argument '") + argument +
         "'";
}

int RefuseCommandLine(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, message.c_str(), program);
  return COMMAND_LINE_REFUSED;
}
