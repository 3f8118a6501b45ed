// The real slots-a started where no window can open: with DISPLAY naming an X display that
// no server answers, and with no display named at all. It says which display it could not
// reach in one line on standard error, with no other library's warnings, and ends with a
// non-zero exit status.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/sdl/program_run.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

// Runs slots-a in a folder of its own with the display variables as given (no value:
// unset) and SDL left to choose its video driver.
ProgramOutcome RunSlotsA(std::vector<EnvironmentChange> environment) {
  const fs::path folder =
      fs::temp_directory_path() / ("display_message_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) {
    environment.insert(environment.begin(), {name, std::nullopt});
  }
  const ProgramOutcome outcome = RunProgramIn(SLOTS_A_PROGRAM, folder, {}, environment);
  fs::remove_all(folder);
  return outcome;
}

// An X display number held silent for the test. Other X servers start on the machine while
// it runs (a virtual display for another test takes the first free number from 99, as this
// does), and one that started between the choice and the program's look would answer: the
// number is held as X servers hold theirs, by its lock file, which every X server respects,
// and its TCP port is held bound, so that nothing listens there.
class SilentDisplay {
 public:
  SilentDisplay() {
    for (int n = 99; n < 1000 && name_.empty(); ++n) {
      const std::string number = std::to_string(n);
      const std::string socket = "/tmp/.X11-unix/X" + number;
      const std::string lock = "/tmp/.X" + number + "-lock";
      if (fs::exists(socket)) continue;
      const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
      if (fd < 0) continue;
      // An X server's lock file: its process id in eleven characters.
      char pid[16];
      std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
      const bool written = ::write(fd, pid, 11) == 11;
      ::close(fd);
      port_ = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      // A server that made its socket before the lock was taken is not silent.
      if (!written || port_ < 0 ||
          ::bind(port_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
          fs::exists(socket)) {
        if (port_ >= 0) ::close(port_);
        port_ = -1;
        ::unlink(lock.c_str());
        continue;
      }
      lock_ = lock;
      name_ = ":" + number;
    }
  }
  ~SilentDisplay() {
    if (!lock_.empty()) ::unlink(lock_.c_str());
    if (port_ >= 0) ::close(port_);
  }
  SilentDisplay(const SilentDisplay&) = delete;
  SilentDisplay& operator=(const SilentDisplay&) = delete;

  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::string lock_;
  int port_ = -1;
};

TEST(DisplayMessageTest, NamesTheDisplayItCannotReachInOneLine) {
  const SilentDisplay held;
  ASSERT_FALSE(held.name().empty()) << "no X display number from 99 to 999 could be held";
  const std::string& silent = held.name();
  struct Case {
    const char* name;
    std::vector<EnvironmentChange> environment;
    std::vector<std::string> says;
  };
  for (const Case& c : std::vector<Case>{
           {"an X display nobody answers",
            {{"DISPLAY", silent.c_str()}},
            {"cannot reach the X display \"" + silent + "\" (DISPLAY)"}},
           {"no display at all", {}, {"neither DISPLAY nor WAYLAND_DISPLAY is set"}}}) {
    SCOPED_TRACE(c.name);
    const ProgramOutcome outcome = RunSlotsA(c.environment);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.status, -1);
    // One line, from the program, and nothing from libraries it does not use.
    EXPECT_EQ(outcome.errors.rfind("slots-a: ", 0), 0u) << outcome.errors;
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << outcome.errors;
    for (const std::string& words : c.says) {
      EXPECT_NE(outcome.errors.find(words), std::string::npos) << outcome.errors;
    }
  }
}

}  // namespace
}  // namespace slots
