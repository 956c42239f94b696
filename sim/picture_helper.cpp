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
  const std::string helper = exe.substr(0, exe.rfind('/') + 1) + PICTURE_HELPER_NAME;
  execv(helper.c_str(), argv);
  std::fprintf(stderr, "gelva2d-sim: cannot start the picture writer %s: %s\n", helper.c_str(),
               std::strerror(errno));
}
