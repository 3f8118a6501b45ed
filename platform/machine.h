#pragma once
// Everything the game needs of the machine besides pure drawing: the screen it shows, the
// speaker, pauses, the keyboard, the random source and the end of the program. Three
// implementations: the window's (SDL2) and the web page's, which keep real time alike
// (RealTimeMachine), and the scripted machine of the tests on its virtual clock.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/screen.h"
#include "platform/words.h"

namespace slots {

// One clock tick of the period time-of-day counter, in seconds.
inline constexpr double kTicksPerSecond = 18.2065;

// Whole ticks a pause of `seconds` waits: 0.2 s gives 4, 0.5 s 9, 3.5 s 64.
int PauseTicks(double seconds);

// Thrown by a machine when the player closes the window or interrupts the program: the
// program ends cleanly with exit status 0.
struct QuitRequested {};

class Machine {
 public:
  Machine();
  virtual ~Machine() = default;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Opens the profile's screen (and shapes the window for it).
  void OpenScreen(ProfileId profile);
  // Queues a tone (frequency at least 37 Hz, duration 0..65535 ticks); waits only while
  // 32 tones are already waiting.
  void PlayTone(int frequency, double ticks);
  // Waits until the tick counter has changed round(seconds x 18.2065) times. A pause long
  // enough to read (Words::kReadingPause) first says what changed on the screen.
  void Pause(double seconds);
  // The oldest waiting key, "" when none: one character, or character 0 and a scan code.
  virtual std::string PollKey() = 0;
  // Waits for a key and returns it, sleeping meanwhile.
  virtual std::string WaitKey() = 0;
  // Uniform in [0, 1): the numbers ForceRandom gave first, then the seeded source's.
  double NextRandom();
  // Seeds the random source; the game seeds it with SecondsSinceMidnight() once.
  void SeedRandom(std::uint32_t seed) { random_.Seed(seed); }
  // The local time of day in whole seconds, or the time FixSecondsSinceMidnight set.
  std::uint32_t SecondsSinceMidnight() const;
  // Tests and demonstrations: the next random number NextRandom returns, before the seeded
  // source resumes; the time of day the game seeds its random source with.
  void ForceRandom(double value) { forced_.push_back(value); }
  void FixSecondsSinceMidnight(std::uint32_t seconds) { fixed_seconds_ = seconds; }
  // Silences the speaker and discards queued tones. The game then ends its run.
  virtual void ShutDown() = 0;
  // Shows the screen now.
  virtual void Present() = 0;

  // --- words for a screen reader (platform/words.h), on a machine that says them -------
  // Says what changed on the screen since the words last spoke, if anything: the game
  // calls it before it waits for a key, Pause before a pause long enough to read.
  void SpeakChanges();
  // Words for a change the screen shows without text, said with the next words.
  void NoteWords(std::string words);

 protected:
  // A machine that says the words turns them on (in its constructor) and gets them here.
  void SayWords();
  bool says_words() const { return words_ != nullptr; }
  virtual void Say(const std::string& /*words*/) {}
  // The words piece by piece (Words::ComposeParts), for a machine that queues them; by
  // default they are said as one.
  virtual void SayParts(const std::vector<Words::Part>& parts) { Say(Words::Join(parts)); }
  // Everything the screen shows now (Words::ReadAll); "" on a machine that does not say
  // the words.
  std::string ScreenWords() const { return words_ ? words_->ReadAll() : std::string(); }

  virtual void DoOpenScreen(ProfileId profile) = 0;
  virtual void DoPlayTone(int frequency, double ticks) = 0;
  virtual void DoPause(int ticks) = 0;
  // Charges the period machine's time for a fill of `pixels` pixels.
  virtual void ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) = 0;

 private:
  Screen screen_;
  Random random_;
  std::deque<double> forced_;
  std::optional<std::uint32_t> fixed_seconds_;
  std::unique_ptr<Words> words_;  // none on a machine that does not say them
};

}  // namespace slots
