// How far speech lags the screen in automatic play: a whole program of edition A on the
// scripted machine's virtual clock, its words queued for a voice that takes as long to say
// them as a speech service at its normal rate (0.13 s a character), on the same clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/speech.h"
#include "tests/scenario.h"

namespace slots::scenario {
namespace {

constexpr double kSecondsPerCharacter = 0.13;

// A voice on a virtual clock: each utterance takes its length's time.
class TimedVoice : public Voice {
 public:
  void Speak(int id, const std::string& words) override {
    started.push_back({now, words});
    ends.push_back({id, now + kSecondsPerCharacter * static_cast<double>(words.size())});
  }
  void Stop() override { ends.clear(); }
  void SetRate(int /*rate*/) override {}
  // The clock moves to `t`: the utterances that ended by then are reported.
  void RunUntil(double t, SpeechQueue& queue) {
    while (!ends.empty() && ends.front().second <= t) {
      const auto [id, end] = ends.front();
      ends.pop_front();
      now = end;
      queue.Finished(id);
    }
    now = t;
  }
  struct Started {
    double at;
    std::string words;
  };
  std::vector<Started> started;
  std::deque<std::pair<int, double>> ends;
  double now = 0;
};

struct Composed {
  double at;
  std::vector<Words::Part> parts;
};

// The lag of each utterance said: from the moment its words were composed (the screen
// showed them) to the moment the voice began them.
std::vector<double> Lags(const std::vector<Composed>& composed,
                         const std::vector<TimedVoice::Started>& started) {
  std::vector<double> lags;
  std::size_t next = 0;
  for (const TimedVoice::Started& s : started) {
    // Said in order: the first composition from `next` on holding the words begun.
    for (std::size_t i = next; i < composed.size(); ++i) {
      const auto& parts = composed[i].parts;
      if (std::any_of(parts.begin(), parts.end(),
                      [&](const Words::Part& p) { return s.words.starts_with(p.text); })) {
        lags.push_back(s.at - composed[i].at);
        next = i + 1;
        break;
      }
    }
  }
  return lags;
}

TEST(SpeechLag, AutomaticPlayNeverFallsBehind) {
  Scenario s(EditionId::A);
  s.machine.keep_pauses = false;
  TimedVoice voice;
  SpeechQueue queue(voice, true);
  std::vector<Composed> composed;
  s.machine.on_say = [&](const std::vector<Words::Part>& parts) {
    voice.RunUntil(s.machine.now(), queue);
    composed.push_back({s.machine.now(), parts});
    std::vector<SpeechQueue::Part> said;
    for (const Words::Part& p : parts) said.push_back({p.text, p.place});
    queue.Say(said);
  };
  // The player's keys cut what is being said, as the window's do.
  s.machine.on_key_wait = [&] {
    if (s.machine.answers_left() == 0) return;
    voice.RunUntil(s.machine.now(), queue);
    queue.KeyPressed();
  };
  // Forty spins of one coin in automatic play, then S.
  constexpr int kSpins = 40;
  s.machine.TypeBeforePoll(kSpins + 1, {"S"});
  EXPECT_FALSE(s.Run({"A", kEnter, " "}));
  voice.RunUntil(s.machine.now() + 60, queue);

  const std::vector<double> lags = Lags(composed, voice.started);
  // SPEECH_LAG_SHOW=1 prints each utterance as said, with its lag, and each composition.
  if (std::getenv("SPEECH_LAG_SHOW")) {
    for (std::size_t i = 0; i < voice.started.size() && i < lags.size(); ++i)
      std::printf("%7.2f  lag %5.2f  %s\n", voice.started[i].at, lags[i],
                  voice.started[i].words.c_str());
    for (const Composed& c : composed)
      std::printf("composed %7.2f %s\n", c.at, Words::Join(c.parts).c_str());
  }
  ASSERT_GE(lags.size(), static_cast<std::size_t>(kSpins));
  const double spin = s.machine.now() / (kSpins + 1);
  const double worst = *std::max_element(lags.begin(), lags.end());
  const double last = *std::max_element(lags.end() - 10, lags.end());
  std::printf(
      "automatic play: %zu utterances over %.1f s (%.2f s a spin); lag worst %.2f s, "
      "over the last ten %.2f s\n",
      lags.size(), s.machine.now(), spin, worst, last);
  // Each reading waits at most for the one being said and the win's words before it: the
  // lag stays under two spins' time however long the play goes on.
  EXPECT_LT(worst, 2 * spin);
  EXPECT_LT(last, 2 * spin);
}

}  // namespace
}  // namespace slots::scenario
