// gelva2d-sim without --png and --gif needs no GL driver and no X11: it links none, and runs
// where every GL and X library is broken. Only the picture helper loads them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"

namespace {
namespace fs = std::filesystem;

const char* const GL_AND_X_LIBRARIES[] = {
    "libGL.so.1",  "libEGL.so.1", "libOpenGL.so.0", "libGLX.so.0",    "libGLdispatch.so.0",
    "libGLU.so.1", "libX11.so.6", "libgbm.so.1",    "libpng16.so.16", "libgif.so.7"};

TEST(NoGlDriver, TheRunnerLinksNoGlX11OrPictureLibrary) {
  const CommandResult ldd = RunCommand(std::string("ldd ") + GELVA2D_SIM_BINARY);
  ASSERT_EQ(ldd.exit_code, 0) << ldd.output;
  ASSERT_NE(ldd.output.find("libc.so"), std::string::npos) << ldd.output;
  for (const char* library : GL_AND_X_LIBRARIES)
    EXPECT_EQ(ldd.output.find(library), std::string::npos) << library << " in\n" << ldd.output;
}

TEST(NoGlDriver, TheRunnerWorksWhereEveryGlAndXLibraryIsBroken) {
  // Empty files under the libraries' names come first in the search path: a program that
  // loaded any of them would stop with "file too short".
  char pattern[] = "/tmp/gelva2d-broken-gl-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  for (const char* library : GL_AND_X_LIBRARIES) std::ofstream(dir + "/" + library);
  const std::string env = "LD_LIBRARY_PATH=" + dir + " ";

  const CommandResult plain =
      RunCommand(env + GELVA2D_SIM_BINARY + " --frames 120 --every 60 --drag '10:-4,3;90:0,0'");
  EXPECT_EQ(plain.exit_code, 0) << plain.output.substr(0, 400);
  EXPECT_NE(plain.output.find("\n120,2,33,"), std::string::npos) << plain.output.substr(0, 400);

  // Pictures do need them: the helper that draws cannot even start here.
  const CommandResult pictures =
      RunCommand(env + GELVA2D_SIM_BINARY + " --frames 1 --png " + dir + "/frames");
  EXPECT_NE(pictures.exit_code, 0);
  EXPECT_NE(pictures.output.find("file too short"), std::string::npos) << pictures.output;
  EXPECT_FALSE(fs::exists(dir + "/frames"));
  fs::remove_all(dir);
}

}  // namespace
