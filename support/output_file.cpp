#include "support/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "support/fatal.h"
#include "support/output_file_internal.h"

OutputFileCalls output_file_calls = {&::write, &::fsync, &::close, &::rename};

namespace {
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr int MAX_LINKS = 40;  // as many links as the kernel follows in one path

// The temporary files that exist now, for the handler of the stopping signals. Each name is
// kept in a fixed buffer, written before its slot is published as HELD, so that the handler
// reads it without allocating. A slot is BUSY while its file is being made, renamed or removed;
// the thread doing that blocks the stopping signals, so a handler that meets a BUSY slot runs in
// another thread and waits the moment it takes to settle.
enum SlotState : int { FREE, BUSY, HELD };
struct TemporarySlot {
  std::atomic<int> state{FREE};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler reads them");
constexpr int SLOT_COUNT = 8;
TemporarySlot slots[SLOT_COUNT];
// Set by the handler before it looks at the slots: no temporary file is made after that.
std::atomic<bool> stopping{false};

constexpr int STOPPING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int STOPPING_SIGNAL_COUNT = 3;
// Guarded by slots_mutex: the actions to give back once no temporary file is left.
std::mutex slots_mutex;
int held_count = 0;
struct sigaction previous_actions[STOPPING_SIGNAL_COUNT];
bool taken_over[STOPPING_SIGNAL_COUNT];

void RemoveTemporaryFilesAndStop(int signal) {
  stopping.store(true);
  for (TemporarySlot& slot : slots) {
    int state;
    while ((state = slot.state.load()) == BUSY) {
    }
    if (state == HELD) unlink(slot.path);
  }
  // End as the signal would have ended the program: it is blocked until this handler returns,
  // and then delivered with its default action.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal, &default_action, nullptr);
  raise(signal);
}

// Only a signal that would end the program as it stands is taken over; one the program ignores
// or handles itself is left to it.
void TakeOverStoppingSignals() {
  struct sigaction action {};
  action.sa_handler = &RemoveTemporaryFilesAndStop;
  sigemptyset(&action.sa_mask);
  for (int s : STOPPING_SIGNALS) sigaddset(&action.sa_mask, s);
  for (int i = 0; i < STOPPING_SIGNAL_COUNT; ++i) {
    sigaction(STOPPING_SIGNALS[i], nullptr, &previous_actions[i]);
    taken_over[i] = (previous_actions[i].sa_flags & SA_SIGINFO) == 0 &&
                    previous_actions[i].sa_handler == SIG_DFL;
    if (taken_over[i]) sigaction(STOPPING_SIGNALS[i], &action, nullptr);
  }
}

// Unless the program has meanwhile set an action of its own.
void GiveBackStoppingSignals() {
  for (int i = 0; i < STOPPING_SIGNAL_COUNT; ++i) {
    struct sigaction current {};
    sigaction(STOPPING_SIGNALS[i], nullptr, &current);
    if (taken_over[i] && current.sa_handler == &RemoveTemporaryFilesAndStop)
      sigaction(STOPPING_SIGNALS[i], &previous_actions[i], nullptr);
  }
}

// Blocks the stopping signals in this thread for its lifetime.
struct StoppingSignalsBlocked {
  sigset_t previous;
  StoppingSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : STOPPING_SIGNALS) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &previous);
  }
  ~StoppingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
  StoppingSignalsBlocked(const StoppingSignalsBlocked&) = delete;
  StoppingSignalsBlocked& operator=(const StoppingSignalsBlocked&) = delete;
};

// Six characters for a temporary name.
void RandomSuffix(char* out) {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  // getentropy: glibc's and the WebAssembly build's C library have it.
  if (getentropy(bytes, sizeof bytes) != 0) {
    // Without entropy yet: the clock and the process are enough to make a clash unlikely, and
    // a clash is only retried.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long mix =
        (static_cast<unsigned long long>(now.tv_nsec) * 0x9E3779B97F4A7C15ull) ^
        (static_cast<unsigned long long>(getpid()) << 20);
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix >> 56);
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
    }
  }
  for (int i = 0; i < 6; ++i) out[i] = LETTERS[bytes[i] % (sizeof LETTERS - 1)];
  out[6] = '\0';
}

// The folder part of PATH with its slash ("" for a name alone).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Makes the temporary file beside TARGET with MODE (less the umask) and records its name in a
// slot. Returns the descriptor, or -1 with errno set.
int MakeTemporaryFile(const std::string& target, mode_t mode, int& slot_index) {
  const std::string folder = FolderOf(target);
  const std::string prefix = folder + "." + target.substr(folder.size()) + ".";
  if (prefix.size() + 7 > PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  StoppingSignalsBlocked blocked;
  std::lock_guard<std::mutex> lock(slots_mutex);
  int index = 0;
  while (index < SLOT_COUNT && slots[index].state.load() != FREE) ++index;
  if (index == SLOT_COUNT) Fatal("more than %d output files are open at once", SLOT_COUNT);
  TemporarySlot& slot = slots[index];
  slot.state.store(BUSY);
  if (stopping.load()) {  // a handler in another thread is ending the program
    slot.state.store(FREE);
    errno = EINTR;
    return -1;
  }
  if (held_count == 0) TakeOverStoppingSignals();
  std::memcpy(slot.path, prefix.c_str(), prefix.size());
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    RandomSuffix(slot.path + prefix.size());
    fd = open(slot.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;
    slot.state.store(FREE);
    if (held_count == 0) GiveBackStoppingSignals();
    errno = error;
    return -1;
  }
  slot.state.store(HELD);
  ++held_count;
  slot_index = index;
  return fd;
}

// Renames the temporary file of SLOT_INDEX to RENAME_TO, or removes it when RENAME_TO is null
// (or the rename fails), and frees its slot. Returns 0, or -1 with errno set.
int ReleaseTemporaryFile(int slot_index, const char* rename_to) {
  StoppingSignalsBlocked blocked;
  std::lock_guard<std::mutex> lock(slots_mutex);
  TemporarySlot& slot = slots[slot_index];
  slot.state.store(BUSY);
  int result = 0, error = 0;
  if (rename_to != nullptr) {
    result = output_file_calls.rename(slot.path, rename_to);
    error = errno;
  }
  if (rename_to == nullptr || result != 0) unlink(slot.path);
  slot.state.store(FREE);
  if (--held_count == 0) GiveBackStoppingSignals();
  errno = error;
  return result;
}

// A write into a pipe or socket whose reader went away fails with EPIPE instead of ending the
// program: SIGPIPE is blocked in this thread for the write, and the one the write raised is
// taken back before it is unblocked.
ssize_t WriteWithoutSigpipe(int fd, const void* bytes, std::size_t size) {
  sigset_t pipe_set, previous, pending;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_set, &previous);
  const ssize_t written = output_file_calls.write(fd, bytes, size);
  const int error = errno;
  if (written < 0 && error == EPIPE && !was_pending) {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_set, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return written;
}

void WriteBuffer(OutputFile& file) {
  std::size_t done = 0;
  while (done < file.buffered && file.error == 0) {
    const unsigned char* from = file.buffer.data() + done;
    const std::size_t size = file.buffered - done;
    const ssize_t written = file.straight ? WriteWithoutSigpipe(file.fd, from, size)
                                          : output_file_calls.write(file.fd, from, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) file.error = written < 0 ? errno : EIO;
    if (written > 0) done += static_cast<std::size_t>(written);
  }
  file.buffered = 0;
}

// PATH through its chain of links to the file at the end (PATH itself when it is no link),
// which may not exist. False with errno set for a loop or a link that cannot be read.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0) return errno == ENOENT;
    if (!S_ISLNK(status.st_mode)) return true;
    if (hops == MAX_LINKS) {
      errno = ELOOP;
      return false;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return false;
    if (length == 0 || static_cast<std::size_t>(length) == link.size()) {
      errno = length == 0 ? ENOENT : ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<std::size_t>(length));
    target = link[0] == '/' ? link : FolderOf(target) + link;
  }
}

int OpenSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Flushes the folder that holds TARGET, so that the rename survives a crash too. A folder that
// cannot be opened for reading, or a file system that does not flush folders, is let be.
std::string FlushFolder(const OutputFile& file) {
  const std::string folder = FolderOf(file.target);
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string message;
  if (output_file_calls.fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
    message = FileError(file.path, "was written, but its folder cannot be flushed to the disk");
  close(fd);
  return message;
}
}  // namespace

std::string FileError(const std::string& path, const char* what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

std::string OpenOutputFile(const std::string& path, OutputFile& file) {
  file = OutputFile{};
  file.path = path;
  struct stat status {};
  bool replacing = false;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      errno = EISDIR;
      return FileError(path, "cannot be replaced");
    }
    replacing = S_ISREG(status.st_mode);
    file.straight = !replacing;
  } else if (errno != ENOENT) {
    return FileError(path, "cannot be written");  // a loop of links, a folder not searchable
  }

  if (file.straight) {
    file.target = path;
    file.fd = S_ISSOCK(status.st_mode) ? OpenSocket(path)
                                       : open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) return FileError(path, "cannot be written");
  } else {
    if (!FollowLinks(path, file.target)) return FileError(path, "cannot be written");
    // A replaced file keeps its permission bits (not set-user-ID and the like, which a file
    // made by this program should not carry); a new one gets what the umask leaves of 0666.
    const mode_t mode = replacing ? (status.st_mode & 0777) : 0666;
    file.fd = MakeTemporaryFile(file.target, replacing ? 0600 : mode, file.slot);
    if (file.fd < 0) return FileError(path, "cannot be written");
    if (replacing && fchmod(file.fd, mode) != 0) {
      const std::string message = FileError(path, "cannot set its permissions");
      AbandonOutputFile(file);
      return message;
    }
  }
  file.buffer.resize(BUFFER_SIZE);
  return "";
}

void WriteOutput(OutputFile& file, const void* bytes, std::size_t size) {
  if (file.fd < 0 && file.error == 0) file.error = EBADF;  // not open
  const auto* from = static_cast<const unsigned char*>(bytes);
  while (size > 0 && file.error == 0) {
    const std::size_t part = std::min(size, file.buffer.size() - file.buffered);
    std::memcpy(file.buffer.data() + file.buffered, from, part);
    file.buffered += part;
    from += part;
    size -= part;
    if (file.buffered == file.buffer.size()) WriteBuffer(file);
  }
}

std::string OutputError(const OutputFile& file) {
  return file.path + ": cannot be written: " + std::strerror(file.error);
}

std::string CommitOutputFile(OutputFile& file) {
  if (file.fd < 0) Fatal("%s: committed without being open", file.path.c_str());
  WriteBuffer(file);
  // The data reaches the disk before the name points to it.
  if (file.error == 0 && !file.straight && output_file_calls.fsync(file.fd) != 0)
    file.error = errno;
  // Linux closes the descriptor even when close reports an interruption.
  if (output_file_calls.close(file.fd) != 0 && file.error == 0 && errno != EINTR)
    file.error = errno;
  file.fd = -1;
  if (file.error != 0) {
    const std::string message = OutputError(file);
    AbandonOutputFile(file);
    return message;
  }
  file.buffer = {};
  if (file.straight) return "";
  const int slot = file.slot;
  file.slot = -1;
  if (ReleaseTemporaryFile(slot, file.target.c_str()) != 0)
    return FileError(file.path, "cannot be replaced");
  return FlushFolder(file);
}

void AbandonOutputFile(OutputFile& file) {
  if (file.fd >= 0) output_file_calls.close(file.fd);
  file.fd = -1;
  if (file.slot >= 0) ReleaseTemporaryFile(file.slot, nullptr);
  file.slot = -1;
  file.buffer = {};
  file.buffered = 0;
}

std::string WriteWholeOutputFile(const std::string& path, const void* bytes, std::size_t size) {
  OutputFile file;
  if (std::string message = OpenOutputFile(path, file); !message.empty()) return message;
  WriteOutput(file, bytes, size);
  return CommitOutputFile(file);
}
