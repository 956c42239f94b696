// Where gelva2d-sim's pictures go when the name given is not a plain file: devices and named
// pipes are written straight into and stay what they were, links stay links, and a run stopped
// by a signal leaves a previous file as it was and no temporary file. Needs Mesa's EGL.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "tests/sim/picture_files.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace {
namespace fs = std::filesystem;

CommandResult RunSim(const std::string& args) {
  return RunCommand(std::string(GELVA2D_SIM_BINARY) + " " + args);
}

bool IsCharacterDevice(const std::string& path, dev_t device) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == device;
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    names.insert(entry.path().lexically_relative(folder).string());
  return names;
}

struct DeviceCase {
  const char* name;
  const char* device;
  unsigned major, minor;
  int exit_code;
  const char* message;  // after "gelva2d-sim: DEVICE"; empty when it succeeds
};

void PrintTo(const DeviceCase& c, std::ostream* out) {
  *out << c.name;
}

class GifIntoADevice : public testing::TestWithParam<DeviceCase> {};

TEST_P(GifIntoADevice, IsWrittenStraightIntoItAndTheDeviceStaysADevice) {
  const DeviceCase& c = GetParam();
  const dev_t device = makedev(c.major, c.minor);
  ScratchDir scratch;
  std::vector<std::string> targets;
  // As root (as in CI), a node of the test's own comes first: a fault would replace that one,
  // and stop the test before it could replace the machine's.
  if (geteuid() == 0) {
    const std::string own = scratch.path + "/device";
    ASSERT_EQ(mknod(own.c_str(), S_IFCHR | 0666, device), 0);
    targets.push_back(own);
  }
  targets.push_back(c.device);
  for (const std::string& target : targets) {
    // The CSV comes with the messages.
    const CommandResult run = RunSim("--frames 30 --every 3 --gif " + target);
    EXPECT_EQ(run.exit_code, c.exit_code) << target << ": " << run.output.substr(0, 400);
    if (*c.message != '\0') {
      EXPECT_NE(run.output.find("gelva2d-sim: " + target + c.message), std::string::npos)
          << run.output.substr(0, 400);
    }
    ASSERT_TRUE(IsCharacterDevice(target, device)) << target << " is no longer the device";
  }
  EXPECT_EQ(Names(scratch.path).size(), targets.size() - 1);  // nothing made beside it
}

INSTANTIATE_TEST_SUITE_P(PictureTargets, GifIntoADevice,
                         testing::Values(DeviceCase{"Null", "/dev/null", 1, 3, 0, ""},
                                         DeviceCase{
                                             "Full", "/dev/full", 1, 7, 1,
                                             ": cannot be written: No space left on device"}),
                         CaseName{});

TEST(PictureTargets, AGifThroughALinkAndThroughANamedPipeIsTheSameFile) {
  ScratchDir scratch;
  const std::string args = "--frames 12 --every 3 --size 160x120 --drag '2:-4,3;12:-6,5' --gif ";
  fs::create_directory(scratch.path + "/pictures");
  // A relative link to a file that does not exist yet, resolved from the link's own folder.
  fs::create_symlink("pictures/run.gif", scratch.path + "/link.gif");
  const CommandResult linked = RunSim(args + scratch.path + "/link.gif > /dev/null");
  ASSERT_EQ(linked.exit_code, 0) << linked.output;
  EXPECT_TRUE(fs::is_symlink(scratch.path + "/link.gif"));
  const std::string gif = ReadWholeFile(scratch.path + "/pictures/run.gif");
  Animation animation;
  std::string error;
  ASSERT_TRUE(ReadGif(scratch.path + "/pictures/run.gif", animation, &error)) << error;
  EXPECT_EQ(animation.pictures.size(), 4u);

  const std::string pipe = scratch.path + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fcntl(reader, F_SETFL, 0);
  // A writer of the test's own keeps the reader going until the run is over, even if the run
  // never opened the pipe.
  const int keep_open = open(pipe.c_str(), O_WRONLY);
  std::string received;
  std::thread read_all([&] {
    char buffer[65536];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
  });
  const CommandResult piped = RunSim(args + pipe + " > /dev/null");
  close(keep_open);
  read_all.join();
  close(reader);
  EXPECT_EQ(piped.exit_code, 0) << piped.output;
  EXPECT_EQ(received.size(), gif.size());
  EXPECT_TRUE(received == gif);
  struct stat status {};
  EXPECT_TRUE(lstat(pipe.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
  EXPECT_EQ(Names(scratch.path),
            (std::set<std::string>{"link.gif", "pictures", "pictures/run.gif", "pipe"}));
}

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

class StoppedRun : public testing::TestWithParam<SignalCase> {};

TEST_P(StoppedRun, EndsByTheSignalLeavingThePreviousGifAndNoTemporaryFile) {
  const int signal = GetParam().signal;
  ScratchDir scratch;
  std::string gif = scratch.path + "/run.gif";
  std::ofstream(gif) << "previous";
  // Started as a shell starts a program in the foreground: the signal has its default action.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  std::string binary = GELVA2D_SIM_BINARY, frames = "--frames", many = "100000000",
              every = "--every", three = "3", gif_option = "--gif", size = "--size",
              small = "64x48";
  char* argv[] = {binary.data(),     frames.data(), many.data(), every.data(), three.data(),
                  gif_option.data(), gif.data(),    size.data(), small.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, binary.c_str(), &files, &attributes, argv, environ), 0);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);

  // Wait for the temporary file beside run.gif: the run is writing the animation then.
  bool writing = false;
  int status = 0;
  for (int tries = 0; tries < 6000 && !writing; ++tries) {
    writing = Names(scratch.path).size() == 2;
    if (!writing && waitpid(child, &status, WNOHANG) == child) FAIL() << "ended early: " << status;
    if (!writing) usleep(10000);
  }
  EXPECT_TRUE(writing) << "no temporary file appeared";
  kill(child, signal);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), signal);  // a shell shows 128 + the signal's number
  EXPECT_EQ(Names(scratch.path), std::set<std::string>{"run.gif"});
  EXPECT_EQ(ReadWholeFile(gif), "previous");
}

INSTANTIATE_TEST_SUITE_P(PictureTargets, StoppedRun,
                         testing::Values(SignalCase{"Interrupt", SIGINT},
                                         SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"HangUp", SIGHUP}),
                         CaseName{});

}  // namespace
