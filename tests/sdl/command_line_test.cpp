// The programs' command line: what each list of arguments asks for, and what is refused.

#include "programs/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system.h"

namespace slots {
namespace {

using Action = CommandLine::Action;

// Each row goes through ParseCommandLine on its own, and what is checked narrows with the outcome:
// a refusal is checked by its message, help and version by having no message, and play by its
// options as well. The rows differ in few fields, so the defaults below stand for what the parser
// must give when an option is absent.
TEST(CommandLine, ArgumentsGiveTheOptionsOrAreRefused) {
  const struct {
    std::vector<std::string> arguments;
    Action action;
    bool fullscreen = false;
    // 0 stands for no scale asked for. It cannot be confused with a player's choice, because
    // "--scale 0" is itself refused: the range is 1 to 8.
    int scale = 0;
    bool mute = false;
    // Matched anywhere in the message, so "not '9'" is enough for a row whose full wording another
    // row already checks. An empty part would match every message, so a Refuse row has to give
    // one.
    std::string problem = {};  // a part of the refusal
    // The rows are filled by position and these two flags come after `problem`, so a row that sets
    // one passes "" for the message first, as the "--verbose" row does.
    bool verbose = false;
    bool no_settings = false;
  } cases[] = {
      {{}, Action::Play},
      {{"--fullscreen"}, Action::Play, true},
      {{"-f"}, Action::Play, true},
      {{"--mute"}, Action::Play, false, 0, true},
      {{"--scale", "3"}, Action::Play, false, 3},
      {{"--scale=8"}, Action::Play, false, 8},
      {{"-s", "1"}, Action::Play, false, 1},
      {{"-s2"}, Action::Play, false, 2},
      {{"-fm"}, Action::Play, true, 0, true},
      {{"--verbose"}, Action::Play, false, 0, false, "", true},
      {{"-mv"}, Action::Play, false, 0, true, "", true},
      {{"--mute", "--fullscreen", "--scale", "4"}, Action::Play, true, 4, true},
      {{"--scale", "2", "--scale", "5"}, Action::Play, false, 5},  // the last one counts
      {{"--full"}, Action::Play, true},                            // cut short, unambiguous
      {{"--no-settings", "-m"}, Action::Play, false, 0, true, "", false, true},
      {{"--no-settings=yes"},
       Action::Refuse,
       false,
       0,
       false,
       "option '--no-settings=yes' takes no value"},
      {{"--help"}, Action::Help},
      {{"-h"}, Action::Help},
      {{"--mute", "--help"}, Action::Help, false, 0, true},
      {{"--version"}, Action::Version},
      {{"-V"}, Action::Version},
      {{"--version", "--help"}, Action::Help},  // the help says more
      {{"--fast"}, Action::Refuse, false, 0, false, "unknown option '--fast'"},
      {{"-x"}, Action::Refuse, false, 0, false, "unknown option '-x'"},
      {{"--mute", "-fx"}, Action::Refuse, false, 0, false, "unknown option '-x'"},
      {{"--mute=yes"}, Action::Refuse, false, 0, false, "option '--mute=yes' takes no value"},
      {{"--verbose=2"}, Action::Refuse, false, 0, false, "option '--verbose=2' takes no value"},
      {{"--scale"}, Action::Refuse, false, 0, false, "the scale needs a value"},
      {{"-s"}, Action::Refuse, false, 0, false, "the scale needs a value"},
      {{"--scale", "0"}, Action::Refuse, false, 0, false, "from 1 to 8, not '0'"},
      {{"--scale", "9"}, Action::Refuse, false, 0, false, "not '9'"},
      {{"--scale", "-2"}, Action::Refuse, false, 0, false, "not '-2'"},
      {{"--scale", "2x"}, Action::Refuse, false, 0, false, "not '2x'"},
      {{"--scale", " 2"}, Action::Refuse, false, 0, false, "not ' 2'"},
      {{"--scale="}, Action::Refuse, false, 0, false, "not ''"},
      {{"--scale", "99999999999"}, Action::Refuse, false, 0, false, "not '99999999999'"},
      {{"play"}, Action::Refuse, false, 0, false, "unexpected argument 'play'"},
      {{"--mute", "SETCGA"}, Action::Refuse, false, 0, false, "unexpected argument 'SETCGA'"},
      {{"--", "--mute"}, Action::Refuse, false, 0, false, "unexpected argument '--mute'"},
      {{"-"}, Action::Refuse, false, 0, false, "unexpected argument '-'"},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The brackets show where each argument begins and ends: {"--scale", " 2"} prints as [--scale]
    // [ 2], which sets it apart from {"--scale", "2"} and from {"--scale=2"}.
    for (const std::string& a : c.arguments) shown += " [" + a + "]";
    SCOPED_TRACE("arguments:" + shown);
    const CommandLine line = ParseCommandLine(c.arguments);
    // On a mismatch the parser's own message is printed, which tells why a row that should play
    // was refused. The check does not end the test, so the later rows still run.
    EXPECT_EQ(line.action, c.action) << line.problem;
    if (c.action == Action::Refuse) {
      EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
      // The options of a refused command line are not compared, so the parser is free to leave
      // them half filled.
      continue;
    }
    EXPECT_EQ(line.problem, "");
    // Help and version start no game, so only the action and the empty message count for them.
    if (c.action != Action::Play) continue;
    // The row with no arguments gets here too, so value() must give the default when the option
    // was not named: windowed, scale 0 and sound on.
    EXPECT_EQ(line.options.fullscreen.value(), c.fullscreen);
    EXPECT_EQ(line.options.scale.value(), c.scale);
    EXPECT_EQ(line.options.mute.value(), c.mute);
    EXPECT_EQ(line.options.verbose, c.verbose);
    EXPECT_EQ(line.options.no_settings, c.no_settings);
  }
}

// The second argument of ParseCommandLine says whether the program's screen is monochrome, and
// that decides whether a phosphor may be chosen at all. The look is accepted on both kinds of
// screen.
TEST(CommandLine, LookAndPhosphorAreNamedOrRefused) {
  const struct {
    std::vector<std::string> arguments;
    // Without a default, so that each row says which screen it means: "--phosphor green" is
    // accepted with true and refused with false.
    bool monochrome;
    Look look = Look::Sharp;
    Phosphor phosphor = Phosphor::Amber;
    // This also picks the expected outcome, as the table has no action column: an empty part means
    // the line must be accepted, any other that it must be refused with that text in the message.
    std::string problem = {};  // a part of the refusal, or none
  } cases[] = {
      {{}, false},
      {{"--look", "smooth"}, false, Look::Smooth},
      {{"--look=scanlines"}, false, Look::Scanlines},
      {{"--look", "sharp", "--look", "smooth"}, false, Look::Smooth},
      {{"--phosphor", "green"}, true, Look::Sharp, Phosphor::Green},
      {{"--phosphor=white", "--look", "scanlines"}, true, Look::Scanlines, Phosphor::White},
      {{"--phosphor", "amber"}, true},
      {{"--look", "blurry"},
       false,
       Look::Sharp,
       Phosphor::Amber,
       "the look must be sharp, smooth or scanlines, not 'blurry'"},
      {{"--look", "Sharp"}, false, Look::Sharp, Phosphor::Amber, "not 'Sharp'"},
      {{"--look"}, false, Look::Sharp, Phosphor::Amber, "the look needs a value"},
      {{"--phosphor", "blue"},
       true,
       Look::Sharp,
       Phosphor::Amber,
       "the phosphor must be amber, green or white, not 'blue'"},
      {{"--phosphor"}, true, Look::Sharp, Phosphor::Amber, "the phosphor needs a value"},
      // The colour screens have no phosphor to choose.
      {{"--phosphor", "green"}, false, Look::Sharp, Phosphor::Amber, "monochrome"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += " [" + a + "]";
    // The screen kind belongs in the trace because two rows have the same arguments and differ
    // only in it.
    SCOPED_TRACE("arguments:" + shown + (c.monochrome ? " monochrome" : ""));
    const CommandLine line = ParseCommandLine(c.arguments, c.monochrome);
    if (!c.problem.empty()) {
      EXPECT_EQ(line.action, Action::Refuse);
      EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
      continue;
    }
    EXPECT_EQ(line.action, Action::Play) << line.problem;
    EXPECT_EQ(line.options.look.value(), c.look);
    // Checked for colour screens too, where it must stay at amber although it cannot be chosen.
    EXPECT_EQ(line.options.phosphor.value(), c.phosphor);
  }
}

// Speech has three outcomes to tell apart: asked for, refused by the player, and not mentioned.
// The rate is separate: naming one neither turns speech on nor counts as mentioning it.
TEST(CommandLine, SpeechAndItsRateAreNamedOrRefused) {
  const struct {
    std::vector<std::string> arguments;
    bool speech = false;
    // Tells "--no-speech" from silence on the matter, since the value is false in both:
    // {"--speech", "--no-speech"} expects false but given, the empty row false and not given.
    bool given = false;
    // No rate is nullopt and not 0, because 0 lies inside the accepted range of -100 to 100.
    std::optional<int> rate = std::nullopt;
    std::string problem = {};  // a part of the refusal, or none
  } cases[] = {
      {{}},
      {{"--speech"}, true, true},
      {{"--speech", "--no-speech"}, false, true},
      {{"--no-speech", "--speech"}, true, true},
      {{"--speech-rate", "40"}, false, false, 40},
      {{"--speech", "--speech-rate=-100"}, true, true, -100},
      {{"--speech-rate", "+100"}, false, false, 100},
      {{"--speech-rate", "101"}, false, false, {}, "from -100 to 100, not '101'"},
      {{"--speech-rate", "fast"}, false, false, {}, "not 'fast'"},
      {{"--speech-rate", "4x"}, false, false, {}, "not '4x'"},
      {{"--speech-rate"}, false, false, {}, "the speech rate needs a value"},
      {{"--speech=yes"}, false, false, {}, "option '--speech=yes' takes no value"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += " [" + a + "]";
    SCOPED_TRACE("arguments:" + shown);
    const CommandLine line = ParseCommandLine(c.arguments);
    if (!c.problem.empty()) {
      EXPECT_EQ(line.action, Action::Refuse);
      EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
      continue;
    }
    EXPECT_EQ(line.action, Action::Play) << line.problem;
    // With both switches on the line the later one decides, so the two orders of "--speech" and
    // "--no-speech" expect opposite values here.
    EXPECT_EQ(line.options.speech.value(), c.speech);
    EXPECT_EQ(line.options.speech.given(), c.given);
    // A row without a rate passes only when the option holds none. A sign is read as part of the
    // number: "+100" gives 100 and "--speech-rate=-100" gives -100.
    EXPECT_EQ(line.options.speech_rate.value(), c.rate);
  }
}

// The help is put together from the program's name, its description, its key list and a closing
// note, then searched for parts, so their order is not checked. The text given to PlayKeys must
// turn up beside the C key.
TEST(CommandLine, TheHelpNamesEveryOptionAndKey) {
  const std::string help = Help({"slots-x", "a test", PlayKeys("the service"), "A note.\n"});
  // The folders the system keeps settings and pictures in, as the system names them.
  for (const std::string& folder : {system::SettingsFolderName(), system::PicturesFolderName()}) {
    EXPECT_NE(help.find(folder), std::string::npos) << folder << " in\n" << help;
  }
  // Spaces inside a part count. The one ending "--speech " cannot be met by "--speech-rate", and
  // the runs of blanks after C, F2 and Alt+L hold the column where the descriptions start.
  for (const char* part : {"slots-x - a test",
                           "Usage: slots-x [OPTION]...",
                           "--fullscreen",
                           "--scale N",
                           "--mute",
                           "--verbose",
                           "--no-settings",
                           "--help",
                           "--version",
                           "Enter",
                           "Pause",
                           "F12",
                           "left stick",
                           "\"settings\" in",
                           "Space",
                           "Q ",
                           "C          the service",
                           "Alt+Enter",
                           "Alt+L      the picture's look",
                           "--look LOOK",
                           "South (A, Cross)     Enter",
                           "Back (Select)        held for a second: Q",
                           "--speech ",
                           "--no-speech",
                           "--speech-rate R",
                           "F2         speech on or off",
                           "F3         say the last words again",
                           "F4         read the whole screen",
                           "A note."}) {
    EXPECT_NE(help.find(part), std::string::npos) << part << " in\n" << help;
  }
  // Only a monochrome screen's help offers its phosphor.
  EXPECT_EQ(help.find("--phosphor"), std::string::npos);
  // A named variable this time, because `monochrome` is set after the four texts; the help above
  // was built without touching it.
  ProgramText monochrome{"slots-y", "a test", PlayKeys("the service"), ""};
  monochrome.monochrome = true;
  // The blanks and the wording up to "green" must match exactly, including which colour is called
  // the default.
  EXPECT_NE(Help(monochrome).find("--phosphor P  the screen's colour: amber (the default), green"),
            std::string::npos)
      << Help(monochrome);
}

}  // namespace
}  // namespace slots
