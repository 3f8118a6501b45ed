// The system layer on this machine: the folders it names, reading a small file, replacing a
// file whole and creating one without overwriting another.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace slots {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed at the end.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("slots_system_" + std::to_string(std::random_device{}()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code error;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(folder_, error);
  }
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path folder_;
};

TEST_F(SystemTest, SmallFilesAreReadWholeAndOthersRefusedWithoutBlocking) {
  { std::ofstream(folder_ / "plain", std::ios::binary) << "mute = yes\n"; }
  { std::ofstream(folder_ / "large", std::ios::binary) << std::string(101, 'x'); }
  fs::create_directory(folder_ / "folder");
#if !defined(_WIN32)
  // A named pipe with no writer would block an open for reading forever.
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
#endif
  struct Case {
    const char* name;
    std::string text;
    bool missing;
    bool problem;
  };
  const Case cases[] = {
    {"plain", "mute = yes\n", false, false},
    {"absent", "", true, false},
    {"large", "", false, true},
    {"folder", "", false, true},
#if !defined(_WIN32)
    {"pipe", "", false, true},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A read that blocks is released by a writer, and fails the test, rather than hang it.
    auto reading = std::async(std::launch::async,
                              [&] { return system::ReadSmallFile(folder_ / c.name, 100); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the read blocked";
#if !defined(_WIN32)
      std::ofstream release(folder_ / c.name);
#endif
    }
    const system::FileText read = reading.get();
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.missing, c.missing);
    EXPECT_EQ(!read.problem.empty(), c.problem) << read.problem;
  }
}

TEST_F(SystemTest, ReplacingAFileLeavesTheNewTextAndNothingBeside) {
  const fs::path file = folder_ / "settings";
  EXPECT_EQ(system::WriteFileWhole(file, "first\n"), "");
  EXPECT_EQ(system::WriteFileWhole(file, "second\n"), "");  // over an existing file too
  EXPECT_EQ(Contents(file), "second\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  // A folder that is not there: a problem, and nothing made.
  EXPECT_NE(system::WriteFileWhole(folder_ / "missing" / "settings", "x"), "");
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(SystemTest, AReplaceThatFailsAtTheLastStepLeavesNothingBehind) {
  // The new file is written whole, then cannot take the place of a folder of that name.
  const fs::path file = folder_ / "settings";
  fs::create_directories(file / "inside");
  EXPECT_NE(system::WriteFileWhole(file, "lost\n"), "");
  EXPECT_TRUE(fs::is_directory(file / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SystemTest, ANewFileNeverOpensOneThatExists) {
  const fs::path file = folder_ / "picture.png";
  { std::ofstream(file, std::ios::binary) << "mine"; }
  const system::NewFile taken = system::CreateNewFile(file);
  EXPECT_TRUE(taken.taken);
  EXPECT_EQ(taken.file, nullptr);
  EXPECT_EQ(Contents(file), "mine");
  const system::NewFile created = system::CreateNewFile(folder_ / "new.png");
  ASSERT_NE(created.file, nullptr) << created.problem;
  EXPECT_FALSE(created.taken);
  std::fputs("png", created.file);
  std::fclose(created.file);
  EXPECT_EQ(Contents(folder_ / "new.png"), "png");
  const system::NewFile refused = system::CreateNewFile(folder_ / "missing" / "new.png");
  EXPECT_EQ(refused.file, nullptr);
  EXPECT_FALSE(refused.taken);
  EXPECT_NE(refused.problem, "");
}

TEST(System, LocalTimeIsTheCalendarsOwn) {
  const std::time_t now = std::time(nullptr);
  const std::tm local = system::LocalTime(now);
  EXPECT_GE(local.tm_year, 100);
  EXPECT_GE(local.tm_mday, 1);
  EXPECT_LE(local.tm_hour, 23);
  std::tm back = local;
  EXPECT_EQ(std::mktime(&back), now);
}

TEST(System, TheProgramsFolderHoldsThisTest) {
  const fs::path folder = system::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::is_directory(folder));
}

#if !defined(_WIN32)
// The environment as a test sets it, put back at the end.
class Environment {
 public:
  explicit Environment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
  static void Unset(const char* name) { ::unsetenv(name); }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SystemTest, PicturesGoWhereTheDesktopKeepsThem) {
  const Environment environment({"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"});
  const fs::path home = folder_ / "home";
  fs::create_directories(home / "Pictures");
  fs::create_directories(home / "Bilder");
  fs::create_directories(home / ".config");
  Environment::Set("HOME", home.string());
  Environment::Unset("XDG_CONFIG_HOME");
  const auto user_dirs = [&](const std::string& line) {
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by the desktop\n"
                                                       << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                       << line << "\n";
  };
  // The environment first, when it names an absolute folder.
  Environment::Set("XDG_PICTURES_DIR", folder_.string());
  EXPECT_EQ(system::PicturesFolder(), folder_);
  Environment::Set("XDG_PICTURES_DIR", "relative/folder");
  EXPECT_EQ(system::PicturesFolder(), home / "Pictures");
  Environment::Unset("XDG_PICTURES_DIR");
  // Then the desktop's own file, relative to the home folder or absolute.
  user_dirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
  EXPECT_EQ(system::PicturesFolder(), home / "Bilder");
  user_dirs("XDG_PICTURES_DIR=\"" + (folder_ / "home").string() + "\"");
  EXPECT_EQ(system::PicturesFolder(), home);
  // A folder the file names that is not there, or a line it cannot read, gives way.
  user_dirs("XDG_PICTURES_DIR=\"$HOME/Fotos\"");
  EXPECT_EQ(system::PicturesFolder(), home / "Pictures");
  user_dirs("XDG_PICTURES_DIR=$HOME/Bilder");
  EXPECT_EQ(system::PicturesFolder(), home / "Pictures");
  // The file lives in $XDG_CONFIG_HOME when that is set.
  fs::create_directories(folder_ / "config");
  std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  Environment::Set("XDG_CONFIG_HOME", (folder_ / "config").string());
  EXPECT_EQ(system::PicturesFolder(), home / "Bilder");
  Environment::Unset("XDG_CONFIG_HOME");
  // Without any: the current folder.
  fs::remove(home / ".config" / "user-dirs.dirs");
  fs::remove(home / "Pictures");
  EXPECT_EQ(system::PicturesFolder(), fs::current_path());
}
#endif

}  // namespace
}  // namespace slots
