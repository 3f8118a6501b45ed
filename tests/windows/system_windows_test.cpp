// The system layer on Windows: paths of any name through the wide-character calls, text for
// messages in UTF-8, the user's known folders, and a pipe or a device refused without
// waiting for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>

#include "platform/system.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, under a name no 8-bit code page holds, removed at the end.
class WindowsSystemTest : public ::testing::Test {
 protected:
  static constexpr char8_t kName[] = u8"Zoë Ñandú 名前 ";
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              (std::u8string(kName) +
               reinterpret_cast<const char8_t*>(std::to_string(std::random_device{}()).c_str()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::string Utf8(const std::u8string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
  }
  fs::path folder_;
};

TEST_F(WindowsSystemTest, FilesUnderANonAsciiNameAreWrittenReplacedAndRead) {
  const fs::path file = folder_ / u8"réglages";
  ASSERT_EQ(system::WriteFileWhole(file, "mute = yes\n"), "");
  // Over the file just written: Windows' rename alone would refuse.
  ASSERT_EQ(system::WriteFileWhole(file, "mute = no\n"), "");
  EXPECT_EQ(Contents(file), "mute = no\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  const system::FileText read = system::ReadSmallFile(file, 100);
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.text, "mute = no\n");

  const fs::path picture = folder_ / u8"écran 1.png";
  const system::NewFile created = system::CreateNewFile(picture);
  ASSERT_NE(created.file, nullptr) << created.problem;
  std::fputs("png", created.file);
  std::fclose(created.file);
  EXPECT_EQ(Contents(picture), "png");
  EXPECT_TRUE(system::CreateNewFile(picture).taken);
}

TEST_F(WindowsSystemTest, PathsReadInUtf8) {
  const fs::path file = folder_ / u8"réglages";
  EXPECT_EQ(system::PathText(file), Utf8(file.u8string()));
  EXPECT_NE(system::PathText(file).find(Utf8(u8"Zoë Ñandú 名前")), std::string::npos);
}

TEST_F(WindowsSystemTest, APipeOrADeviceIsRefusedWithoutWaiting) {
  // A pipe no one writes to: a read of it would wait forever.
  const std::wstring pipe = L"\\\\.\\pipe\\slots-test-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE server =
      CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  for (const fs::path& path : {fs::path(pipe), fs::path(L"NUL")}) {
    SCOPED_TRACE(system::PathText(path));
    auto reading = std::async(std::launch::async, [&] { return system::ReadSmallFile(path, 100); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the read waited";
      // Release it: the end of the pipe ends the read.
      CloseHandle(server);
      reading.wait();
      return;
    }
    const system::FileText read = reading.get();
    EXPECT_FALSE(read.missing);
    EXPECT_NE(read.problem, "");
    EXPECT_EQ(read.text, "");
  }
  CloseHandle(server);
}

TEST(WindowsSystem, SettingsLiveInTheRoamingApplicationData) {
  const std::optional<fs::path> settings = system::SettingsFolder();
  ASSERT_TRUE(settings.has_value());
  EXPECT_TRUE(settings->is_absolute());
  EXPECT_EQ(settings->filename(), "slots");
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  ASSERT_NE(appdata, nullptr);
  EXPECT_TRUE(fs::equivalent(settings->parent_path(), fs::path(appdata)));
  EXPECT_EQ(system::SettingsFolderName(), "%APPDATA%\\slots");
}

TEST(WindowsSystem, ThePicturesFolderIsAFolder) {
  const fs::path pictures = system::PicturesFolder();
  EXPECT_TRUE(pictures.is_absolute());
  EXPECT_TRUE(fs::is_directory(pictures));
}

}  // namespace
}  // namespace slots
