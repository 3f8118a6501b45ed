// The real slots-c started from a folder of its own, with no display to open a window on:
// it finds its cabinet picture in the current folder or beside itself, and an unusable
// picture stops it with one line on standard error before it tries the display.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace slots {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not exit by itself within the bound
  std::string errors;
};

// Runs `program` in `folder` without a display (and with a video driver that cannot exist,
// so a window can never open) and gives its exit status and standard error; a run that
// outlasts 20 s is killed.
Outcome RunProgramIn(const fs::path& program, const fs::path& folder) {
  const fs::path errors = folder / "stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (!std::freopen(errors.c_str(), "w", stderr)) ::_exit(126);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Without a display the X libraries' allocations are no concern of these runs.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Outcome outcome;
  int wait_status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (::waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      ADD_FAILURE() << program << " did not end within 20 s";
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(wait_status)) outcome.status = WEXITSTATUS(wait_status);
  std::ifstream in(errors);
  outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return outcome;
}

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

}  // namespace
}  // namespace slots
