/*
 * Gives the sample-drawing programs one shared command line, printing the usage or version itself
 * and handing back either an exit status or the folder.
 */
#include "buttons/folder_argument.h"

#include <cstdio>
#include <cstring>

#include "gelva2d_version.h"
#include "support/command_line.h"

std::optional<int> TakeFolderArgument(int argc, const char* const* argv, const char* program,
                                      const char* usage, std::string& folder) {
  switch (HelpOrVersionAsked(argc, argv)) {
    case HelpOrVersion::Help:
      std::fputs(usage, stdout);
      return 0;
    case HelpOrVersion::Version:
      std::printf("%s %s\n", program, GELVA2D_VERSION);
      return 0;
    case HelpOrVersion::Neither:
      break;
  }
  // Checked before the count, so a mistyped option is named even when the number of arguments is
  // wrong too.
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') return RefuseCommandLine(program, UnknownArgument(argv[i]));
  // An empty name is refused because callers append "/" and a file name, which would then point to
  // the root directory.
  if (argc != 2 || argv[1][0] == '\0')
    return RefuseCommandLine(program, argc < 2 ? "no folder DIR given" : "one folder DIR, no more");
  folder = argv[1];
  return std::nullopt;
}
