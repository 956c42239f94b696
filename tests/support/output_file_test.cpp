// Output files (support/output_file.h): where the bytes end up for each kind of thing a name can
// be, what is refused, what a failure part way leaves, the order in which the data and the name
// reach the disk, and what a stopping signal leaves.

#include "support/output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/output_file_internal.h"
#include "tests/support/case_name.h"

namespace {
namespace fs = std::filesystem;

// A failure names its case rather than dumping the case's bytes.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// A folder of its own for each test, removed with everything in it.
struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/gelva2d-output-XXXXXX";
    path = mkdtemp(pattern);
    chmod(path.c_str(), 0755);  // so that an ordinary user can reach what a case makes
  }
  ~Scratch() {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, ignored))
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
        chmod(entry.path().c_str(), 0755);
    fs::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// SIZE bytes that differ from one position to the next, so a lost or repeated piece shows.
std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return bytes;
}

// Every name under FOLDER, relative to it; links are not followed.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    names.insert(entry.path().lexically_relative(folder).string());
  return names;
}

mode_t KindOf(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & S_IFMT;
}

mode_t PermissionsOf(const std::string& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Makes what a case's folder holds: "d NAME" a folder, "f NAME TEXT" a file, "l NAME TARGET" a
// link (ABS/ at the start of TARGET stands for the folder itself), "r NAME" makes the folder
// NAME read-only.
void Make(const Scratch& scratch, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string kind, name, value;
    words >> kind >> name >> value;
    if (kind == "d") fs::create_directory(scratch / name);
    if (kind == "f") Put(scratch / name, value);
    if (kind == "l") {
      if (value.rfind("ABS/", 0) == 0) value = scratch / value.substr(4);
      fs::create_symlink(value, scratch / name);
    }
    if (kind == "r") chmod((scratch / name).c_str(), 0555);
  }
}

// Writes BYTES as an ordinary user (nobody) when the tests run as root, since root may write in
// any folder; returns the message.
std::string WriteAsOrdinaryUser(const std::string& path, const std::string& bytes) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(2);
    const std::string message = WriteWholeOutputFile(path, bytes.data(), bytes.size());
    const bool sent =
        write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    _exit(sent ? 0 : 3);
  }
  close(channel[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return message;
}

// --- Regular files and links: the bytes land in the file at the end of the chain -------------

struct PlaceCase {
  const char* name;
  std::vector<std::string> before;  // see Make
  const char* written;              // the name given
  const char* lands_in;             // where the bytes must be
  std::vector<std::string> links;   // names that must still be links
  std::set<std::string> after;      // every name in the folder afterwards
};

class WhereTheBytesGo : public testing::TestWithParam<PlaceCase> {};

TEST_P(WhereTheBytesGo, IntoTheFileAtTheEndOfTheLinksAndNothingElseIsLeft) {
  const PlaceCase& c = GetParam();
  Scratch scratch;
  Make(scratch, c.before);
  // More than one buffer's worth, so that the file is written in several pieces.
  const std::string bytes = Bytes(200000);
  EXPECT_EQ(WriteWholeOutputFile(scratch / c.written, bytes.data(), bytes.size()), "");
  EXPECT_EQ(KindOf(scratch / c.lands_in), S_IFREG);
  EXPECT_TRUE(Read(scratch / c.lands_in) == bytes);
  for (const std::string& link : c.links) EXPECT_EQ(KindOf(scratch / link), S_IFLNK) << link;
  EXPECT_EQ(Names(scratch.path), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    OutputFiles, WhereTheBytesGo,
    testing::Values(PlaceCase{"NewFile", {}, "a.gif", "a.gif", {}, {"a.gif"}},
                    PlaceCase{"ExistingFile", {"f a.gif old"}, "a.gif", "a.gif", {}, {"a.gif"}},
                    PlaceCase{"LinkToAnExistingFile",
                              {"f real.gif old", "l a.gif real.gif"},
                              "a.gif",
                              "real.gif",
                              {"a.gif"},
                              {"a.gif", "real.gif"}},
                    PlaceCase{"LinkToAMissingFileInAnotherFolder",
                              {"d sub", "l a.gif sub/new.gif"},
                              "a.gif",
                              "sub/new.gif",
                              {"a.gif"},
                              {"a.gif", "sub", "sub/new.gif"}},
                    PlaceCase{"ChainResolvedFromEachLinksOwnFolder",
                              {"d sub", "l a.gif sub/b.gif", "l sub/b.gif c.gif"},
                              "a.gif",
                              "sub/c.gif",
                              {"a.gif", "sub/b.gif"},
                              {"a.gif", "sub", "sub/b.gif", "sub/c.gif"}},
                    PlaceCase{"AbsoluteLinkToAnExistingFile",
                              {"d sub", "f sub/real.gif old", "l a.gif ABS/sub/real.gif"},
                              "a.gif",
                              "sub/real.gif",
                              {"a.gif"},
                              {"a.gif", "sub", "sub/real.gif"}}),
    CaseName{});

struct PermissionCase {
  const char* name;
  mode_t umask;
  int existing;  // the replaced file's permissions, or -1 for a new file
  mode_t expected;
};

class PermissionBits : public testing::TestWithParam<PermissionCase> {};

TEST_P(PermissionBits, AReplacedFileKeepsItsOwnAndANewFileGetsTheUmasks) {
  const PermissionCase& c = GetParam();
  Scratch scratch;
  const std::string path = scratch / "a.png";
  if (c.existing >= 0) {
    Put(path, "old");
    chmod(path.c_str(), static_cast<mode_t>(c.existing));
  }
  const mode_t previous_umask = umask(c.umask);
  const std::string message = WriteWholeOutputFile(path, "new", 3);
  umask(previous_umask);
  EXPECT_EQ(message, "");
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(PermissionsOf(path), c.expected) << std::oct << PermissionsOf(path);
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, PermissionBits,
                         testing::Values(PermissionCase{"NewWithUmask022", 022, -1, 0644},
                                         PermissionCase{"NewWithUmask077", 077, -1, 0600},
                                         PermissionCase{"Replaced0640", 022, 0640, 0640},
                                         PermissionCase{"Replaced0666DespiteUmask077", 077, 0666,
                                                        0666}),
                         CaseName{});

// --- Devices, pipes and sockets: written straight into, and still what they were ------------

TEST(WritingStraightInto, ANamedPipeReadByAThread) {
  Scratch scratch;
  const std::string path = scratch / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fcntl(reader, F_SETFL, 0);
  // A writer of the test's own keeps the reader waiting until the file is done: then the reader
  // sees the end even if nothing came.
  const int keep_open = open(path.c_str(), O_WRONLY);
  std::string received;
  std::thread read_all([&] {
    char buffer[65536];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
  });
  // Far more than the pipe holds: the writes wait for the reader.
  const std::string bytes = Bytes(1 << 20);
  EXPECT_EQ(WriteWholeOutputFile(path, bytes.data(), bytes.size()), "");
  close(keep_open);
  read_all.join();
  close(reader);
  EXPECT_EQ(received.size(), bytes.size());
  EXPECT_TRUE(received == bytes);
  EXPECT_EQ(KindOf(path), S_IFIFO);
  EXPECT_EQ(Names(scratch.path), std::set<std::string>{"pipe"});
}

TEST(WritingStraightInto, ASocket) {
  Scratch scratch;
  const std::string path = scratch / "socket";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 2), 0);
  // The reader takes the first connection, or gives up when told that none will come.
  int give_up[2];
  ASSERT_EQ(pipe(give_up), 0);
  std::string received;
  std::thread read_all([&] {
    pollfd waits[2] = {{listener, POLLIN, 0}, {give_up[0], POLLIN, 0}};
    if (poll(waits, 2, -1) <= 0 || (waits[0].revents & POLLIN) == 0) return;
    const int connection = accept(listener, nullptr, nullptr);
    char buffer[65536];
    for (ssize_t n; (n = read(connection, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
    close(connection);
  });
  // More than the socket holds: the writes wait for the reader.
  const std::string bytes = Bytes(1 << 20);
  EXPECT_EQ(WriteWholeOutputFile(path, bytes.data(), bytes.size()), "");
  close(give_up[1]);
  read_all.join();
  close(give_up[0]);
  close(listener);
  EXPECT_TRUE(received == bytes) << received.size() << " bytes";
  EXPECT_EQ(KindOf(path), S_IFSOCK);
  EXPECT_EQ(Names(scratch.path), std::set<std::string>{"socket"});
}

TEST(WritingStraightInto, ACharacterDeviceWhichStaysADevice) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root, as in CI";
  Scratch scratch;
  const std::string path = scratch / "null";
  const dev_t null_device = makedev(1, 3);
  ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, null_device), 0) << std::strerror(errno);
  const std::string bytes = Bytes(200000);
  EXPECT_EQ(WriteWholeOutputFile(path, bytes.data(), bytes.size()), "");
  struct stat status {};
  ASSERT_EQ(lstat(path.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(status.st_rdev, null_device);
  EXPECT_EQ(Names(scratch.path), std::set<std::string>{"null"});
}

// The device that is always full. Root gets a node of its own, made beside the test's files, so
// that a fault under test would replace that node rather than the machine's /dev/full; any other
// user writes to /dev/full itself, which it could not replace.
std::string FullDevice(const Scratch& scratch) {
  if (geteuid() != 0) return "/dev/full";
  const std::string path = scratch / "full";
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 ? path : "";
}

TEST(WritingStraightInto, TheFullDeviceFailsWithTheReasonAndStaysADevice) {
  Scratch scratch;
  const std::string full = FullDevice(scratch);
  ASSERT_NE(full, "") << std::strerror(errno);
  const std::string bytes = Bytes(1000);
  EXPECT_EQ(WriteWholeOutputFile(full, bytes.data(), bytes.size()),
            full + ": cannot be written: No space left on device");
  EXPECT_EQ(KindOf(full), S_IFCHR);
  EXPECT_EQ(Names(scratch.path).size(), geteuid() == 0 ? 1u : 0u);
}

TEST(WritingStraightInto, APipeWhoseReaderLeftIsAnErrorNotASignal) {
  Scratch scratch;
  const std::string path = scratch / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  OutputFile file;
  ASSERT_EQ(OpenOutputFile(path, file), "");
  close(reader);
  WriteOutput(file, "GIF89a", 6);
  // Without the module's care, SIGPIPE would end this test program here.
  EXPECT_EQ(CommitOutputFile(file), path + ": cannot be written: Broken pipe");
  sigset_t pending, blocked;
  sigpending(&pending);
  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_FALSE(sigismember(&blocked, SIGPIPE));
  EXPECT_EQ(KindOf(path), S_IFIFO);
}

// --- What is refused: a message, and nothing made or changed ---------------------------------

struct RefusalCase {
  const char* name;
  std::vector<std::string> before;  // see Make
  const char* written;
  const char* message;  // after the written path
  bool as_ordinary_user;
};

class Refused : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, WithAMessageNamingThePathAndNothingMadeOrChanged) {
  const RefusalCase& c = GetParam();
  Scratch scratch;
  Make(scratch, c.before);
  const std::set<std::string> names = Names(scratch.path);
  std::map<std::string, std::string> files;
  for (const std::string& name : names)
    if (KindOf(scratch / name) == S_IFREG) files[name] = Read(scratch / name);
  const std::string bytes = Bytes(1000);
  const std::string message =
      c.as_ordinary_user ? WriteAsOrdinaryUser(scratch / c.written, bytes)
                         : WriteWholeOutputFile(scratch / c.written, bytes.data(), bytes.size());
  EXPECT_EQ(message, scratch / c.written + ": " + c.message);
  EXPECT_EQ(Names(scratch.path), names);
  for (const auto& [name, text] : files) EXPECT_EQ(Read(scratch / name), text) << name;
}

INSTANTIATE_TEST_SUITE_P(
    OutputFiles, Refused,
    testing::Values(
        RefusalCase{
            "Folder", {"d taken.gif"}, "taken.gif", "cannot be replaced: Is a directory", false},
        RefusalCase{"LinkToAFolder",
                    {"d sub", "l a.gif sub"},
                    "a.gif",
                    "cannot be replaced: Is a directory",
                    false},
        RefusalCase{"LinkLoop",
                    {"l a.gif b.gif", "l b.gif a.gif"},
                    "a.gif",
                    "cannot be written: Too many levels of symbolic links",
                    false},
        RefusalCase{"MissingFolder",
                    {},
                    "nowhere/a.gif",
                    "cannot be written: No such file or directory",
                    false},
        RefusalCase{"ReadOnlyFolder",
                    {"d locked", "f locked/a.gif old", "r locked"},
                    "locked/a.gif",
                    "cannot be written: Permission denied",
                    true}),
    CaseName{});

// --- Through the system calls: their order, and failures part way ---------------------------

// Records each call with the file it is about; the NTH call named FAIL fails with ERROR.
struct CallLog {
  std::vector<std::string> calls;
  std::map<std::string, int> counts;
  std::string fail;
  int nth = 0;
  int error = 0;
};
CallLog call_log;

std::string PathOf(int fd) {
  char path[4096];
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?";
}

bool Record(const std::string& call, const std::string& about) {
  // A run of writes to one file is one entry.
  const std::string entry = call + " " + about;
  if (call != "write" || call_log.calls.empty() || call_log.calls.back() != entry)
    call_log.calls.push_back(entry);
  if (call != call_log.fail || ++call_log.counts[call] != call_log.nth) return false;
  errno = call_log.error;
  return true;
}

ssize_t RecordedWrite(int fd, const void* bytes, size_t size) {
  return Record("write", PathOf(fd)) ? -1 : write(fd, bytes, size);
}
int RecordedFsync(int fd) {
  return Record("fsync", PathOf(fd)) ? -1 : fsync(fd);
}
int RecordedClose(int fd) {
  const std::string path = PathOf(fd);
  const int result = close(fd);  // closed even when it reports a failure, as Linux does
  return Record("close", path) ? -1 : result;
}
int RecordedRename(const char* from, const char* to) {
  return Record("rename", std::string(from) + " -> " + to) ? -1 : rename(from, to);
}

class ThroughTheSystemCalls : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = output_file_calls;
    output_file_calls = {&RecordedWrite, &RecordedFsync, &RecordedClose, &RecordedRename};
    call_log = CallLog{};
  }
  void TearDown() override { output_file_calls = saved_; }

 private:
  OutputFileCalls saved_{};
};

TEST_F(ThroughTheSystemCalls, TheDataReachesTheDiskBeforeTheNameAndTheNameBeforeTheFolder) {
  Scratch scratch;
  Put(scratch / "a.gif", "old");
  const std::string bytes = Bytes(200000);
  ASSERT_EQ(WriteWholeOutputFile(scratch / "a.gif", bytes.data(), bytes.size()), "");
  ASSERT_FALSE(call_log.calls.empty());
  const std::string temporary = call_log.calls[0].substr(std::strlen("write "));
  EXPECT_EQ(temporary.rfind(scratch / ".a.gif.", 0), 0u) << temporary;
  const std::vector<std::string> expected = {
      "write " + temporary,    "fsync " + temporary,
      "close " + temporary,    "rename " + temporary + " -> " + (scratch / "a.gif"),
      "fsync " + scratch.path,
  };
  EXPECT_EQ(call_log.calls, expected);
  EXPECT_TRUE(Read(scratch / "a.gif") == bytes);
}

TEST_F(ThroughTheSystemCalls, APipeIsWrittenAndClosedButNeitherFlushedNorRenamed) {
  Scratch scratch;
  const std::string path = scratch / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_EQ(WriteWholeOutputFile(path, "GIF89a", 6), "");
  close(reader);
  EXPECT_EQ(call_log.calls, (std::vector<std::string>{"write " + path, "close " + path}));
}

struct FaultCase {
  const char* name;
  const char* call;
  int nth;
  int error;
  const char* message;  // after the path
};

class FailingPartWay : public ThroughTheSystemCalls,
                       public testing::WithParamInterface<FaultCase> {};

TEST_P(FailingPartWay, ReportsTheReasonAndLeavesThePreviousFileAndNoTemporaryFile) {
  const FaultCase& c = GetParam();
  call_log.fail = c.call;
  call_log.nth = c.nth;
  call_log.error = c.error;
  Scratch scratch;
  const std::string path = scratch / "a.gif";
  Put(path, "old");
  chmod(path.c_str(), 0640);
  const std::string bytes = Bytes(200000);
  EXPECT_EQ(WriteWholeOutputFile(path, bytes.data(), bytes.size()), path + ": " + c.message);
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(PermissionsOf(path), 0640u);
  EXPECT_EQ(Names(scratch.path), std::set<std::string>{"a.gif"});
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, FailingPartWay,
                         testing::Values(FaultCase{"DiskFullAtTheSecondWrite", "write", 2, ENOSPC,
                                                   "cannot be written: No space left on device"},
                                         FaultCase{"FlushToTheDiskFails", "fsync", 1, EIO,
                                                   "cannot be written: Input/output error"},
                                         FaultCase{"CloseReportsALostWrite", "close", 1, EDQUOT,
                                                   "cannot be written: Disk quota exceeded"},
                                         FaultCase{"RenameFails", "rename", 1, EBUSY,
                                                   "cannot be replaced: Device or resource busy"}),
                         CaseName{});

// --- Stopping signals ----------------------------------------------------------------------

struct SignalCase {
  const char* name;
  int signal;
};

class StoppingSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(StoppingSignal, RemovesEveryTemporaryFileAndEndsTheProgramByTheSignal) {
  const int signal = GetParam().signal;
  Scratch scratch;
  Put(scratch / "a.gif", "old");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // A program as a shell starts it in the foreground: the signals have their default actions.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
    OutputFile gif, png;
    const bool opened = OpenOutputFile(scratch / "a.gif", gif).empty() &&
                        OpenOutputFile(scratch / "b.png", png).empty();
    const std::string bytes = Bytes(200000);
    WriteOutput(gif, bytes.data(), bytes.size());
    const char answer = opened ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  ASSERT_EQ(answer, 'y');
  EXPECT_EQ(Names(scratch.path).size(), 3u) << "the two temporary files beside a.gif";
  kill(child, signal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), signal);
  EXPECT_EQ(Names(scratch.path), std::set<std::string>{"a.gif"});
  EXPECT_EQ(Read(scratch / "a.gif"), "old");
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, StoppingSignal,
                         testing::Values(SignalCase{"Interrupt", SIGINT},
                                         SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"HangUp", SIGHUP}),
                         CaseName{});

void (*HandlerOf(int signal))(int) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

TEST(StoppingSignals, OnlyDefaultActionsAreTakenOverAndAllAreGivenBackAfterTheFile) {
  struct sigaction ignore {
  }, default_action{}, saved_hangup{}, saved_terminate{};
  ignore.sa_handler = SIG_IGN;
  default_action.sa_handler = SIG_DFL;
  sigaction(SIGHUP, &ignore, &saved_hangup);
  sigaction(SIGTERM, &default_action, &saved_terminate);
  Scratch scratch;
  OutputFile file;
  ASSERT_EQ(OpenOutputFile(scratch / "a.gif", file), "");
  EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
  EXPECT_NE(HandlerOf(SIGTERM), SIG_IGN);
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);  // a signal the program ignores stays ignored
  EXPECT_EQ(CommitOutputFile(file), "");
  EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  sigaction(SIGHUP, &saved_hangup, nullptr);
  sigaction(SIGTERM, &saved_terminate, nullptr);
}

}  // namespace
