// Loading saved pictures onto the four-colour screen.

#include "platform/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/screen.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

class PictureTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("picture_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // Profile C is needed because LoadScreenPicture throws on screens opened as A or B, which the
    // last test checks.
    screen_.OpenScreen(ProfileId::C);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes a picture file: the header with the given length field, then `data`.
  std::string Write(const std::string& name, int length, const std::vector<std::uint8_t>& data,
                    std::uint8_t first = 253) {
    // Sized by the data and not by `length`, so a test can write a file whose header and contents
    // disagree, such as length 1 with 200 bytes.
    std::vector<std::uint8_t> bytes(7 + data.size());
    const std::uint8_t header[] = {first,
                                   0x00,
                                   0xB8,
                                   0x00,
                                   0x00,
                                   static_cast<std::uint8_t>(length & 0xFF),
                                   static_cast<std::uint8_t>(length >> 8)};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    std::copy(data.begin(), data.end(), bytes.begin() + 7);
    return WriteRaw(name, bytes);
  }
  // Writes the bytes exactly as given, without adding a header, so that tests can make files with
  // a damaged header or no bytes at all. The stream closes on return, before the caller opens the
  // path.
  std::string WriteRaw(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // The picture file laid over the screen as the game loads it.
  void Load(const std::string& path, PictureCover cover = PictureCover::Any) {
    screen_.ShowPicture(LoadPicture(path, screen_.pixels(), cover),
                        cover == PictureCover::WholeScreen);
  }

  fs::path dir_;
  Screen screen_;
};

TEST_F(PictureTest, BytesLandInTheInterleavedRows) {
  std::vector<std::uint8_t> memory(16384, 0);
  memory[0] = 0x1B;                    // row 0, pixels 0..3: colours 0 1 2 3
  memory[79] = 0xC0;                   // row 0, pixel 316: colour 3
  memory[80] = 0x80;                   // row 2, pixel 0: colour 2
  memory[8192] = 0x40;                 // row 1, pixel 0: colour 1
  memory[8192 + 81] = 0x03;            // row 3, pixel 7: colour 3
  memory[80 * 99 + 5] = 0x30;          // row 198, pixel 21: colour 3
  memory[8192 + 80 * 99 + 79] = 0x01;  // row 199, pixel 319: colour 1
  Load(Write("layout", 16384, memory));

  std::vector<std::uint8_t> expected(320 * 200, 0);
  auto at = [&](int x, int y) -> std::uint8_t& { return expected[y * 320 + x]; };
  at(1, 0) = 1, at(2, 0) = 2, at(3, 0) = 3, at(316, 0) = 3, at(0, 2) = 2, at(0, 1) = 1;
  at(7, 3) = 3, at(21, 198) = 3, at(319, 199) = 1;
  EXPECT_EQ(screen_.pixels(), expected);
}

// Colour of pixel (x, y) = (x / 3 + y) mod 4, laid out in display memory by hand.
std::vector<std::uint8_t> StripesInMemory() {
  std::vector<std::uint8_t> memory(16384, 0);
  for (int y = 0; y < 200; ++y) {
    // Row 2 starts at 80, row 3 at 8192 + 80 = 8272 and row 199 at 8192 + 7920 = 16112. The last
    // byte shown is therefore 16191.
    const int row = (y % 2 == 0) ? 80 * (y / 2) : 8192 + 80 * ((y - 1) / 2);
    for (int x = 0; x < 320; ++x) {
      // The shift runs 6, 4, 2, 0 over the four pixels of a byte. In row 0, pixels 4 to 7 have
      // colours 1, 1, 2, 2, which makes byte 1 0x5A. Or-ing them in works because the memory
      // starts as zeros.
      memory[row + x / 4] |= static_cast<std::uint8_t>(((x / 3 + y) % 4) << (6 - 2 * (x % 4)));
    }
  }
  return memory;
}

TEST_F(PictureTest, WholePictureRoundTrip) {
  std::vector<std::uint8_t> memory = StripesInMemory();
  // The bytes between the banks are not shown.
  std::fill(memory.begin() + 8000, memory.begin() + 8192, 0xFF);
  const auto before = screen_.generation();
  Load(Write("whole", 16384, memory));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(screen_.Pixel(x, y), (x / 3 + y) % 4) << x << "," << y;
  }
  EXPECT_GT(screen_.generation(), before);
}

TEST_F(PictureTest, ShortPictureOverwritesOnlyTheStartOfMemory) {
  // 80 bytes: row 0 only. Everything else keeps what was drawn, also beyond the viewport.
  screen_.FillBox(0, 0, 319, 199, 2);
  screen_.SetViewport(10, 10, 20, 20);
  Load(Write("row", 80, std::vector<std::uint8_t>(80, 0xFF)));
  for (int x = 0; x < 320; ++x) {
    EXPECT_EQ(screen_.Pixel(x, 0), 3) << x;
    EXPECT_EQ(screen_.Pixel(x, 1), 2) << x;
    EXPECT_EQ(screen_.Pixel(x, 2), 2) << x;
  }
  // A longer file than its header says: the rest is ignored.
  std::vector<std::uint8_t> data(200, 0x55);
  Load(Write("longer", 1, data));
  EXPECT_EQ(screen_.Pixel(3, 0), 1);
  EXPECT_EQ(screen_.Pixel(4, 0), 3);
  // Length zero changes nothing.
  const auto pixels = screen_.pixels();
  Load(Write("empty", 0, {}));
  EXPECT_EQ(screen_.pixels(), pixels);
}

TEST_F(PictureTest, UnusableFilesStopWithAReportNamingTheFile) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* problem;
  };
  std::vector<std::uint8_t> too_long = {253, 0, 0, 0, 0, 0x01, 0x40};  // 16385
  too_long.resize(7 + 16385, 0xAA);
  std::vector<std::uint8_t> short_data = {253, 0, 0, 0, 0, 100, 0};
  short_data.resize(7 + 50, 0xAA);
  std::vector<std::uint8_t> huge_short = {253, 0, 0, 0, 0, 0xFF, 0xFF};
  huge_short.resize(7 + 20000, 0xAA);
  const Case cases[] = {
      {"wrong_first", {0, 0, 0, 0, 0, 1, 0, 9}, "first byte"},
      {"empty_file", {}, "empty"},
      {"header_cut", {253, 0, 0}, "header"},
      {"too_long", too_long, "16384"},
      {"huge_length", huge_short, "16384"},
      {"cut_short", short_data, "50 of the 100"},
  };
  screen_.FillBox(0, 0, 319, 199, 1);
  const auto pixels = screen_.pixels();
  for (const Case& c : cases) {
    const std::string path = WriteRaw(c.name, c.bytes);
    try {
      Load(path);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const ProgramError& e) {
      const std::string report = e.what();
      EXPECT_NE(report.find(path), std::string::npos) << report;
      EXPECT_NE(report.find(c.problem), std::string::npos) << report;
    }
    EXPECT_EQ(screen_.pixels(), pixels) << c.name;
  }
  try {
    Load((dir_ / "missing").string());
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const ProgramError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos) << e.what();
  }
}

// A picture loaded to cover the whole screen must reach the end of the odd rows; one that
// stops short of it, down to no picture at all, is refused like a file cut short and
// leaves the screen as it was.
TEST_F(PictureTest, WholeScreenPictureReachesTheLastOddRow) {
  const struct {
    int length;
    bool usable;
  } cases[] = {{0, false}, {1, false}, {8000, false}, {16191, false}, {16192, true}, {16384, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    const std::string path =
        Write("whole_" + std::to_string(c.length), c.length,
              std::vector<std::uint8_t>(static_cast<std::size_t>(c.length), 0xFF));
    screen_.FillBox(0, 0, 319, 199, 1);
    const auto pixels = screen_.pixels();
    // The same file is a picture when any start of the memory will do.
    EXPECT_EQ(ReadPictureFile(path).fault, "");
    try {
      Load(path, PictureCover::WholeScreen);
      EXPECT_TRUE(c.usable) << "accepted";
      EXPECT_TRUE(std::all_of(screen_.pixels().begin(), screen_.pixels().end(),
                              [](std::uint8_t p) { return p == 3; }));
    } catch (const ProgramError& e) {
      EXPECT_FALSE(c.usable) << e.what();
      const std::string report = e.what();
      EXPECT_NE(report.find(path), std::string::npos) << report;
      EXPECT_NE(report.find("is too short for the screen: its header announces " +
                            std::to_string(c.length) + " picture bytes, fewer than the 16192"),
                std::string::npos)
          << report;
      EXPECT_EQ(screen_.pixels(), pixels);
    }
  }
}

TEST_F(PictureTest, EncodedScreenIsTheHeaderAndTheMemoryOfBothBanks) {
  std::vector<std::uint8_t> pixels(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = static_cast<std::uint8_t>((x / 3 + y) % 4);
  }
  const std::vector<std::uint8_t> memory = StripesInMemory();
  std::vector<std::uint8_t> expected(7 + 16192);
  const std::uint8_t header[] = {253, 0x00, 0xB8, 0x34, 0x12, 16192 & 0xFF, 16192 >> 8};
  std::copy(std::begin(header), std::end(header), expected.begin());
  std::copy_n(memory.begin(), 16192, expected.begin() + 7);
  EXPECT_EQ(EncodeScreenPicture(pixels, 0xB800, 0x1234), expected);

  // Loaded back over a different screen, every pixel is as encoded.
  screen_.FillBox(0, 0, 319, 199, 2);
  Load(Write("encoded", 16192, {expected.begin() + 7, expected.end()}));
  EXPECT_EQ(screen_.pixels(), pixels);
  EXPECT_THROW(EncodeScreenPicture(std::vector<std::uint8_t>(640 * 350)), ProgramError);
}

// The screen shows a picture's pixels in place of its own. Text the picture leaves pixel for
// pixel as it was still shows, unless the picture is of the whole screen; pixels that do not
// fit the screen change nothing.
TEST_F(PictureTest, AShownPictureKeepsTheTextItLeftUnlessItIsWhole) {
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole screen" : "part of the screen");
    screen_.OpenScreen(ProfileId::C);
    screen_.MoveCursor(1, 1);
    screen_.PrintText("KEPT");
    screen_.MoveCursor(10, 1);
    screen_.PrintText("LOST");
    std::vector<std::uint8_t> picture = screen_.pixels();
    std::fill(picture.begin() + 72 * 320, picture.begin() + 80 * 320, 2);  // text row 10
    const auto generation = screen_.generation();
    screen_.ShowPicture(picture, whole);
    EXPECT_EQ(screen_.pixels(), picture);
    EXPECT_GT(screen_.generation(), generation);
    std::vector<std::string> shown;
    for (const Screen::TextPiece& piece : screen_.ShownText()) shown.push_back(piece.text);
    EXPECT_EQ(shown, whole ? std::vector<std::string>{} : std::vector<std::string>{"KEPT"});
  }
  const auto pixels = screen_.pixels();
  EXPECT_THROW(screen_.ShowPicture(std::vector<std::uint8_t>(320 * 199), true), ProgramError);
  EXPECT_THROW(screen_.ShowPicture(std::vector<std::uint8_t>(320 * 200, 4), true), ProgramError);
  EXPECT_EQ(screen_.pixels(), pixels);
}

TEST_F(PictureTest, OnlyTheFourColourScreenHasPictures) {
  const std::string path = Write("fine", 1, {0xFF});
  for (const ProfileId id : {ProfileId::A, ProfileId::B}) {
    Screen s;
    s.OpenScreen(id);
    EXPECT_THROW(LoadPicture(path, s.pixels()), ProgramError);
  }
}

}  // namespace
}  // namespace slots
