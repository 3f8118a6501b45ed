// The speech queue's policy against a stand-in voice that records what it is asked: a table
// of steps, each with what the voice was asked to do at that step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/speech.h"

namespace slots {
namespace {

// Writes each call it gets as a line of text, in order, so a step can compare the whole exchange
// at once. It never reports an end by itself: an utterance counts as being said until a kDone step
// tells the queue otherwise, which leaves the timing to the table.
class RecordingVoice : public Voice {
 public:
  void Speak(int id, const std::string& words) override {
    // Kept so that a kDone step can end the newest utterance without the table knowing its id.
    last_id = id;
    asked.push_back("say " + words);
  }
  // The id stays as it was, so a kDone right after a cut reports the end of the utterance just
  // cut.
  void Stop() override { asked.push_back("stop"); }
  void SetRate(int rate) override { asked.push_back("rate " + std::to_string(rate)); }
  std::vector<std::string> asked;
  int last_id = 0;
};

// Each value stands for one call on the queue, made in Play.
enum class Do { kSay, kUpdate, kDone, kKey, kRepeat, kScreen, kSwitch, kRate, kEnd };

struct Step {
  Do what;
  // kSay, kScreen: the words; kUpdate: the update of place 1; kRate: the rate; kDone: the
  // utterance that ended, "" the last one started.
  std::string words;
  std::vector<std::string> asked;         // what the voice is asked at this step
  // Left out of a step, it still checks: nothing may be waiting then.
  std::vector<std::string> waiting = {};  // what waits after it
};

// The steps of one scenario share a queue, so each expectation depends on all the steps before it.
struct Scenario {
  const char* name;
  bool on;
  std::vector<Step> steps;
};

// A new voice and queue for each scenario keep ids, history and rate from carrying over to the
// next.
void Play(const Scenario& scenario) {
  RecordingVoice voice;
  SpeechQueue queue(voice, scenario.on);
  for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
    const Step& step = scenario.steps[i];
    SCOPED_TRACE(std::string(scenario.name) + ", step " + std::to_string(i + 1));
    // Only the record is cleared; last_id has to outlive the step, since the utterance it names
    // may be ended several steps later.
    voice.asked.clear();
    switch (step.what) {
      case Do::kSay:
        queue.Say(step.words);
        break;
      // Both parts go in with one call and are expected as one utterance: CREDITS $99 comes out as
      // "say CREDITS $99. ONE PLAYED".
      case Do::kUpdate:
        // The money panel's figures (place 1) and a coin message (place 2) after them.
        queue.Say({{step.words, 1}, {"ONE PLAYED", 2}});
        break;
      case Do::kDone:
        // Words that are not empty must be a number, or std::stoi throws. The late-end scenario
        // gives "1", the id of its first utterance, while TWO is being said, and expects THREE to
        // go on waiting.
        queue.Finished(step.words.empty() ? voice.last_id : std::stoi(step.words));
        break;
      case Do::kKey:
        queue.KeyPressed();
        break;
      case Do::kRepeat:
        // With ONE and then TWO said, repeats are expected to give TWO, then ONE, then ONE again;
        // once THREE has come, the next repeat starts from THREE.
        queue.Repeat();
        break;
      case Do::kScreen:
        // An empty screen is expected to be answered with "nothing shown" rather than silence.
        queue.ReadScreen(step.words);
        break;
      case Do::kSwitch:
        queue.Switch();
        break;
      case Do::kRate:
        // The voice hears of a rate only just before the next words, so this step expects nothing
        // asked; -300 then arrives as "rate -100".
        queue.SetRate(std::stoi(step.words));
        break;
      case Do::kEnd:
        // Unlike a key, this expects no stop: all that waits goes to the voice at once, in order,
        // and nothing is left waiting.
        queue.HandOver();
        break;
    }
    // The order counts too: a repeat that spoke before it stopped the old words would fail here.
    EXPECT_EQ(voice.asked, step.asked);
    // The utterance being said is not among those waiting, so a first kSay with speech on leaves
    // this list empty.
    EXPECT_EQ(queue.Waiting(), step.waiting);
  }
}

// The AUTOMODE scenario shows how places work: with $98 and then WINNER 5 waiting, the update to
// $102 removes $98 and joins the end, behind WINNER 5, while $99, already being said, is left
// alone.
TEST(SpeechQueue, FollowsThePlayersKeysAndNeverFallsBehind) {
  const Scenario scenarios[] = {
      {"a session's words in order, each in its turn",
       true,
       {
           {Do::kSay, "INSERT COINS", {"say INSERT COINS"}},
           {Do::kSay, "WINNER 2", {}, {"WINNER 2"}},
           {Do::kSay, "WINNER PAID", {}, {"WINNER 2", "WINNER PAID"}},
           {Do::kDone, "", {"say WINNER 2"}, {"WINNER PAID"}},
           {Do::kDone, "", {"say WINNER PAID"}},
           {Do::kDone, "", {}},
           {Do::kSay, "THANK YOU", {"say THANK YOU"}},
       }},
      {"an end reported late, for words already cut, starts nothing",
       true,
       {
           {Do::kSay, "ONE", {"say ONE"}},
           {Do::kKey, "", {"stop"}},
           {Do::kSay, "TWO", {"say TWO"}},
           {Do::kSay, "THREE", {}, {"THREE"}},
           {Do::kDone, "1", {}, {"THREE"}},  // ONE's end, after it was cut
           {Do::kDone, "", {"say THREE"}},
       }},
      {"a key cuts what is said and what waits",
       true,
       {
           {Do::kSay, "WINNER 2", {"say WINNER 2"}},
           {Do::kSay, "WINNER PAID", {}, {"WINNER PAID"}},
           {Do::kKey, "", {"stop"}},
           {Do::kDone, "", {}},
           {Do::kKey, "", {}},  // nothing said: nothing to cut
           {Do::kSay, "INSERT COINS", {"say INSERT COINS"}},
       }},
      {"AUTOMODE: figures not said yet give way to the newest",
       true,
       {
           {Do::kUpdate, "CREDITS $99", {"say CREDITS $99. ONE PLAYED"}},
           {Do::kUpdate, "CREDITS $98", {}, {"CREDITS $98. ONE PLAYED"}},
           {Do::kSay, "WINNER 5", {}, {"CREDITS $98. ONE PLAYED", "WINNER 5"}},
           {Do::kUpdate, "CREDITS $102", {}, {"WINNER 5", "CREDITS $102. ONE PLAYED"}},
           {Do::kUpdate, "CREDITS $101", {}, {"WINNER 5", "CREDITS $101. ONE PLAYED"}},
           {Do::kDone, "", {"say WINNER 5"}, {"CREDITS $101. ONE PLAYED"}},
           {Do::kDone, "", {"say CREDITS $101. ONE PLAYED"}},
       }},
      {"repeat: the last words, pressed again the ones before, then it stays on the oldest",
       true,
       {
           {Do::kSay, "ONE", {"say ONE"}},
           {Do::kDone, "", {}},
           {Do::kSay, "TWO", {"say TWO"}},
           {Do::kRepeat, "", {"stop", "say TWO"}},
           {Do::kDone, "", {}},
           {Do::kRepeat, "", {"say ONE"}},
           {Do::kRepeat, "", {"stop", "say ONE"}},
           {Do::kSay, "THREE", {}, {"THREE"}},  // the game's next words follow it
           {Do::kRepeat, "", {"stop", "say THREE"}},
       }},
      {"repeat with nothing said says nothing",
       true,
       {
           {Do::kRepeat, "", {}},
       }},
      {"the read-screen key says the screen now, cutting the queue",
       true,
       {
           {Do::kSay, "ONE", {"say ONE"}},
           {Do::kSay, "TWO", {}, {"TWO"}},
           {Do::kScreen, "CREDITS $100. INSERT COINS", {"stop", "say CREDITS $100. INSERT COINS"}},
           {Do::kDone, "", {}},
           {Do::kScreen, "", {"say nothing shown"}},
           {Do::kDone, "", {}},
           {Do::kRepeat, "", {"say TWO"}},  // the screen's reading is not the game's words
       }},
      {"the switch: off says so and stops; words meanwhile wait for the repeat key",
       true,
       {
           {Do::kSay, "ONE", {"say ONE"}},
           {Do::kSay, "TWO", {}, {"TWO"}},
           {Do::kSwitch, "", {"stop", "say speech off"}},
           {Do::kDone, "", {}},
           {Do::kSay, "THREE", {}},
           {Do::kRepeat, "", {}},
           {Do::kScreen, "SCREEN", {}},
           {Do::kSwitch, "", {"say speech on"}},
           {Do::kRepeat, "", {"stop", "say THREE"}},
       }},
      {"off at the start: nothing said until the switch",
       false,
       {
           {Do::kSay, "ONE", {}},
           {Do::kSwitch, "", {"say speech on"}},
           {Do::kSay, "TWO", {}, {"TWO"}},
           {Do::kDone, "", {"say TWO"}},
       }},
      {"the rate, within its bounds, told with the next words",
       true,
       {
           {Do::kRate, "40", {}},
           {Do::kSay, "ONE", {"rate 40", "say ONE"}},
           {Do::kDone, "", {}},
           {Do::kSay, "TWO", {"say TWO"}},
           {Do::kRate, "-300", {}},
           {Do::kDone, "", {}},
           {Do::kSay, "THREE", {"rate -100", "say THREE"}},
       }},
      {"the program ends: the words that wait are handed over, the farewell not lost",
       true,
       {
           {Do::kSay, "CASINO SERVICE", {"say CASINO SERVICE"}},
           {Do::kSay, "WINNER PAID", {}, {"WINNER PAID"}},
           {Do::kSay, "THANK YOU FOR PLAYING", {}, {"WINNER PAID", "THANK YOU FOR PLAYING"}},
           {Do::kEnd, "", {"say WINNER PAID", "say THANK YOU FOR PLAYING"}},
       }},
      {"speech off: the voice is never reached",
       false,
       {
           {Do::kRate, "20", {}},
           {Do::kSay, "ONE", {}},
           {Do::kKey, "", {}},
           {Do::kRepeat, "", {}},
       }},
  };
  // A failed expectation does not end the test, so the remaining steps and scenarios still run;
  // within one scenario, look at the first failing step first, as later ones may only follow from
  // it.
  for (const Scenario& scenario : scenarios) Play(scenario);
}

}  // namespace
}  // namespace slots
