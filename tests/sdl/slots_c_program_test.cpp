// The real slots-c started from a folder of its own, with no display to open a window on:
// it finds its cabinet picture in the current folder or beside itself, and an unusable
// picture stops it with one line on standard error before it tries the display.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/sdl/program_run.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

using Outcome = ProgramOutcome;

void WritePicture(const fs::path& file, int length, int data_bytes) {
  std::vector<char> bytes(7 + data_bytes, 0x55);
  const char header[] = {static_cast<char>(253),
                         0x00,
                         static_cast<char>(0xB8),
                         0x00,
                         0x00,
                         static_cast<char>(length & 0xFF),
                         static_cast<char>(length >> 8)};
  std::copy(std::begin(header), std::end(header), bytes.begin());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SlotsCProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("slots_c_program_test_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    folder_ = root_ / "play";
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The one line the program wrote, checked to be one line from slots-c.
  static std::string OneLine(const Outcome& outcome) {
    EXPECT_EQ(outcome.status, 2) << outcome.errors;
    EXPECT_EQ(outcome.errors.rfind("slots-c: ", 0), 0u) << outcome.errors;
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << outcome.errors;
    return outcome.errors;
  }

  const fs::path built_ = SLOTS_C_PROGRAM;
  fs::path root_, folder_;
};

TEST_F(SlotsCProgramTest, FindsThePictureBesideItselfFromAnyFolder) {
  ASSERT_TRUE(fs::exists(built_.parent_path() / "SETCGA"))
      << "the build puts SETCGA beside slots-c";
  const Outcome outcome = RunProgramIn(built_, folder_);
  // It got as far as the display.
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.errors.find("display"), std::string::npos) << outcome.errors;
  EXPECT_EQ(outcome.errors.find("picture"), std::string::npos) << outcome.errors;
}

TEST_F(SlotsCProgramTest, NoPictureAnywhere) {
  // A copy of the program in a folder of its own, without the picture.
  const fs::path alone = root_ / "bin" / "slots-c";
  fs::create_directories(alone.parent_path());
  fs::copy_file(built_, alone);
  const std::string line = OneLine(RunProgramIn(alone, folder_));
  EXPECT_NE(line.find("cannot find the cabinet picture SETCGA"), std::string::npos) << line;
  EXPECT_NE(line.find("the current folder " + folder_.string()), std::string::npos) << line;
  EXPECT_NE(line.find("the program's folder " + alone.parent_path().string()), std::string::npos)
      << line;
  EXPECT_NE(line.find("the data folder " + (root_ / "share" / "slots").string()), std::string::npos)
      << line;
}

TEST_F(SlotsCProgramTest, AnInstallMovedAnywhereFindsThePictureInItsDataFolder) {
  // An install under a prefix it was not built for: bin/slots-c and share/slots/SETCGA.
  const fs::path prefix = root_ / "moved" / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "slots");
  fs::copy_file(built_, prefix / "bin" / "slots-c");
  fs::copy_file(built_.parent_path() / "SETCGA", prefix / "share" / "slots" / "SETCGA");
  const Outcome outcome = RunProgramIn(prefix / "bin" / "slots-c", folder_);
  // It got as far as the display.
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.errors.find("display"), std::string::npos) << outcome.errors;
  EXPECT_EQ(outcome.errors.find("picture"), std::string::npos) << outcome.errors;
}

TEST_F(SlotsCProgramTest, UnusablePictureInTheCurrentFolder) {
  // The good picture beside the program is not used: the current folder comes first.
  const struct {
    const char* name;
    int length, data_bytes;
    const char* fault;
  } cases[] = {
      {"truncated", 16192, 1000, "is cut short: it holds 1000 of the 16192 picture bytes"},
      {"oversized", 16385, 16385, "announces 16385 bytes of picture"},
      // A whole header and no picture: the screen would stay black.
      {"no picture", 0, 0, "is too short for the screen: its header announces 0 picture bytes"},
      {"half a picture", 8000, 8000, "is too short for the screen"},
      {"unreadable", 16192, 16192, "cannot be opened (Permission denied)"},
  };
  const fs::path picture = folder_ / "SETCGA";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(picture);
    WritePicture(picture, c.length, c.data_bytes);
    if (std::string(c.name) == "unreadable") {
      if (::geteuid() == 0) {
        std::cout << "skipping the unreadable picture: running as root, which reads it anyway\n";
        continue;
      }
      fs::permissions(picture, fs::perms::none);
    }
    const std::string line = OneLine(RunProgramIn(built_, folder_));
    EXPECT_NE(line.find("the cabinet picture " + picture.string() + " " + c.fault),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("looked for in the current folder " + folder_.string()), std::string::npos)
        << line;
  }
}

TEST_F(SlotsCProgramTest, APictureThatIsNotARegularFileIsRefusedWithoutBlocking) {
  // A named pipe with no writer would hold an open for reading forever, before any window.
  const fs::path picture = folder_ / "SETCGA";
  fs::remove(picture);
  ASSERT_EQ(::mkfifo(picture.c_str(), 0600), 0);
  const ProgramOutcome outcome = RunProgramIn(built_, folder_);
  EXPECT_EQ(outcome.status, 2);
  const std::string line = OneLine(outcome);
  EXPECT_NE(line.find("the cabinet picture " + picture.string() + " is not a regular file"),
            std::string::npos)
      << line;
  fs::remove(picture);
}

}  // namespace
}  // namespace slots
