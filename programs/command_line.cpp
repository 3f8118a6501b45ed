/*
 * Turns a program's arguments into either filled options to play with or an exit status to end on,
 * and holds the help text that goes with them. ReadCommandLine drives it: it hands the arguments
 * to ParseCommandLine, which gives back an action, then prints the help, the version or a refusal,
 * or moves on to play. Parsing prints nothing itself; a refusal travels back as text in the
 * result. The help is put together from Usage, the caller's own key list and the gamepad table, so
 * a new option or key has to be added to the parser and to these texts by hand.
 */
#include "programs/command_line.h"

#include <getopt.h>

#include <charconv>
#include <iostream>
#include <optional>

#include "platform/system.h"

#ifndef SLOTS_VERSION
// Shown by --version when the build defines no version of its own.
#define SLOTS_VERSION "0"
#endif

namespace slots {

namespace {

// getopt_long's value for the options with no letter.
constexpr int kNoSettings = 1000;
// These codes lie above every character value, so none can be mistaken for a short option's letter
// in the switch or in optopt.
constexpr int kSpeechOption = 1001;
constexpr int kNoSpeechOption = 1002;
constexpr int kSpeechRateOption = 1003;

// The scale's value, when it is a whole number from 1 to kLargestScale.
std::optional<int> ScaleOf(const std::string& value) {
  // from_chars leaves its target alone when it fails, so it needs a starting value.
  int scale = 0;
  // The whole text must be used up: "2" gives 2, while "2x" stops at the x and is turned down. ""
  // and "+2" are errors to from_chars, as is a number too large for an int; "0" and "9" parse but
  // fall outside 1 to 8.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
  if (error != std::errc() || end != value.data() + value.size() || scale < 1 ||
      scale > kLargestScale) {
    return std::nullopt;
  }
  return scale;
}

// What is wrong with the option getopt_long did not take: a long option it does not know
// (optopt 0), a long option given a value it does not take ("--mute=1", optopt that
// option's letter), or a short option it does not know (optopt that letter). `given` is the
// argument as typed.
std::string OptionProblem(int letter, const std::string& given) {
  // The letters of the options that take no value; s is left out because it needs one. A new
  // option without a value belongs here, or in the test on codes below, or its "=value" mistake
  // would be told as an unknown option.
  const std::string known = "hVfmv";
  if (letter == 0) return "unknown option '" + given + "'";
  // The codes are compared as whole ints before the cast below, which would cut 1000 down to some
  // unrelated character.
  if (letter == kNoSettings || letter == kSpeechOption || letter == kNoSpeechOption) {
    return "option '" + given + "' takes no value";
  }
  if (known.find(static_cast<char>(letter)) != std::string::npos) {
    return "option '" + given + "' takes no value";
  }
  return "unknown option '-" + std::string(1, static_cast<char>(letter)) + "'";
}

// The long options without a letter.
constexpr int kLookOption = 256;
constexpr int kPhosphorOption = 257;

}  // namespace

// The options are read with the C library's getopt_long, the parser of Unix commands: it
// gives the conventions players know (-fm, -s2, --scale=2, --scale 2, a long option cut
// short while it is unambiguous, -- to end the options) with no library to add. CLI11 and
// cxxopts would bring their own help layout and exit statuses to undo for six options.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, bool monochrome) {
  static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                    {"version", no_argument, nullptr, 'V'},
                                    {"fullscreen", no_argument, nullptr, 'f'},
                                    {"scale", required_argument, nullptr, 's'},
                                    {"mute", no_argument, nullptr, 'm'},
                                    {"verbose", no_argument, nullptr, 'v'},
                                    {"no-settings", no_argument, nullptr, kNoSettings},
                                    {"look", required_argument, nullptr, kLookOption},
                                    {"phosphor", required_argument, nullptr, kPhosphorOption},
                                    {"speech", no_argument, nullptr, kSpeechOption},
                                    {"no-speech", no_argument, nullptr, kNoSpeechOption},
                                    {"speech-rate", required_argument, nullptr, kSpeechRateOption},
                                    {nullptr, 0, nullptr, 0}};
  // '+': stop at the first argument that is not an option; ':': a missing value is told
  // apart from an unknown option.
  static const char kShort[] = "+:hVfs:mv";

  // getopt_long may reorder its argv; it gets copies.
  std::vector<std::string> copies;
  copies.reserve(arguments.size() + 1);
  copies.push_back("program");
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken only once copies is complete: growing the vector later could move the
  // strings and leave them dangling. optarg points into these strings too, so it must be used
  // before this function returns.
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Counted from copies, since argv also holds the closing null pointer.
  const int argc = static_cast<int>(copies.size());

  CommandLine line;
  // Gives back a copy of line marked as refused, so a case can leave the loop in one statement.
  // Options read before the problem stay in it, but ReadCommandLine takes none of them from a
  // refused line.
  const auto refuse = [&line](std::string problem) {
    line.action = CommandLine::Action::Refuse;
    line.problem = std::move(problem);
    return line;
  };
  // Help and version are only noted here and acted on after the loop, so the rest of the line is
  // still checked: "--help --fast" is refused for --fast.
  bool help = false;
  bool version = false;
  // An earlier call may have been refused halfway through a cluster such as "-fxm"; 0 also makes
  // the C library forget that place, which 1 need not do.
  optind = 0;  // starts getopt afresh, whatever it read before
  opterr = 0;  // the problems are reported here
  for (;;) {
    const int c = getopt_long(argc, argv.data(), kShort, kOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case 'f':
        line.options.fullscreen.Give(true);
        break;
      case 'm':
        line.options.mute.Give(true);
        break;
      case 'v':
        line.options.verbose = true;
        break;
      case kNoSettings:
        line.options.no_settings = true;
        break;
      case kSpeechOption:
      // Both spellings set the same option, to true or to false.
      case kNoSpeechOption:
        line.options.speech.Give(c == kSpeechOption);
        break;
      case kSpeechRateOption: {
        const std::optional<int> rate = SpeechRateOf(optarg);
        if (!rate) {
          return refuse("the speech rate must be a whole number from -100 to 100, not '" +
                        std::string(optarg) + "'");
        }
        line.options.speech_rate.Give(rate);
        break;
      }
      case 's': {
        const std::string value = optarg;
        const std::optional<int> scale = ScaleOf(value);
        if (!scale) {
          return refuse("the scale must be a whole number from 1 to " +
                        std::to_string(kLargestScale) + ", not '" + value + "'");
        }
        line.options.scale.Give(*scale);
        break;
      }
      case kLookOption: {
        const std::optional<Look> look = LookOf(optarg);
        if (!look) {
          return refuse("the look must be sharp, smooth or scanlines, not '" + std::string(optarg) +
                        "'");
        }
        line.options.look.Give(*look);
        break;
      }
      case kPhosphorOption: {
        // Tested before the value is looked at, so on a colour screen "--phosphor red" is told
        // that the option does not apply, not that red is wrong.
        if (!monochrome)
          return refuse("--phosphor is for a monochrome screen; this one has colours");
        const std::optional<Phosphor> phosphor = PhosphorOf(optarg);
        if (!phosphor) {
          return refuse("the phosphor must be amber, green or white, not '" + std::string(optarg) +
                        "'");
        }
        line.options.phosphor.Give(*phosphor);
        break;
      }
      // The leading ':' in kShort brings a missing value here, with optopt holding the option's
      // letter or code. Four options need a value; three are tested for, which leaves the scale. A
      // fifth would need its own test before that last line.
      case ':':
        if (optopt == kLookOption)
          return refuse("the look needs a value: --look sharp|smooth|scanlines");
        if (optopt == kPhosphorOption) {
          return refuse("the phosphor needs a value: --phosphor amber|green|white");
        }
        if (optopt == kSpeechRateOption) {
          return refuse("the speech rate needs a value: --speech-rate -100..100");
        }
        return refuse("the scale needs a value: --scale N");
      default:
        // After a bad long option optind has already passed it, so the argument before optind is
        // the one typed. Inside a cluster such as "-xf" optind may not have moved on yet, but
        // OptionProblem then words its answer from the letter alone.
        return refuse(OptionProblem(optopt, argv[optind - 1]));
    }
  }
  // With '+' the loop ends at the first plain argument, or after "--". In "--mute file --help"
  // this refuses "file", and --help is never read.
  if (optind < argc) return refuse("unexpected argument '" + std::string(argv[optind]) + "'");
  // With both given, help wins over version.
  if (help) {
    line.action = CommandLine::Action::Help;
  } else if (version) {
    line.action = CommandLine::Action::Version;
  }
  return line;
}

// Serves both the full help and the short reminder after a refusal. The scale's limit is taken
// from the constant ScaleOf checks, so the two agree; the phosphor line appears only where the
// parser would accept that option.
std::string Usage(const std::string& name, bool monochrome) {
  return "Usage: " + name +
         " [OPTION]...\n"
         "\n"
         "Options:\n"
         "  -f, --fullscreen  start in full screen\n"
         "  -s, --scale N     open the window N times the 4:3 picture's size (1 to " +
         std::to_string(kLargestScale) +
         ";\n"
         "                    at most the largest that fits the desktop, fractional\n"
         "                    if need be)\n"
         "      --look LOOK   the picture: sharp (the default), smooth or scanlines\n" +
         (monochrome
              ? "      --phosphor P  the screen's colour: amber (the default), green or white\n"
              : "") +
         "  -m, --mute        start with the sound off\n"
         "  -v, --verbose     let the sound library's own messages through to standard\n"
         "                    error, besides the program's one line when there is no sound\n"
         "      --speech      say the game's words through the desktop's speech service\n"
         "                    (speech-dispatcher); --no-speech: do not (the default)\n"
         "      --speech-rate R\n"
         "                    how fast: -100 (slowest) to 100 (fastest), 0 the normal rate\n"
         "      --no-settings\n"
         "                    neither read nor write the settings kept between runs\n"
         "  -h, --help        show this help and end\n"
         "  -V, --version     show the version and end\n";
}

// Ends with the speech keys, so a caller must not add them again. The "(above)" at F12 relies on
// Help printing the pictures folder before the keys.
std::string PlayKeys(const std::string& service) {
  return "  Enter      insert a coin: the first plays the centre line, the second the top,\n"
         "             the third the bottom line and spins\n"
         "  Space      spin (with no coin in, inserts one)\n"
         "  A          automatic play: the last number of coins, spin after spin\n"
         "  S          stop automatic play\n"
         "  C          " +
         service +
         "\n"
         "  Q          quit at once\n"
         "  Alt+Enter  window or full screen\n"
         "  Alt+M      sound off or on\n"
         "  Pause      hold the game where it stands; again: go on (so does minimising)\n"
         "  F12        save the picture as a PNG file in the pictures folder (above)\n"
         "  Alt+L      the picture's look: sharp, smooth, scanlines\n" +
         SpeechKeys();
}

std::string SpeechKeys() {
  return "  F2         speech on or off (says \"speech on\", \"speech off\"; kept between runs)\n"
         "  F3         say the last words again; again: the ones before\n"
         "  F4         read the whole screen now\n"
         "             (with speech on, any other key cuts what is being said)\n";
}

// The right-hand column names keyboard keys, not actions: North stands for the key A, although
// South is the button marked A on some pads.
std::string GamepadButtons() {
  return "  South (A, Cross)     Enter\n"
         "  East (B, Circle)     Space\n"
         "  North (Y, Triangle)  A\n"
         "  West (X, Square)     S\n"
         "  Start                C\n"
         "  D-pad up, down       the up and down arrows (so does the left stick)\n"
         "  Back (Select)        held for a second: Q; a shorter press does nothing\n";
}

std::string Help(const ProgramText& text) {
  std::string help = text.name + " - " + text.summary + "\n\n" + Usage(text.name, text.monochrome) +
                     "\nWith no option the game opens in a window with the sound on, or as the\n"
                     "player left it: the sound, full screen, the window's size and the look are\n"
                     "kept between runs in the file \"settings\" in\n  " +
                     system::SettingsFolderName() + "\nF12 saves its pictures in\n  " +
                     system::PicturesFolderName() +
                     "\n"
                     "\nKeys:\n" +
                     text.keys +
                     "\nGamepad buttons (by their place; a pad may be plugged in at any time):\n" +
                     GamepadButtons();
  // The blank line comes with the notes, so a program without any ends at the gamepad table.
  if (!text.notes.empty()) help += "\n" + text.notes;
  return help;
}

// Needs argc of at least 1, since the arguments are taken from after the program's name. `options`
// is written only when the program is to play; on the other paths it stays as the caller passed
// it.
std::optional<int> ReadCommandLine(int argc, char** argv, const ProgramText& text,
                                   SdlOptions& options) {
  const CommandLine line =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), text.monochrome);
  switch (line.action) {
    case CommandLine::Action::Help:
      std::cout << Help(text) << std::flush;
      return 0;
    case CommandLine::Action::Version:
      std::cout << text.name << ' ' << SLOTS_VERSION << '\n' << std::flush;
      return 0;
    case CommandLine::Action::Refuse:
      std::cerr << text.name << ": " << line.problem << "\n\n"
                << Usage(text.name, text.monochrome) << std::flush;
      return 2;
    case CommandLine::Action::Play:
      break;
  }
  options = std::move(line.options);
  // Must follow the assignment above, which replaces the whole of `options`. For the same reason
  // callers set the icon only after this function returns.
  options.name = text.name;
  return std::nullopt;
}

}  // namespace slots
