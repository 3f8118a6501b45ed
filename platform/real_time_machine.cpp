#include "platform/real_time_machine.h"

#include <algorithm>

#include "platform/draw_cost.h"
#include "platform/palette.h"

namespace slots {

namespace {

using namespace std::chrono_literals;

// Drawing runs ahead of the real clock by at most this much before the game is held back.
constexpr auto kDrawingSlack = 1ms;
// Drawing may fall behind the real clock by this much (a frame's presenting, a late
// wake-up) and make it up later; time spent on anything else is not saved up.
constexpr auto kDrawingCatchUp = 20ms;

PollPace::Time OnPaceClock(RealTimeMachine::Clock::time_point t) {
  return std::chrono::duration_cast<PollPace::Time>(t.time_since_epoch());
}

}  // namespace

RealTimeMachine::RealTimeMachine()
    : frame_interval_(std::chrono::duration_cast<Clock::duration>(kNominalFrame)) {
  ResetDrawingAccount();
}

// --- time ---------------------------------------------------------------------------

void RealTimeMachine::DoPause(int ticks) {
  if (ticks > 0) {
    Idle(clock_.EndOfPause(Clock::now(), ticks), false);
  } else {
    TakeEvents();
    PresentIfDue();
    BusyTurn();
  }
  ResetDrawingAccount();
}

void RealTimeMachine::ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) {
  const auto now = Clock::now();
  drawing_clock_ = std::max(drawing_clock_, now - kDrawingCatchUp) + DrawingTime(kind, pixels);
  // Ahead of the real clock: show what is drawn so far and let the clock catch up.
  if (drawing_clock_ - now > kDrawingSlack) Idle(drawing_clock_, false);
}

RealTimeMachine::Clock::duration RealTimeMachine::Nap(Clock::time_point until) {
  const Clock::duration held = SleepUntil(until);
  drawing_clock_ += held;
  return held;
}

void RealTimeMachine::NoteHeld(Clock::duration held) {
  held_in_events_ += held;
  drawing_clock_ += held;
}

void RealTimeMachine::Idle(Clock::time_point deadline, bool until_key) {
  poll_pace_.Waited();
  for (;;) {
    const Clock::duration held_before = held_in_events_;
    TakeEvents();
    if (deadline != Clock::time_point::max()) deadline += held_in_events_ - held_before;
    PresentIfDue();
    if ((until_key && !keys_.empty()) || Clock::now() >= deadline) return;
    const Clock::duration held = Nap(FramePending() ? std::min(deadline, next_frame_) : deadline);
    // A host that held the game: the wait goes on for what was left of it.
    if (deadline != Clock::time_point::max()) deadline += held;
  }
}

// --- keys ---------------------------------------------------------------------------

std::string RealTimeMachine::PollKey() {
  TakeEvents();
  const PollPace::Time now = OnPaceClock(Clock::now());
  const PollPace::Time hold = poll_pace_.HoldUntil(now);
  if (keys_.empty() && hold > now) {
    // A loop doing nothing but polling: show what it drew and sleep until a key comes or
    // the frame is over.
    ++polls_held_;
    Idle(Clock::time_point(std::chrono::duration_cast<Clock::duration>(hold)), true);
  } else {
    PresentIfDue();
    BusyTurn();
  }
  poll_pace_.Polled(OnPaceClock(Clock::now()), frame_interval_);
  return keys_.Pop();
}

std::string RealTimeMachine::WaitKey() {
  KeyWait(true);
  Idle(Clock::time_point::max(), true);
  KeyWait(false);
  ResetDrawingAccount();
  return keys_.Pop();
}

// --- frames -------------------------------------------------------------------------

void RealTimeMachine::DoOpenScreen(ProfileId profile) {
  OpenOutput(profile);
  screen_open_ = true;
  RedrawWhole();
  Present();
}

bool RealTimeMachine::FramePending() const {
  return screen_open_ && (dirty_ || screen().generation() != presented_generation_);
}

void RealTimeMachine::PresentIfDue() {
  if (!FramePending() || Clock::now() < next_frame_) return;
  Present();
}

void RealTimeMachine::Redraw(bool at_once) {
  dirty_ = true;
  if (at_once) next_frame_ = {};
}

void RealTimeMachine::RedrawWhole() {
  dirty_ = true;
  whole_ = true;
}

void RealTimeMachine::Present() {
  if (!screen_open_) return;
  const Screen& s = screen();
  const int w = s.width();
  const int h = s.height();
  presented_generation_ = s.generation();
  const Colours colours = ScreenPalette(s);
  const std::uint8_t* pixels = s.pixels().data();
  const auto row_differs = [&](int y) {
    return !std::equal(pixels + y * w, pixels + (y + 1) * w, shown_.data() + y * w);
  };
  // The rows that changed since the last frame; all of them when the colours changed or
  // the output shows nothing yet. Painting the same pixels again (a loop reprinting the
  // same counters) changes no row and shows nothing new.
  int first = 0;
  int last = h;
  if (!whole_ && colours == shown_colours_ && s.pixels().size() == shown_.size()) {
    while (first < h && !row_differs(first)) ++first;
    while (last > first && !row_differs(last - 1)) --last;
  }
  if (first < last || dirty_) {
    dirty_ = false;
    if (ShowRows(first, last, colours)) {
      whole_ = false;
      shown_.assign(s.pixels().begin(), s.pixels().end());
      shown_colours_ = colours;
    }
  }
  next_frame_ = Clock::now() + frame_interval_;
}

}  // namespace slots
