#pragma once
// Writing an output file (a picture, an animation) the one way every program of this project
// does, whatever the name given for it turns out to be:
//
// - nothing there yet, or a regular file: the bytes go to a hidden temporary file beside it
//   (".NAME.XXXXXX"), which is flushed to the disk, renamed over the name and its folder
//   flushed in turn, so that the name shows either the previous file or the complete new one,
//   also after a crash. A replaced file's permission bits are kept; a new file gets the usual
//   ones (0666 less the umask);
// - a symbolic link, or a chain of them: the same for the file at the end of the chain, which
//   is made if missing (a relative link resolves against the link's folder); the links stay;
// - a character or block device, a named pipe or a socket: the bytes go straight into it;
// - a folder or a loop of links: refused, nothing made.
//
// While a temporary file exists, SIGINT, SIGTERM and SIGHUP (those of them that would end the
// program with their default action) remove it before the program ends by the signal as it
// would have. A reader of a pipe or socket that went away is reported as an error ("Broken
// pipe") rather than ending the program by SIGPIPE.
//
// Every failure is a message "PATH: what: reason" naming the file as given; a failed file
// leaves no temporary file behind and a previous file of its name as it was.

#include <cstddef>
#include <string>
#include <vector>

struct OutputFile {
  std::string path;       // as given, for messages
  std::string target;     // the file that is replaced: PATH, or the end of its chain of links
  bool straight = false;  // written straight into a device, pipe or socket
  int fd = -1;
  int slot = -1;  // the temporary file's place in the list a stopping signal removes
  int error = 0;  // errno of the first write that failed; later writes do nothing
  std::vector<unsigned char> buffer;
  std::size_t buffered = 0;
};

// Opens PATH for writing as described above. Returns an empty string or a message. An open
// file must not be copied; it ends with CommitOutputFile or AbandonOutputFile.
std::string OpenOutputFile(const std::string& path, OutputFile& file);

// Appends bytes (buffered). A failure is kept in FILE.error and reported by the commit.
void WriteOutput(OutputFile& file, const void* bytes, std::size_t size);

// "PATH: cannot be written: reason" after a failed write.
std::string OutputError(const OutputFile& file);

// Writes what is buffered and makes the file final: flushed to the disk and renamed over its
// name, or, for a device, pipe or socket, closed. Returns an empty string or a message; on
// failure the file is abandoned.
std::string CommitOutputFile(OutputFile& file);

// Gives up: closes the file and removes the temporary file. Harmless on a file not open.
void AbandonOutputFile(OutputFile& file);

// Open, write SIZE bytes, commit. Returns an empty string or a message.
std::string WriteWholeOutputFile(const std::string& path, const void* bytes, std::size_t size);

// "PATH: what went wrong: " and the text of errno.
std::string FileError(const std::string& path, const char* what);
