// Where slots-c finds its cabinet picture, and what stops it before the window opens.

#include "edition_c/picture_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/error.h"

namespace slots::edition_c {
namespace {

namespace fs = std::filesystem;

// What a folder holds as SETCGA.
enum class Held { Nothing, Good, Truncated, Oversized, Unreadable };

// The header of a whole screen's picture and `data_bytes` of its data.
std::vector<std::uint8_t> PictureBytes(int length, int data_bytes) {
  std::vector<std::uint8_t> bytes(7 + data_bytes, 0x55);
  const std::uint8_t header[] = {253,
                                 0x00,
                                 0xB8,
                                 0x00,
                                 0x00,
                                 static_cast<std::uint8_t>(length & 0xFF),
                                 static_cast<std::uint8_t>(length >> 8)};
  std::copy(std::begin(header), std::end(header), bytes.begin());
  return bytes;
}

void Put(const fs::path& folder, Held held) {
  fs::create_directories(folder);
  std::vector<std::uint8_t> bytes;
  switch (held) {
    case Held::Nothing:
      return;
    case Held::Good:
    case Held::Unreadable:
      bytes = PictureBytes(16192, 16192);
      break;
    case Held::Truncated:
      bytes = PictureBytes(16192, 100);
      break;
    case Held::Oversized:
      bytes = PictureBytes(16385, 16385);
      break;
  }
  const fs::path file = folder / "SETCGA";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (held == Held::Unreadable) fs::permissions(file, fs::perms::none);
}

class PictureFileTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("picture_file_test_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    here_ = root_ / "here";
    program_ = root_ / "program";
    fs::create_directories(here_);
    fs::create_directories(program_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_, here_, program_;
};

TEST_F(PictureFileTest, CurrentFolderFirstThenBesideTheProgram) {
  const struct {
    Held here, beside;
    bool found_here;
  } cases[] = {
      {Held::Good, Held::Nothing, true},
      {Held::Good, Held::Good, true},
      {Held::Good, Held::Truncated, true},  // the program's folder is not even read
      {Held::Nothing, Held::Good, false},
  };
  for (const auto& c : cases) {
    fs::remove_all(here_);
    fs::remove_all(program_);
    Put(here_, c.here);
    Put(program_, c.beside);
    EXPECT_EQ(FindCabinetPicture(here_, program_),
              ((c.found_here ? here_ : program_) / "SETCGA").string());
  }
}

TEST_F(PictureFileTest, UnusablePicturesStopWithOneLineNamingFileAndFolders) {
  const bool root = ::geteuid() == 0;
  const std::string here = "the current folder " + here_.string();
  const std::string beside = "the program's folder " + program_.string();
  const std::string in_here = (here_ / "SETCGA").string();
  const std::string in_program = (program_ / "SETCGA").string();
  const struct {
    Held here, beside;
    std::vector<std::string> said;
  } cases[] = {
      {Held::Nothing, Held::Nothing, {"cannot find the cabinet picture SETCGA", here, beside}},
      // A picture in the current folder is the one used, even when it is unusable.
      {Held::Truncated, Held::Good, {in_here, "cut short: it holds 100 of the 16192", here}},
      {Held::Oversized, Held::Nothing, {in_here, "announces 16385 bytes", here}},
      {Held::Nothing, Held::Truncated, {in_program, "cut short", here + ", then in " + beside}},
      {Held::Unreadable, Held::Good, {in_here, "cannot be opened (Permission denied)", here}},
  };
  for (const auto& c : cases) {
    if (root && (c.here == Held::Unreadable || c.beside == Held::Unreadable)) {
      // Root reads a file whatever its permissions.
      std::cout << "skipping the unreadable picture: running as root\n";
      continue;
    }
    fs::remove_all(here_);
    fs::remove_all(program_);
    Put(here_, c.here);
    Put(program_, c.beside);
    try {
      const std::string found = FindCabinetPicture(here_, program_);
      ADD_FAILURE() << "found " << found;
    } catch (const ProgramError& error) {
      const std::string line = error.what();
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
      for (const std::string& part : c.said) EXPECT_NE(line.find(part), std::string::npos) << line;
      // The program's folder is named only when it was looked in.
      if (c.here != Held::Nothing) {
        EXPECT_EQ(line.find(beside), std::string::npos) << line;
      }
    }
  }
}

TEST_F(PictureFileTest, OneFolderWhenTheProgramHasNoneOrRunsInItsOwn) {
  for (const fs::path& program : {fs::path(), here_, here_ / "."}) {
    try {
      FindCabinetPicture(here_, program);
      ADD_FAILURE() << "found a picture in an empty folder";
    } catch (const ProgramError& error) {
      const std::string line = error.what();
      EXPECT_NE(line.find("not in the current folder " + here_.string()), std::string::npos)
          << line;
      EXPECT_EQ(line.find("program's folder"), std::string::npos) << line;
    }
  }
  Put(here_, Held::Good);
  EXPECT_EQ(FindCabinetPicture(here_, fs::path()), (here_ / "SETCGA").string());
}

}  // namespace
}  // namespace slots::edition_c
