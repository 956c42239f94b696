#pragma once
// How the tests of the demo on a virtual X server wait for what the program does in its own time.

#include <chrono>
#include <functional>
#include <thread>

// Asks DONE every 50 ms until it holds or SECONDS have passed; its last answer.
inline bool WaitUntil(double seconds, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

inline void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
