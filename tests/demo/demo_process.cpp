/*
 * Forks and executes a program, then follows that child by its pid. Running polls with a waitpid
 * that does not block and notes in ended_ that the child was reaped; WaitForExit loops on it, and
 * the destructor kills only while ended_ is unset, since a reaped pid may belong to another
 * process.
 */
#include "tests/demo/demo_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

DemoProcess::DemoProcess(const char* binary, const char* stderr_path,
                         const std::vector<std::string>& arguments) {
  // Made before the fork: the child only calls what is safe after it.
  std::vector<char*> argv{const_cast<char*>(binary)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    if (stderr_path != nullptr) {
      const int fd = open(stderr_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) dup2(fd, STDERR_FILENO);
    }
    execv(binary, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
    // the parent, and WaitForExit then returns 127.
    _exit(127);
  }
}

DemoProcess::~DemoProcess() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

bool DemoProcess::Running() {
  if (ended_ || pid_ <= 0) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

int DemoProcess::WaitForExit(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Running()) {
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return (ended_ && WIFEXITED(status_)) ? WEXITSTATUS(status_) : -1;
}
