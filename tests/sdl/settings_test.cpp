// The settings kept between runs: the file's lines, what a damaged file says, where the
// file is, how the command line wins, and a file written by changes in play and read back.
// The programs themselves keeping them are played in window_test.cpp.

#include "programs/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "programs/command_line.h"
#include "tests/sdl/program_run.h"

namespace slots {
namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// An empty Settings goes through beside a full one, so a setting that was never given must come
// back as not given, and not as a value that happens to be its default.
TEST(SettingsText, EverySettingSurvivesTheRoundTrip) {
  Settings all;
  all.mute = true;
  // False is a value of its own here, not the same as unset: it has to be written out as a line
  // and read back as false.
  all.fullscreen = false;
  all.width = 933;
  all.height = 700;
  all.look = "scanlines";
  all.phosphor = "green";
  all.speech = true;
  all.speech_rate = -35;
  for (const Settings& settings : {Settings{}, all}) {
    const ParsedSettings parsed = ParseSettings(FormatSettings(settings));
    EXPECT_TRUE(parsed.problems.empty());
    // Compared with == inside EXPECT_TRUE, so a failure prints the formatted text, which shows the
    // line that went wrong.
    EXPECT_TRUE(parsed.settings == settings) << FormatSettings(settings);
  }
  // As a player may write it: blanks around, comments, blank lines, Windows line ends.
  const ParsedSettings written =
      ParseSettings("# mine\r\n\n  mute=yes  \r\n\tsize = 800x600\nlook = smooth\nfullscreen = no");
  EXPECT_TRUE(written.problems.empty());
  EXPECT_EQ(written.settings.mute, true);
  EXPECT_EQ(written.settings.fullscreen, false);
  EXPECT_EQ(written.settings.width, 800);
  EXPECT_EQ(written.settings.height, 600);
  EXPECT_EQ(written.settings.look, "smooth");
  // A key the text never names stays unset, so the caller can tell it from one that was given.
  EXPECT_FALSE(written.settings.phosphor);
}

TEST(SettingsText, ADamagedLineIsNamedAndPassedOverAlone) {
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"loud", "line 2: not a 'key = value' line"},
      {"speed = 3", "line 2: unknown key 'speed'"},
      {"fullscreen = 1", "line 2: fullscreen must be yes or no, not '1'"},
      {"fullscreen =", "line 2: fullscreen must be yes or no, not ''"},
      {"size = 800", "line 2: size must be WIDTHxHEIGHT, each from 1 to 16384, not '800'"},
      {"size = 0x600", "line 2: size must be WIDTHxHEIGHT"},
      {"size = -800x600", "line 2: size must be WIDTHxHEIGHT"},
      {"size = 800x99999999999", "line 2: size must be WIDTHxHEIGHT"},
      {"size = 800x600x2", "line 2: size must be WIDTHxHEIGHT"},
      {"look = Scanlines", "line 2: look must be sharp, smooth or scanlines, not 'Scanlines'"},
      {"phosphor = blue", "line 2: phosphor must be amber, green or white, not 'blue'"},
      {"speech = on", "line 2: speech must be yes or no, not 'on'"},
      {"speech-rate = 150", "line 2: speech-rate must be a whole number from -100 to 100"},
      {"speech-rate = fast", "line 2: speech-rate must be a whole number from -100 to 100"},
      // A control character is not put back on the player's terminal.
      {"look = \x1b[2J", "line 2: look must be sharp, smooth or scanlines, not '?[2J'"},
      {"\x01\x02\x03", "line 2: not a 'key = value' line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The good lines around it are still taken.
    const ParsedSettings parsed =
        ParseSettings("mute = yes\n" + std::string(c.line) + "\nphosphor = green\n");
    // Exactly one problem, for the bad line alone. It is an ASSERT because the next check indexes
    // problems[0], which an empty list would not have.
    ASSERT_EQ(parsed.problems.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(parsed.problems[0].rfind(c.problem, 0), 0u) << parsed.problems[0];
    // mute stands before the bad line and phosphor after it, so reading must neither drop what it
    // already has nor stop at the fault.
    EXPECT_EQ(parsed.settings.mute, true);
    EXPECT_EQ(parsed.settings.phosphor, "green");
  }
  // Each bad line is named, in order.
  const ParsedSettings two = ParseSettings("look = blurry\nmute = yes\nsize = big\n");
  ASSERT_EQ(two.problems.size(), 2u);
  EXPECT_EQ(two.problems[0].rfind("line 1: look", 0), 0u);
  EXPECT_EQ(two.problems[1].rfind("line 3: size", 0), 0u);
  EXPECT_EQ(two.settings.mute, true);
}

// A setting with a value replaces its own line where that line stands, or is added at the end if
// there is none. A setting left unset touches nothing, which is why the phosphor line of the
// second case stays and no fullscreen line appears in any of them.
TEST(SettingsText, AWriteChangesOnlyTheChangedSettingsLines) {
  Settings settings;
  settings.mute = false;
  settings.look = "smooth";
  settings.width = 1000;
  settings.height = 750;
  struct Case {
    const char* name;
    const char* text;
    const char* merged;
  };
  // In the last case three look lines become one, at the place of the first, with the value being
  // written. The mute and size lines were missing, so they follow at the end, mute before size
  // whatever order the settings were assigned in.
  const Case cases[] = {
      {"the player's comments and order kept", "# mine\nlook = sharp\n\nmute = yes\n",
       "# mine\nlook = smooth\n\nmute = no\nsize = 1000x750\n"},
      {"a bad line of a changed key replaced",
       "mute = yes\nsize = 1000x750\nphosphor = green\nlook = Scanlines\n",
       "mute = no\nsize = 1000x750\nphosphor = green\nlook = smooth\n"},
      {"lines it cannot read and later keys kept", "volume = 40\nloud\nsize = big\n",
       "volume = 40\nloud\nsize = 1000x750\nmute = no\nlook = smooth\n"},
      {"a key given twice said once", "look = sharp\nlook = smooth\nlook = scanlines\n",
       "look = smooth\nmute = no\nsize = 1000x750\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MergeSettings(c.text, settings), c.merged);
  }
}

// Each option's way from the command line, as a program reads it, through the kept
// settings to the options the machine starts with: a named option wins for its run, and
// what it leaves open is taken from the file.
TEST(SettingsText, TheCommandLineWinsForItsRunAndTheFileFillsTheRest) {
  Settings kept;
  kept.mute = true;
  kept.fullscreen = true;
  kept.width = 800;
  kept.height = 600;
  kept.look = "smooth";
  kept.phosphor = "white";
  kept.speech = true;
  kept.speech_rate = 30;
  // The same file with its three switches at no, so that --mute, --fullscreen and --speech have
  // something to override. With kept alone those rows would pass even if the options were ignored.
  Settings off = kept;
  off.mute = false;
  off.fullscreen = false;
  off.speech = false;
  // The last two fields default to what kept holds, so a row that says nothing of speech expects
  // true and 30. Rows using off must spell out their speech value.
  struct Case {
    std::vector<std::string> arguments;
    const Settings* file;
    bool mute;
    bool fullscreen;
    int scale;
    // The kept width is taken only when no scale was named: with --scale 2 the scale is 2 and the
    // width stays 0, otherwise the scale is 0 and the width 800.
    int width;
    Look look;
    Phosphor phosphor;
    bool speech = true;
    int rate = 30;
  };
  const Case cases[] = {
      {{}, &kept, true, true, 0, 800, Look::Smooth, Phosphor::White},
      {{"--look", "sharp"}, &kept, true, true, 0, 800, Look::Sharp, Phosphor::White},
      {{"--phosphor", "amber"}, &kept, true, true, 0, 800, Look::Smooth, Phosphor::Amber},
      {{"--scale", "2"}, &kept, true, true, 2, 0, Look::Smooth, Phosphor::White},
      {{"--mute", "--fullscreen"}, &off, true, true, 0, 800, Look::Smooth, Phosphor::White, false},
      {{}, &off, false, false, 0, 800, Look::Smooth, Phosphor::White, false},
      {{"--no-speech"}, &kept, true, true, 0, 800, Look::Smooth, Phosphor::White, false},
      {{"--speech", "--speech-rate", "-20"},
       &off,
       false,
       false,
       0,
       800,
       Look::Smooth,
       Phosphor::White,
       true,
       -20},
  };
  const ProgramText text{"slots-b", "a test", "", "", true};
  for (const Case& c : cases) {
    std::string line = "slots-b";
    std::vector<std::string> words{"slots-b"};
    for (const std::string& a : c.arguments) {
      words.push_back(a);
      line += " " + a;
    }
    SCOPED_TRACE(line);
    // Pointers into words are taken only after its last push_back, since growing the vector could
    // move the strings and leave them dangling. words must also outlive argv.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    // A null ends the array as it does for main, and is not counted in the size passed below.
    argv.push_back(nullptr);
    SdlOptions options;
    ASSERT_EQ(ReadCommandLine(static_cast<int>(words.size()), argv.data(), text, options),
              std::nullopt);
    // The file comes second: it fills what the command line left open, so it has to know what was
    // already given.
    ApplySettings(*c.file, options);
    EXPECT_EQ(options.mute.value(), c.mute);
    EXPECT_EQ(options.fullscreen.value(), c.fullscreen);
    EXPECT_EQ(options.scale.value(), c.scale);
    EXPECT_EQ(options.window_width, c.width);
    EXPECT_EQ(options.look.value(), c.look);
    EXPECT_EQ(options.phosphor.value(), c.phosphor);
    EXPECT_EQ(options.speech.value(), c.speech);
    EXPECT_EQ(options.speech_rate.value(), c.rate);
    EXPECT_EQ(options.name, "slots-b");
  }
}

// Gives each test an empty folder of its own under the temporary folder. The process id in its
// name keeps test programs running at the same time apart.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The slots folder is deliberately not made here: one test needs its absence to see it
    // created, another puts a plain file in its place.
    path_ = folder_ / "slots" / "settings";
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Replaces the whole file. The parent folder is made first because a stream does not create
  // folders, and the temporary stream is closed at the end of its statement, so the text is on
  // disk before the caller reads it.
  void Write(const std::string& text) {
    fs::create_directories(path_.parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }

  fs::path folder_;
  fs::path path_;
};

TEST_F(SettingsFileTest, ChangesInPlayAreWrittenAndReadBack) {
  {
    SettingsFile file("slots-a", path_);
    CaptureStderr();
    EXPECT_TRUE(file.Read() == Settings{}) << "no file yet: the defaults";
    // Neither the file nor its folder exists yet, so the first change has to make both.
    file.Change("mute", "yes");
    file.Change("size", "1000x750");
    file.Change("fullscreen", "yes");
    // The same key twice in a row: the later value is the one read back below.
    file.Change("fullscreen", "no");
    file.Change("look", "blurry");  // not a look: not kept
    EXPECT_EQ(GetCapturedStderr(), "") << "nothing to say";
  }
  // Written whole each time: no temporary file left beside it.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_.parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"settings"});
  // A second object under another program's name reads the same path, so the values can only have
  // come from the disk.
  SettingsFile again("slots-b", path_);
  const Settings read = again.Read();
  EXPECT_EQ(read.mute, true);
  EXPECT_EQ(read.fullscreen, false);
  EXPECT_EQ(read.width, 1000);
  EXPECT_EQ(read.height, 750);
  EXPECT_FALSE(read.look);
  // A change keeps what the file held besides.
  again.Change("phosphor", "green");
  // Parses the file's text directly, so the check does not lean on what the SettingsFile object
  // remembers.
  const ParsedSettings parsed = ParseSettings(ReadWholeFile(path_));
  EXPECT_TRUE(parsed.problems.empty());
  EXPECT_EQ(parsed.settings.mute, true);
  EXPECT_EQ(parsed.settings.width, 1000);
  EXPECT_EQ(parsed.settings.phosphor, "green");
}

TEST_F(SettingsFileTest, AnUnreadableFileGivesTheDefaultsWithOneLineAndADamagedOneLosesNothing) {
  const std::string where = path_.string();
  const struct {
    const char* name;
    std::string text;  // what the file holds
    bool folder;       // a folder in the file's place
    std::string line;
  } cases[] = {
      {"too large", "mute = yes\n" + std::string(5000, '#') + "\n", false,
       "slots-a: settings file " + where + ": larger than 4096 bytes; using the defaults\n"},
      {"a folder", "", true,
       "slots-a: settings file " + where + ": not a plain file; using the defaults\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left: a folder cannot be created where a plain file of that
    // name still stands.
    fs::remove_all(path_);
    if (c.folder) {
      fs::create_directories(path_);
    } else {
      Write(c.text);
    }
    SettingsFile file("slots-a", path_);
    CaptureStderr();
    const Settings read = file.Read();
    // The whole of standard error is compared, so a second line or a missing line end fails too.
    EXPECT_EQ(GetCapturedStderr(), c.line);
    // The large file opens with a good "mute = yes" line, yet mute stays unset: a refused file is
    // not read in part.
    EXPECT_TRUE(read == Settings{});
  }
  // A change in play keeps every good line of a damaged file, and the bad one.
  fs::remove_all(path_);
  Write("mute = yes\nsize = 1000x750\nphosphor = green\nlook = Scanlines\nspeed = 3\n");
  SettingsFile file("slots-b", path_);
  CaptureStderr();
  file.Read();
  EXPECT_EQ(GetCapturedStderr(),
            "slots-b: settings file " + where +
                ": line 4: look must be sharp, smooth or scanlines, not 'Scanlines'; passed "
                "over\nslots-b: settings file " +
                where + ": line 5: unknown key 'speed'; passed over\n");
  // fullscreen has no line yet and goes at the end. The bad look line stays, because look is not
  // what changed.
  file.Change("fullscreen", "yes");
  EXPECT_EQ(ReadWholeFile(path_),
            "mute = yes\nsize = 1000x750\nphosphor = green\nlook = Scanlines\nspeed = 3\n"
            "fullscreen = yes\n");
  // Now look itself changes, so its bad line is replaced where it stands, while the unknown speed
  // line is still kept.
  file.Change("look", "smooth");
  EXPECT_EQ(ReadWholeFile(path_),
            "mute = yes\nsize = 1000x750\nphosphor = green\nlook = smooth\nspeed = 3\n"
            "fullscreen = yes\n");
  // A file too large to read is left as it was.
  const std::string large = "mute = yes\n" + std::string(5000, '#') + "\n";
  Write(large);
  SettingsFile too_large("slots-a", path_);
  CaptureStderr();
  too_large.Read();
  too_large.Change("fullscreen", "yes");
  // The text is not checked, but the capture must be ended: googletest allows one capture of
  // standard error at a time.
  GetCapturedStderr();
  // Writing the change would have lost everything the program could not read, so the file must be
  // the same byte for byte.
  EXPECT_EQ(ReadWholeFile(path_), large);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeIsNotedOnce) {
  // A plain file where the settings' folder would go: no one can make the folder, root
  // included.
  std::ofstream(folder_ / "slots") << "not a folder";
  SettingsFile file("slots-c", path_);
  CaptureStderr();
  file.Change("mute", "yes");
  file.Change("mute", "no");
  file.Change("fullscreen", "yes");
  const std::string errors = GetCapturedStderr();
  EXPECT_EQ(errors.rfind("slots-c: cannot keep the settings in " + path_.string() + ": ", 0), 0u)
      << errors;
  // Three changes fail and one line is written: the object remembers that it has already
  // complained.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(ReadWholeFile(folder_ / "slots"), "not a folder");
}

TEST(SettingsPlace, ConfigHomeThenHome) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Copies, because setenv and unsetenv may invalidate what getenv returned. The pointers serve
  // afterwards only to tell an unset variable from an empty one.
  const std::string saved_config = config != nullptr ? config : "";
  const std::string saved_home = home != nullptr ? home : "";
  const struct {
    const char* config;  // nullptr: unset
    const char* home;
    // No value means there is no place to keep settings, as when neither variable holds an
    // absolute path. An empty variable counts as none.
    std::optional<fs::path> path;
  } cases[] = {
      {"/cfg", "/home/p", fs::path("/cfg/slots/settings")},
      {nullptr, "/home/p", fs::path("/home/p/.config/slots/settings")},
      // Relative paths are no one's: the base directory convention asks for absolute ones.
      {"cfg", "/home/p", fs::path("/home/p/.config/slots/settings")},
      {"", "relative", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    // A std::string cannot be built from a null pointer, so an unset variable is shown by a word
    // instead.
    SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " +
                 (c.home ? c.home : "(unset)"));
    c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(SettingsPath(), c.path);
  }
  // The environment belongs to the whole process, so it is put back for the tests that run after
  // this one, with a variable that was unset removed again and not left empty.
  config ? setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace slots
