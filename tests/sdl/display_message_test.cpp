// The real slots-a started where no window can open: with DISPLAY naming an X display that
// no server answers, and with no display named at all. It says which display it could not
// reach in one line on standard error, with no other library's warnings, and ends with a
// non-zero exit status.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace slots {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not exit by itself within the bound
  std::string errors;
};

// Runs slots-a with the environment's display variables set as given (nullptr: unset)
// and gives its exit status and standard error; a run that outlasts 20 s is killed.
Outcome RunSlotsA(const std::vector<std::pair<const char*, const char*>>& environment) {
  const fs::path errors =
      fs::temp_directory_path() / ("display_message_test_" + std::to_string(::getpid()) + ".txt");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(errors.c_str(), "w", stderr)) ::_exit(126);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) {
      ::unsetenv(name);
    }
    for (const auto& [name, value] : environment) ::setenv(name, value, 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ::execl(SLOTS_A_PROGRAM, SLOTS_A_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Outcome outcome;
  int wait_status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (::waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      ADD_FAILURE() << "slots-a did not end within 20 s";
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(wait_status)) outcome.status = WEXITSTATUS(wait_status);
  std::ifstream in(errors);
  outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(errors);
  return outcome;
}

// An X display number with no server: no socket and no lock file for it.
std::string SilentDisplay() {
  for (int n = 99; n < 1000; ++n) {
    const std::string number = std::to_string(n);
    if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock")) {
      return ":" + number;
    }
  }
  return ":999";
}

TEST(DisplayMessageTest, NamesTheDisplayItCannotReachInOneLine) {
  const std::string silent = SilentDisplay();
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    std::vector<std::string> says;
  };
  for (const Case& c : std::vector<Case>{
           {"an X display nobody answers",
            {{"DISPLAY", silent.c_str()}},
            {"cannot reach the X display \"" + silent + "\" (DISPLAY)"}},
           {"no display at all", {}, {"neither DISPLAY nor WAYLAND_DISPLAY is set"}}}) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = RunSlotsA(c.environment);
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
