// The real programs' command lines: --help and --version answer on standard output without
// opening anything, a command line they do not understand is refused with the usage on
// standard error and exit status 2, and options they understand let them go on to open
// the window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/sdl/program_run.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

struct Program {
  std::string name;
  fs::path file;
};

const Program kPrograms[] = {
    {"slots-a", SLOTS_A_PROGRAM}, {"slots-b", SLOTS_B_PROGRAM}, {"slots-c", SLOTS_C_PROGRAM}};

class ProgramsCommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("programs_command_line_test_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(ProgramsCommandLineTest, HelpAndVersionGoToStandardOutputAndEndAtOnce) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    // No display exists and the video driver cannot start: an answer with status 0 shows
    // the program never tried to open a window.
    const ProgramOutcome help = RunProgramIn(p.file, folder_, {"--help"});
    EXPECT_EQ(help.status, 0) << help.errors;
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(help.out.rfind(p.name + " - ", 0), 0u) << help.out;
    for (const char* part : {"Usage: ", "--fullscreen", "--scale N", "--look LOOK", "--mute",
                             "Keys:", "Enter", "Alt+Enter", "Alt+L"}) {
      EXPECT_NE(help.out.find(part), std::string::npos) << part << " in\n" << help.out;
    }
    // The phosphor is slots-b's alone.
    EXPECT_EQ(help.out.find("--phosphor") != std::string::npos, p.name == "slots-b") << help.out;
    const ProgramOutcome version = RunProgramIn(p.file, folder_, {"--version"});
    EXPECT_EQ(version.status, 0) << version.errors;
    EXPECT_EQ(version.errors, "");
    EXPECT_EQ(version.out, p.name + " " + SLOTS_VERSION + "\n");
  }
}

TEST_F(ProgramsCommandLineTest, SlotsCsHelpNamesTheFoldersOfItsPicture) {
  const fs::path program = fs::canonical(SLOTS_C_PROGRAM);
  const ProgramOutcome help = RunProgramIn(program, folder_, {"-h"});
  EXPECT_EQ(help.status, 0) << help.errors;
  for (const std::string& part :
       {std::string("SETCGA"), "the current folder " + fs::canonical(folder_).string(),
        "the program's folder " + program.parent_path().string(),
        "the data folder " + (program.parent_path().parent_path() / "share" / "slots").string()}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << " in\n" << help.out;
  }
}

TEST_F(ProgramsCommandLineTest, WhatTheyDoNotUnderstandIsRefusedWithTheUsage) {
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--scale", "0"}, "the scale must be a whole number from 1 to 8, not '0'"},
      {{"--scale"}, "the scale needs a value: --scale N"},
      {{"--look", "soft"}, "the look must be sharp, smooth or scanlines, not 'soft'"},
      {{"extra"}, "unexpected argument 'extra'"},
  };
  for (const Program& p : kPrograms) {
    for (const auto& c : cases) {
      SCOPED_TRACE(p.name + " " + c.problem);
      const ProgramOutcome outcome = RunProgramIn(p.file, folder_, c.arguments);
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(outcome.errors.rfind(p.name + ": " + c.problem + "\n", 0), 0u) << outcome.errors;
      EXPECT_NE(outcome.errors.find("Usage: " + p.name + " [OPTION]..."), std::string::npos)
          << outcome.errors;
    }
  }
}

TEST_F(ProgramsCommandLineTest, UnderstoodOptionsGoOnToTheWindow) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const ProgramOutcome outcome = RunProgramIn(
        p.file, folder_, {"--fullscreen", "--scale", "2", "--look", "scanlines", "--mute"});
    // Stopped only by the missing display, with one line.
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.errors.find("display"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("Usage"), std::string::npos) << outcome.errors;
    // A phosphor for slots-b goes on too; the colour screens refuse one.
    const ProgramOutcome phosphor = RunProgramIn(p.file, folder_, {"--phosphor", "green"});
    EXPECT_EQ(phosphor.status, 2);
    EXPECT_EQ(phosphor.errors.find("Usage") == std::string::npos, p.name == "slots-b")
        << phosphor.errors;
  }
}

}  // namespace
}  // namespace slots
