#pragma once
// The real demo program started as a child process on the test's X server.

#include <sys/types.h>

#include <string>
#include <vector>

class DemoProcess {
 public:
  // Starts the program (the demo or another of ours) with `arguments` and the current environment
  // (DISPLAY included); its standard error goes to `stderr_path` when one is given.
  explicit DemoProcess(const char* binary, const char* stderr_path = nullptr,
                       const std::vector<std::string>& arguments = {});
  ~DemoProcess();  // kills the program if it still runs
  DemoProcess(const DemoProcess&) = delete;
  DemoProcess& operator=(const DemoProcess&) = delete;

  // Waits up to `seconds` for the program to end; its exit code, or -1 when it did not end
  // (or ended by a signal).
  int WaitForExit(double seconds);
  bool Running();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

