/*
 * Forks Xvfb with the write end of a pipe, blocks until it reports a display number, then caches
 * the name so that later calls return it without starting a second server.
 */
#include "tests/render/virtual_x_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

pid_t server_pid = -1;
std::string display_name;

void StopServer() {
  // The check matters: kill with -1 would signal every process it is permitted to.
  if (server_pid <= 0) return;
  kill(server_pid, SIGTERM);
  waitpid(server_pid, nullptr, 0);
  server_pid = -1;
}

}  // namespace

std::string StartVirtualXServer(std::string* error) {
  if (!display_name.empty()) return display_name;
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "pipe failed";
    return "";
  }
  const pid_t pid = fork();
  if (pid < 0) {
    *error = "fork failed";
    return "";
  }
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only if execlp fails; _exit skips the exit handlers inherited from the parent.
    _exit(127);
  }
  // Unless the parent closes its copy, the read loop never sees end of file when Xvfb dies without
  // reporting.
  close(fds[1]);
  server_pid = pid;
  std::atexit(StopServer);

  // Xvfb writes the display number followed by a newline once it accepts connections.
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    *error = "Xvfb did not report a display (is the xvfb package installed?)";
    StopServer();
    return "";
  }
  display_name = ":" + number;
  setenv("DISPLAY", display_name.c_str(), 1);
  return display_name;
}
