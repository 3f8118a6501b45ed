#pragma once
// The machine of the web page: a canvas showing the screen at a 4:3 picture aspect with the
// window's sharp scaling, a speaker on the page's audio thread (the tone queue and the
// square-wave synthesiser, run by shell/speaker.js), the page's keyboard events feeding the
// key buffer, and a tick clock for pauses. The game's code runs unchanged: every wait hands
// the browser its turn (Asyncify) and sleeps until a key, a frame or the deadline, so a page
// waiting for a key stays idle. What the screen's text says goes to the page's live region
// for a screen reader (platform/words.h). Only this folder knows the browser; the page's script
// (shell/play.js) holds its half.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/real_time_machine.h"

namespace slots {

class WebMachine : public RealTimeMachine {
 public:
  // `has_audio`: the page may have sound. It starts with the game; the first tone waits
  // until it runs, and without it no tone is played.
  explicit WebMachine(bool has_audio);

  void ShutDown() override;

  // The kinds of key the page types (keys.js, `Kind`): a Unicode code point, typed as its
  // code page 437 character if it has one; a control character; a key without a
  // character, by its PC scan code.
  enum class KeyKind : int { Character = 0, Control = 1, Scan = 2 };
  // From the page: a key typed, `kind` a KeyKind; another kind is ignored.
  void KeyTyped(int kind, int value);
  // From the page: a key as the key buffer holds it (a tap on the screen).
  void KeyPressed(std::string key) { keys().Push(std::move(key)); }

 protected:
  // The canvas: its size, and the changed rows as RGBA.
  void OpenOutput(ProfileId profile) override;
  bool ShowRows(int first, int last, const Colours& colours) override;
  // Hands the page its turn until `until` or the next key, whichever comes first.
  Clock::duration SleepUntil(Clock::time_point until) override;
  // A game busy without waiting still lets the page handle its events now and then.
  void BusyTurn() override;
  // What the player answers is on the screen before the wait begins, and the page knows
  // that the game waits.
  void KeyWait(bool waiting) override;
  // The tone goes to the speaker once the page's sound runs; a full queue holds the game.
  void DoPlayTone(int frequency, double ticks) override;
  // The page says the words in its live region, for a screen reader.
  void Say(const std::string& words) override;

 private:
  // Waits until the page's sound runs or has failed; gives whether it runs.
  bool SoundStarted();
  // Shows what is drawn and hands the page its turn while `busy` holds.
  template <typename Busy>
  void HoldWhile(Busy busy);

  std::vector<std::uint8_t> rgba_;  // the frame handed to the page
  Clock::time_point last_yield_{};

  bool has_audio_;
  bool sound_settled_ = false;
};

}  // namespace slots
