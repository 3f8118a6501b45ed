#pragma once
// Runs a real program in a folder of its own, with no display to open a window on (and a
// video driver that cannot exist, so a window can never open) unless `environment` says
// otherwise, and settings of its own (XDG_CONFIG_HOME in that folder); gives its exit
// status, standard output and standard error. A run that outlasts 20 s is killed and fails
// the test, and so does at once every later run of that test: a program that hangs ends
// its test in one bound, not in one for each of its runs.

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
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/child_process.h"

namespace slots {

struct ProgramOutcome {
  int status = -1;  // the exit status; -1 when it did not exit by itself within the bound
  std::string out;
  std::string errors;
};

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test ("Suite.Name") of the running test program whose run outlasted its bound, if any.
inline std::string& TestThatOutlasted() {
  static std::string test;
  return test;
}
inline std::string CurrentTest() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return info == nullptr ? "" : std::string(info->test_suite_name()) + "." + info->name();
}

inline ProgramOutcome RunProgramIn(const std::filesystem::path& program,
                                   const std::filesystem::path& folder,
                                   const std::vector<std::string>& arguments = {},
                                   const std::vector<EnvironmentChange>& environment = {}) {
  if (const std::string test = CurrentTest(); !test.empty() && TestThatOutlasted() == test) {
    ADD_FAILURE() << program << " not run: a run before it in this test did not end within 20 s";
    return {};
  }
  const std::filesystem::path out = folder / "stdout.txt";
  const std::filesystem::path errors = folder / "stderr.txt";
  std::vector<std::string> args{program.string()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (!std::freopen(out.c_str(), "w", stdout)) ::_exit(126);
    if (!std::freopen(errors.c_str(), "w", stderr)) ::_exit(126);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Settings of this run alone, never the player's.
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    // Without a display the X libraries' allocations are no concern of these runs.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ApplyEnvironment(environment);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramOutcome outcome;
  int wait_status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (::waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      ADD_FAILURE() << program << " did not end within 20 s";
      TestThatOutlasted() = CurrentTest();
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(wait_status)) outcome.status = WEXITSTATUS(wait_status);
  outcome.out = ReadWholeFile(out);
  outcome.errors = ReadWholeFile(errors);
  return outcome;
}

}  // namespace slots
