// What the machine says on standard error when there is no sound device: its own one line,
// and the sound library's own lines only when the player asked for them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_machine.h"
#include "tests/sdl/headless.h"

namespace slots {
namespace {

// What the process wrote to standard error while `body` ran.
std::string StandardErrorOf(const std::function<void()>& body) {
  std::fflush(stderr);
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return "(no file to catch standard error in)";
  const int saved = ::dup(2);
  ::dup2(::fileno(file), 2);
  body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool SdlHasAudioDriver(const std::string& name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    if (name == SDL_GetAudioDriver(i)) return true;
  }
  return false;
}

TEST(SoundMessages, NoSoundDeviceIsOneLineUnlessThePlayerAsksForMore) {
  if (!SdlHasAudioDriver("alsa")) GTEST_SKIP() << "this SDL has no ALSA driver";
  // ALSA with a device that exists nowhere: the library complains, whatever the machine.
  UseHeadlessSdl("alsa");
  setenv("AUDIODEV", "no-such-sound-device", 1);
  // The line begins with the program's name, not the window's title.
  const std::string own_line_start = "slots-test: no sound (";
  const std::string own_line_end = "); playing silently";
  for (const bool verbose : {false, true, false}) {
    SCOPED_TRACE(verbose ? "verbose" : "quiet");
    SdlOptions options;
    options.verbose = verbose;
    options.name = "slots-test";
    bool has_audio = true;
    const std::string errors = StandardErrorOf([&] {
      const SdlMachine machine("Slots test", options);
      has_audio = machine.has_audio();
    });
    EXPECT_FALSE(has_audio);
    const std::vector<std::string> lines = Lines(errors);
    ASSERT_FALSE(lines.empty());
    // The machine's own line comes last, whatever came before.
    const std::string& own = lines.back();
    EXPECT_EQ(own.rfind(own_line_start, 0), 0u) << own;
    EXPECT_EQ(own.size() - std::min(own.size(), own_line_end.size()), own.rfind(own_line_end))
        << own;
    if (verbose) {
      EXPECT_NE(errors.find("ALSA lib "), std::string::npos) << errors;
    } else {
      EXPECT_EQ(lines.size(), 1u) << errors;
    }
  }
  unsetenv("AUDIODEV");
}

}  // namespace
}  // namespace slots
