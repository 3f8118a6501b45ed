// The real slots-a started where no window can open: with DISPLAY naming an X display that
// no server answers, and with no display named at all. It says which display it could not
// reach in one line on standard error, with no other library's warnings, and ends with a
// non-zero exit status.

#include <gtest/gtest.h>
#include <unistd.h>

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
