// The system layer on POSIX systems: Linux (and the page's Emscripten, which gives the same
// calls over its own file system).
#include "platform/system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace slots::system {

namespace fs = std::filesystem;

namespace {

// An environment variable that names an absolute path, or none.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty value fails here too, as its first character is the terminating zero. A relative path
  // counts as unset, so callers go on to their next choice.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  // The overload with an error code does not throw: a path that is missing or cannot be looked at
  // counts as no folder.
  return fs::is_directory(path, error);
}

// The desktop's own name for its pictures folder, as user-dirs.dirs in the configuration
// folder keeps it: a line XDG_PICTURES_DIR="$HOME/Pictures" or ="/absolute/path".
std::optional<fs::path> PicturesFolderOfUserDirs(const fs::path& home) {
  const std::optional<fs::path> config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  const fs::path file = (config ? *config : home / ".config") / "user-dirs.dirs";
  const FileText read = ReadSmallFile(file, 64 * 1024);
  if (!read.problem.empty() || read.missing) return std::nullopt;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  std::string_view text = read.text;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The rest is cut off before the line is examined, so that `continue` below still moves on. A
    // last line without a newline gives npos, and substr(0, npos) then takes all that is left.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // The first line with the key decides, since every path below returns; a line commented out
    // with '#' does not match.
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    const std::size_t close = line.find('"');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view value = line.substr(0, close);
    if (value.starts_with("$HOME")) {
      value.remove_prefix(5);
      // "$HOME/Pictures" leaves "/Pictures", which is added to the home folder, and "$HOME" alone
      // gives the home folder itself. "$HOMEWORK/x" leaves "WORK/x", a different variable, and is
      // refused.
      if (!value.empty() && value.front() != '/') return std::nullopt;
      return fs::path(home.string() + std::string(value));
    }
    if (!value.starts_with('/')) return std::nullopt;
    return fs::path(std::string(value));
  }
  return std::nullopt;
}

}  // namespace

fs::path ProgramFolder() {
  std::error_code error;
  // Linux keeps this link to the running program, so the answer does not depend on the current
  // folder or on how the program was started.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

std::optional<fs::path> SettingsFolder() {
  if (const std::optional<fs::path> config = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) {
    return *config / "slots";
  }
  if (const std::optional<fs::path> home = AbsoluteFromEnvironment("HOME")) {
    return *home / ".config" / "slots";
  }
  return std::nullopt;
}

std::string SettingsFolderName() { return "$XDG_CONFIG_HOME/slots (or ~/.config/slots)"; }

fs::path PicturesFolder() {
  // A candidate is taken only when the folder exists, so a stale setting falls through to the next
  // one. Only the current folder at the end goes unchecked, and "." stands in when even that
  // cannot be found.
  if (const std::optional<fs::path> pictures = AbsoluteFromEnvironment("XDG_PICTURES_DIR");
      pictures && IsFolder(*pictures)) {
    return *pictures;
  }
  if (const std::optional<fs::path> home = AbsoluteFromEnvironment("HOME")) {
    if (const std::optional<fs::path> desktop = PicturesFolderOfUserDirs(*home);
        desktop && IsFolder(*desktop)) {
      return *desktop;
    }
    if (const fs::path folder = *home / "Pictures"; IsFolder(folder)) return folder;
  }
  std::error_code error;
  fs::path here = fs::current_path(error);
  return error ? fs::path(".") : here;
}

std::string PicturesFolderName() {
  return "the desktop's pictures folder ($XDG_PICTURES_DIR, as ~/.config/user-dirs.dirs\n"
         "  names it), else ~/Pictures, else the current folder";
}

std::string PathText(const fs::path& path) { return path.string(); }

FileText ReadSmallFile(const fs::path& path, std::size_t largest) {
  FileText read;
  // Not blocking on a named pipe or a device while it opens; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // Only ENOENT counts as missing; a file that exists but may not be opened is a problem, so the
    // caller can tell the two apart.
    if (errno == ENOENT) {
      read.missing = true;
    } else {
      read.problem = std::strerror(errno);
    }
    return read;
  }
  struct stat info {};
  // The open descriptor is asked, not the path, so the kind checked is that of the very file read
  // below.
  if (::fstat(fd, &info) != 0) {
    read.problem = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    read.problem = "not a plain file";
  } else {
    // One byte more than the largest file read tells a file too large.
    read.text.resize(largest + 1);
    std::size_t got = 0;
    while (got < read.text.size()) {
      // One read may give fewer bytes than asked for, so the loop goes on until the buffer is full
      // or a read gives 0, the end of the file.
      const ssize_t n = ::read(fd, read.text.data() + got, read.text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        read.problem = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    read.text.resize(got);
    // With a limit of 65536 the buffer holds 65537 bytes: a file of exactly 65536 passes, and one
    // byte more fills the buffer and is refused.
    if (read.problem.empty() && got > largest) {
      read.problem = "larger than " + std::to_string(largest) + " bytes";
    }
  }
  ::close(fd);
  // A caller never gets part of a text together with a problem.
  if (!read.problem.empty()) read.text.clear();
  return read;
}

// The text goes to a temporary file that is then renamed over `path`, so another program opening
// `path` finds the old content or the whole new one, never a part. Gives an empty string on
// success, else the first problem met.
std::string WriteFileWhole(const fs::path& path, std::string_view text) {
  // A hidden name of its own beside the file, in the same folder and so on the same disk.
  std::string name = path.filename().string();
  name.insert(0, 1, '.');
  name.append("-XXXXXX");
  std::string temporary = (path.parent_path() / name).string();
  // mkstemp replaces the six X in place, so `temporary` holds the real name afterwards, the one
  // renamed or removed below.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return std::strerror(errno);
  std::string problem;
  std::size_t put = 0;
  while (put < text.size()) {
    const ssize_t n = ::write(fd, text.data() + put, text.size() - put);
    if (n < 0 && errno == EINTR) continue;
    // A write that puts nothing counts as a failure, or the loop might never end.
    if (n <= 0) {
      problem = n < 0 ? std::strerror(errno) : "nothing written";
      break;
    }
    put += static_cast<std::size_t>(n);
  }
  // The data must be on the disk before the rename; otherwise a crash could leave the new name on
  // a file without its content.
  if (problem.empty() && ::fsync(fd) != 0) problem = std::strerror(errno);
  // Closing can report a write error that came late. The file is closed whatever happened before,
  // but an earlier problem is kept.
  if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
  if (problem.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    problem = std::strerror(errno);
  }
  if (!problem.empty()) ::unlink(temporary.c_str());
  return problem;
}

NewFile CreateNewFile(const fs::path& path) {
  NewFile created;
  // O_EXCL: the name is taken only when no file has it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    // A name already in use is told apart from a real failure.
    if (errno == EEXIST) {
      created.taken = true;
    } else {
      created.problem = std::strerror(errno);
    }
    return created;
  }
  created.file = ::fdopen(fd, "wb");
  if (created.file == nullptr) {
    // The error is read first, because the calls after it may change errno. A failed fdopen leaves
    // the descriptor open and the new empty file in place, so both are cleared away here.
    created.problem = std::strerror(errno);
    ::close(fd);
    ::unlink(path.c_str());
  }
  return created;
}

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // The glibc allocator may keep freed memory for later use; this hands what it can back to the
  // system. With other libraries the function does nothing.
  malloc_trim(0);
#endif
}

}  // namespace slots::system
