#pragma once
// What every program of the project does with its command line, so that they all answer alike:
//
//   --help (or -h)  the usage on standard output, exit status 0, before anything else is done
//   --version       "PROGRAM VERSION" on standard output, exit status 0, likewise
//   a refused one   "PROGRAM: what is wrong" and "Try 'PROGRAM --help'." on standard error,
//                   exit status 2
//
// Every other message a program writes on standard error begins with "PROGRAM: " too.

#include <string>

// The exit status of a refused command line.
constexpr int COMMAND_LINE_REFUSED = 2;

// Which of --help (or -h) and --version comes first among argv[1..argc-1], wherever it stands:
// either answers before anything else on the line is looked at.
enum class HelpOrVersion { Neither, Help, Version };
HelpOrVersion HelpOrVersionAsked(int argc, const char* const* argv);

// What is wrong with an argument the program does not take: "unknown option '--x'" for one that
// begins with '-', "unexpected argument 'x'" for any other.
std::string UnknownArgument(const char* argument);

// Says why the command line of PROGRAM is refused, in the shape above; answers
// COMMAND_LINE_REFUSED.
int RefuseCommandLine(const char* program, const std::string& message);
