#pragma once
// The machine of the web page: a canvas showing the screen at a 4:3 picture aspect with the
// window's sharp scaling, a speaker on the page's audio thread (the tone queue and the
// square-wave synthesiser, run by shell/speaker.js), the page's keyboard events feeding the
// key buffer, and a tick clock for pauses. The game's code runs unchanged: every wait hands
// the browser its turn (Asyncify) and sleeps until a key, a frame or the deadline, so a page
// waiting for a key stays idle. Only this folder knows the browser; the page's script
// (shell/play.js) holds its half.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/poll_pace.h"
#include "platform/random.h"
#include "platform/tick_clock.h"

namespace slots {

class WebMachine : public Machine {
 public:
  using Clock = std::chrono::steady_clock;

  // `has_audio`: the page may have sound. It starts with the game; the first tone waits
  // until it runs, and without it no tone is played.
  explicit WebMachine(bool has_audio);

  std::string PollKey() override;
  std::string WaitKey() override;
  double NextRandom() override;
  void SeedRandom(std::uint32_t seed) override;
  std::uint32_t SecondsSinceMidnight() override;
  void ShutDown() override;
  void Present() override;

  // From the page: a key typed. `kind` 0: a Unicode code point, typed as its code page 437
  // character if it has one; 1: a control character; 2: a key without a character, by its
  // PC scan code.
  void KeyTyped(int kind, int value);
  // From the page: a key as the key buffer holds it (a tap on the screen).
  void KeyPressed(std::string key) { keys_.Push(std::move(key)); }
  // Tests: the time of day the game seeds its random source with, and the next random
  // numbers (then the seeded source resumes).
  void FixSecondsSinceMidnight(std::uint32_t seconds) { fixed_seconds_ = seconds; }
  void ForceRandom(double value) { forced_.push_back(value); }
  // Runs `look` each time the game hands the page its turn, so that the program can tell
  // the page what the player now sees.
  void OnTurn(std::function<void()> look) { on_turn_ = std::move(look); }

 protected:
  void DoOpenScreen(ProfileId profile) override;
  void DoPlayTone(int frequency, double ticks) override;
  void DoPause(int ticks) override;
  void ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) override;

 private:
  // Presents when the screen changed and a frame is due, and sleeps until a key comes (when
  // `until_key`) or the deadline.
  void Idle(Clock::time_point deadline, bool until_key);
  // Hands the page its turn until `until` or the next key, whichever comes first; gives how
  // long a hidden page held the game beyond that.
  Clock::duration Sleep(Clock::time_point until);
  // Waits until the page's sound runs or has failed; gives whether it runs.
  bool SoundStarted();
  // A game busy without waiting still lets the page handle its events now and then.
  void YieldIfDue();
  bool FramePending() const;
  void PresentIfDue();
  void ResetDrawingAccount() { drawing_clock_ = Clock::now(); }
  static PollPace::Time OnPaceClock(Clock::time_point t) {
    return std::chrono::duration_cast<PollPace::Time>(t.time_since_epoch());
  }

  bool screen_open_ = false;
  std::uint64_t presented_generation_ = 0;
  bool dirty_ = true;
  std::vector<std::uint8_t> shown_;  // the pixels last shown
  std::array<std::uint32_t, 16> shown_colours_{};
  std::vector<std::uint8_t> rgba_;  // the frame handed to the page
  Clock::time_point next_frame_{};
  Clock::time_point last_yield_{};

  bool has_audio_;
  bool sound_settled_ = false;
  std::function<void()> on_turn_;

  KeyBuffer keys_;
  PollPace poll_pace_;
  TickClock clock_;
  Random random_;
  std::deque<double> forced_;
  std::optional<std::uint32_t> fixed_seconds_;
  Clock::time_point drawing_clock_;
};

}  // namespace slots
