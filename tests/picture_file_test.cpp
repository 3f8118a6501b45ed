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
enum class Held { Nothing, Good, Truncated, Oversized, Unreadable, NoPicture };

// The header of a whole screen's picture and `data_bytes` of its data.
std::vector<std::uint8_t> PictureBytes(int length, int data_bytes) {
  // The filler only has to be there in the right amount, as these tests look at where a picture is
  // found and how long it is, not at its pixels.
  std::vector<std::uint8_t> bytes(7 + data_bytes, 0x55);
  // The length stands in bytes 5 and 6, low byte first: 16192 is 0x3F40 and gives 0x40, 0x3F. It
  // is independent of data_bytes, so a header can promise more than the file holds.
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

// Creates the folder in every case, so Held::Nothing means an existing folder without a SETCGA,
// not a missing folder.
void Put(const fs::path& folder, Held held) {
  fs::create_directories(folder);
  std::vector<std::uint8_t> bytes;
  switch (held) {
    case Held::Nothing:
      return;
    case Held::Good:
    case Held::Unreadable:
      // 16192 is the least that covers the screen: the odd rows start at byte 8192 and take 100
      // rows of 80 bytes, 8192 + 8000.
      bytes = PictureBytes(16192, 16192);
      break;
    case Held::Truncated:
      // The header still announces 16192 bytes, which is where the "100 of the 16192" in the
      // expected message comes from.
      bytes = PictureBytes(16192, 100);
      break;
    case Held::Oversized:
      // One byte more than the 16384 of display memory. The data is complete, so the announced
      // length is the only fault to report.
      bytes = PictureBytes(16385, 16385);
      break;
    case Held::NoPicture:  // a whole header that announces no picture
      bytes = PictureBytes(0, 0);
      break;
  }
  const fs::path file = folder / "SETCGA";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before its permissions change or anything reads it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // This must come after the write, since the file could not be opened for writing without
  // permissions. Removing it later still works, because deletion depends on the folder's
  // permissions.
  if (held == Held::Unreadable) fs::permissions(file, fs::perms::none);
}

class PictureFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    root_ =
        fs::temp_directory_path() / ("picture_file_test_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut off may have left a folder under the same process id.
    fs::remove_all(root_);
    here_ = root_ / "here";
    program_ = root_ / "program";
    data_ = root_ / "data";
    fs::create_directories(here_);
    fs::create_directories(program_);
    fs::create_directories(data_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Fills the three folders afresh.
  void Hold(Held here, Held beside, Held data) {
    // Without this a SETCGA from the previous case would survive where the next one wants
    // Held::Nothing, and an unreadable one could not be overwritten. Put creates the folders
    // again.
    for (const fs::path& folder : {here_, program_, data_}) fs::remove_all(folder);
    Put(here_, here);
    Put(program_, beside);
    Put(data_, data);
  }

  // The three folders are handed over as arguments, so the process's real working directory plays
  // no part.
  fs::path root_, here_, program_, data_;
};

TEST_F(PictureFileTest, CurrentFolderFirstThenBesideTheProgramThenTheDataFolder) {
  const struct {
    Held here, beside, data;
    int found;  // 0 here, 1 beside the program, 2 in the data folder
  } cases[] = {
      {Held::Good, Held::Nothing, Held::Nothing, 0},
      {Held::Good, Held::Good, Held::Good, 0},
      {Held::Good, Held::Truncated, Held::Oversized, 0},  // the other folders are not read
      {Held::Nothing, Held::Good, Held::Nothing, 1},
      {Held::Nothing, Held::Good, Held::Truncated, 1},
      {Held::Nothing, Held::Nothing, Held::Good, 2},
  };
  for (const auto& c : cases) {
    Hold(c.here, c.beside, c.data);
    // In search order, so that `found` serves as the index.
    const fs::path folders[] = {here_, program_, data_};
    EXPECT_EQ(FindCabinetPicture(here_, program_, data_), (folders[c.found] / "SETCGA").string());
  }
}

TEST_F(PictureFileTest, UnusablePicturesStopWithOneLineNamingFileAndFolders) {
#if defined(_WIN32)
  // No permission keeps a file from its owner there.
  const bool reads_any_file = true;
#else
  // The effective user decides file access, and root passes the permission bits.
  const bool reads_any_file = ::geteuid() == 0;  // root
#endif
  const std::string here = "the current folder " + here_.string();
  const std::string beside = "the program's folder " + program_.string();
  const std::string data = "the data folder " + data_.string();
  const std::string in_here = (here_ / "SETCGA").string();
  const std::string in_program = (program_ / "SETCGA").string();
  const std::string in_data = (data_ / "SETCGA").string();
  const struct {
    Held here, beside, data;
    std::vector<std::string> said;
    std::vector<std::string> unsaid;  // folders not looked in
  } cases[] = {
      {Held::Nothing,
       Held::Nothing,
       Held::Nothing,
       {"cannot find the cabinet picture SETCGA: it is not in " + here + ", nor in " + beside +
        ", nor in " + data},
       {}},
      // A picture in the current folder is the one used, even when it is unusable.
      {Held::Truncated,
       Held::Good,
       Held::Good,
       {in_here, "cut short: it holds 100 of the 16192", "(looked for in " + here + ")"},
       {beside, data}},
      {Held::Oversized, Held::Nothing, Held::Nothing, {in_here, "announces 16385 bytes"}, {beside}},
      {Held::NoPicture,
       Held::Good,
       Held::Nothing,
       {in_here, "is too short for the screen: its header announces 0 picture bytes"},
       {beside}},
      {Held::Nothing,
       Held::Truncated,
       Held::Good,
       {in_program, "cut short", "(looked for in " + here + ", then in " + beside + ")"},
       {data}},
      {Held::Nothing,
       Held::Nothing,
       Held::Oversized,
       {in_data, "announces 16385 bytes",
        "(looked for in " + here + ", then in " + beside + ", then in " + data + ")"},
       {}},
      {Held::Unreadable,
       Held::Good,
       Held::Nothing,
       {in_here, "cannot be opened (Permission denied)", here},
       {beside}},
  };
  for (const auto& c : cases) {
    // Only the first folder is checked because the table uses Unreadable nowhere else.
    if (reads_any_file && c.here == Held::Unreadable) {
      // Root (and anyone on Windows) reads a file whatever its permissions.
      std::cout << "skipping the unreadable picture: this user reads any file\n";
      continue;
    }
    Hold(c.here, c.beside, c.data);
    try {
      const std::string found = FindCabinetPicture(here_, program_, data_);
      ADD_FAILURE() << "found " << found;
    } catch (const ProgramError& error) {
      const std::string line = error.what();
      // The report has to stay a single line, whatever paths it names.
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
      for (const std::string& part : c.said) EXPECT_NE(line.find(part), std::string::npos) << line;
      for (const std::string& part : c.unsaid)
        EXPECT_EQ(line.find(part), std::string::npos) << line;
    }
  }
}

TEST_F(PictureFileTest, OneFolderWhenTheProgramHasNoneOrRunsInItsOwn) {
  // No program folder at all, the current folder itself, and the same folder spelled with a
  // trailing dot. SetUp left here_ empty, so each search fails and its message shows which folders
  // were counted.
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
  // An empty program folder must not keep the picture in the current folder from being found.
  Put(here_, Held::Good);
  EXPECT_EQ(FindCabinetPicture(here_, fs::path()), (here_ / "SETCGA").string());
}

TEST(PictureFolders, TheDataFolderIsFoundFromTheProgramsFolder) {
  const struct {
    fs::path program, data;
  } cases[] = {
      {"/usr/bin", "/usr/share/slots"},
      {"/usr/local/bin/", "/usr/local/share/slots"},
      {"/tmp/root/usr/./bin", "/tmp/root/usr/share/slots"},
      {"", ""},
  };
  // Paths compare element by element, so "/tmp/root/usr/./bin" passes only if the dot is gone from
  // the result. An empty program folder gives an empty data folder.
  for (const auto& c : cases) EXPECT_EQ(DataFolder(c.program), c.data) << c.program;
}

TEST(PictureFolders, EachFolderOnceInOrder) {
  // A folder that really exists, unlike names such as /a that the test never creates, to compare
  // with a differently spelled path to itself.
  const fs::path tmp = fs::temp_directory_path();
  const struct {
    fs::path here, program, data;
    std::vector<std::string> named;
  } cases[] = {
      {"/a",
       "/b",
       "/c",
       {"the current folder /a", "the program's folder /b", "the data folder /c"}},
      {"/a", "/a/", "/c", {"the current folder /a", "the data folder /c"}},
      {"/a", "", "/c", {"the current folder /a", "the data folder /c"}},
      {"/c", "/b", "/c", {"the current folder /c", "the program's folder /b"}},
      {tmp, tmp / "." / "", "", {"the current folder " + tmp.string()}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> named;
    for (const PictureFolder& f : PictureFolders(c.here, c.program, c.data)) {
      named.push_back(f.Named());
    }
    // Comparing whole lists checks order and count as well. A repeated folder keeps its first
    // role: with /c as both current and data folder, only "the current folder /c" remains.
    EXPECT_EQ(named, c.named);
  }
}

}  // namespace
}  // namespace slots::edition_c
