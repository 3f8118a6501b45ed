#pragma once
// The programs' command line, in the manner of Unix games: nothing to play as the period
// program did; --help and --version to ask; --fullscreen, --scale N and --mute for how the
// window and the sound start; --look and --phosphor for how the picture is shown; --verbose
// for the sound library's own messages; --speech, --no-speech and --speech-rate R for the
// game's words said aloud.

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_options.h"

namespace slots {

// The largest whole multiple of the 4:3 picture --scale takes.
inline constexpr int kLargestScale = 8;

struct CommandLine {
  enum class Action { Play, Help, Version, Refuse };
  Action action = Action::Play;
  SdlOptions options;   // fullscreen, scale, look, phosphor, mute and verbose as asked
  std::string problem;  // when refused: what is wrong, e.g. "unknown option '--fast'"
};

// Reads the arguments after the program's name; --phosphor only for a `monochrome` screen.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, bool monochrome = false);

// What a program says about itself in its help.
struct ProgramText {
  std::string name;         // "slots-a"
  std::string summary;      // one line
  std::string keys;         // lines of "  KEY  what it does"
  std::string notes;        // more paragraphs, or none
  bool monochrome = false;  // the screen is monochrome: its phosphor's colour may be chosen
};

// The usage line and the options.
std::string Usage(const std::string& name, bool monochrome = false);
// The whole help: the summary, the usage, the keys and the notes.
std::string Help(const ProgramText& text);
// The keys of slots-a and slots-b; `service` is what C calls.
std::string PlayKeys(const std::string& service);
// The speech keys, which every program has.
std::string SpeechKeys();
// The gamepad's buttons and the keys they stand for, one line each.
std::string GamepadButtons();

// Reads the command line of `argv`, and for --help, --version or a refused command line
// prints what it must (the help and version to standard output, a refusal and the usage
// to standard error) and gives the exit status the program ends with: 0, or 2 when
// refused. Gives nothing when the program is to play, with `options` filled.
std::optional<int> ReadCommandLine(int argc, char** argv, const ProgramText& text,
                                   SdlOptions& options);

}  // namespace slots
