#pragma once
// What the window's machine and the page's share: the game on the real clock. Pauses wait
// for the tick counter; drawing is paced by what it cost the period machine; a loop that
// only polls the keys passes at most once a frame (PollPace); a frame is shown only when
// the screen changed, at most once a display frame, and then only the rows that changed.
// Every wait sleeps until an event, a due frame or its end, so a waiting game burns no
// core. Each machine adds its own events, sleeping, showing of rows and sound.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/poll_pace.h"
#include "platform/tick_clock.h"

namespace slots {

class RealTimeMachine : public Machine {
 public:
  using Clock = std::chrono::steady_clock;
  // The screen's 16 colours as 0xRRGGBB.
  using Colours = std::array<std::uint32_t, 16>;

  std::string PollKey() override;
  std::string WaitKey() override;
  // Shows what changed on the screen now.
  void Present() override;

  // The tick counter now (ticks since the machine started).
  std::int64_t ticks() const { return clock_.Ticks(); }
  // The display's frame interval: polls and frames are paced by it.
  Clock::duration frame_interval() const { return frame_interval_; }
  // Polls that found no key and slept to the end of the frame (see PollPace).
  std::uint64_t polls_held() const { return polls_held_; }

 protected:
  RealTimeMachine();

  // Longest single sleep, so that a deadline far away (or an interrupt that wakes no one)
  // is still looked at now and then.
  static constexpr auto kLongestSleep = std::chrono::milliseconds(250);
  // How long a full tone queue is waited on at a time.
  static constexpr auto kToneQueueWait = std::chrono::milliseconds(10);

  // --- What each machine adds -----------------------------------------------------------
  // Opens the output for the screen just opened (the screen has its size already).
  virtual void OpenOutput(ProfileId profile) = 0;
  // Shows rows `first` to `last` (not included) of the screen in `colours`: the rows that
  // changed, every row when the output was opened or reset, none when only the output
  // needs drawing again. False when the frame could not be shown; those rows count as
  // changed again next time.
  virtual bool ShowRows(int first, int last, const Colours& colours) = 0;
  // Sleeps until `until`, or less when an event (a key) arrives; gives how long the host
  // held the game beyond `until` (a hidden page), which the game's waits do not count.
  virtual Clock::duration SleepUntil(Clock::time_point until) = 0;
  // Takes the events that arrived: keys into keys(); throws QuitRequested when the player
  // asked to quit.
  virtual void TakeEvents() {}
  // The game is busy without waiting: the host may need its turn.
  virtual void BusyTurn() {}
  // A wait for a key begins (`waiting`) or has ended.
  virtual void KeyWait(bool /*waiting*/) {}

  // --- For the machines -----------------------------------------------------------------
  // Sleeps as SleepUntil does; the drawing clock moves on by what the host held.
  Clock::duration Nap(Clock::time_point until);
  // TakeEvents held the game this long (the player paused it): a wait in progress goes on
  // for what was left of it, and the drawing clock moves on.
  void NoteHeld(Clock::duration held);
  // Shows the frame when one is due, and sleeps until `deadline`, or until a key is waiting
  // when `until_key` (whichever comes first). Time the host held the game is added on.
  void Idle(Clock::time_point deadline, bool until_key);
  // The screen changed (or the output needs drawing) since the last frame.
  bool FramePending() const;
  void PresentIfDue();
  // The output needs drawing again though the screen did not change; `at_once`: without
  // waiting for the next frame (a window just resized).
  void Redraw(bool at_once = false);
  // The output lost what it showed: every row is shown again.
  void RedrawWhole();
  // The game waited: drawing time owed or saved up is forgotten.
  void ResetDrawingAccount() { drawing_clock_ = Clock::now(); }
  void set_frame_interval(Clock::duration interval) { frame_interval_ = interval; }
  KeyBuffer& keys() { return keys_; }
  PollPace& poll_pace() { return poll_pace_; }

  void DoOpenScreen(ProfileId profile) override;
  void DoPause(int ticks) override;
  void ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) override;

 private:
  KeyBuffer keys_;  // the period keyboard buffer, as on the scripted machine
  PollPace poll_pace_;
  std::uint64_t polls_held_ = 0;
  TickClock clock_;
  // Where the period machine's drawing would have got to on the real clock.
  Clock::time_point drawing_clock_;
  // Time TakeEvents held the game, in all.
  Clock::duration held_in_events_{};

  bool screen_open_ = false;
  bool dirty_ = true;  // the output needs drawing even if the screen did not change
  bool whole_ = true;  // every row is shown again
  std::uint64_t presented_generation_ = 0;
  std::vector<std::uint8_t> shown_;  // the screen's pixels as last shown
  Colours shown_colours_{};
  Clock::duration frame_interval_;
  Clock::time_point next_frame_{};
};

}  // namespace slots
