#include "sim/picture_helper.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

const char* const PICTURE_HELPER_NAME = "gelva2d-sim-pictures";

void ExecPictureHelper(char** argv) {
  // The directory of this executable, not of argv[0], which may be a bare name from PATH.
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::fprintf(stderr, "gelva2d-sim: cannot find its own executable: %s\n", std::strerror(errno));
    return;
  }
  const std::string exe(self, static_cast<std::size_t>(length));
  const std::string directory = exe.substr(0, exe.rfind('/') + 1);
  // Beside this program in a build tree; installed, in the package's folder of helper programs,
  // GELVA2D_PICTURE_HELPER_DIR relative to this program's folder.
  const std::string beside = directory + PICTURE_HELPER_NAME;
  execv(beside.c_str(), argv);
  std::string helper = beside;
  if (errno == ENOENT) {
    helper = directory + GELVA2D_PICTURE_HELPER_DIR + "/" + PICTURE_HELPER_NAME;
    execv(helper.c_str(), argv);
  }
  std::fprintf(stderr, "gelva2d-sim: cannot start the picture writer %s: %s\n", helper.c_str(),
               std::strerror(errno));
}
