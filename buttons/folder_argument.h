#pragma once
// The command line of the programs that draw sample files at build time
// (gelva2d-button-pictures, gelva2d-cursor-files): one folder to write into, or --help, or
// --version, with the project's conventions (support/command_line.h).

#include <optional>
#include <string>

// Reads argv[1..argc-1]. Answers the exit status when the program ends here (0 after the usage
// or the version, 2 after a refused command line), or nothing with FOLDER set. An argument
// beginning with '-' is an option, never a folder: "./-name" names a folder of that name.
std::optional<int> TakeFolderArgument(int argc, const char* const* argv, const char* program,
                                      const char* usage, std::string& folder);
