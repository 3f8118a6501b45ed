#include "platform/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>
#include <ctime>

#include "platform/cp437.h"
#include "platform/draw_cost.h"
#include "platform/palette.h"
#include "platform/tone_queue.h"

// The page's half of the machine: Module.slots in shell/play.js.
EM_JS(void, slots_js_open_screen, (int width, int height),
      { Module.slots.openScreen(width, height); });
// Rows `first` to `first + rows` of the screen changed; `rgba` holds just those rows.
EM_JS(void, slots_js_present,
      (const std::uint8_t* rgba, int width, int height, int first, int rows),
      { Module.slots.present(rgba, width, height, first, rows); });
// The speaker (shell/speaker.js) runs on the page's audio; these hand it tones.
EM_JS(void, slots_js_play_tone, (int frequency, double ticks),
      { Module.slots.playTone(frequency, ticks); });
EM_JS(void, slots_js_silence, (), { Module.slots.silence(); });
// Tones sent to the speaker that have not begun yet.
EM_JS(int, slots_js_tones_waiting, (), { return Module.slots.tonesWaiting(); });
EM_JS(void, slots_js_key_wait, (int waiting), { Module.slots.keyWait(waiting); });
// Resolves after `ms` milliseconds, or at once when a key comes, to the milliseconds a
// hidden page held the game beyond that.
EM_ASYNC_JS(double, slots_js_sleep, (double ms), { return await Module.slots.sleep(ms); });
// 0 while the page's sound starts, 1 once it runs, -1 when the page plays without it.
EM_JS(int, slots_js_sound_ready, (), { return Module.slots.soundReady(); });

namespace slots {

namespace {

using namespace std::chrono_literals;

// Longest single sleep, so that a deadline far away is still looked at now and then.
constexpr auto kLongestSleep = 250ms;
// How long a full tone queue is waited on at a time.
constexpr auto kToneQueueWait = 10ms;
// Drawing runs ahead of the real clock by at most this much before the game is held back.
constexpr auto kDrawingSlack = 1ms;
// Drawing may fall behind the real clock by this much and make it up later.
constexpr auto kDrawingCatchUp = 20ms;
// A game that neither waits nor polls slowly still gives the page its turn this often.
constexpr auto kLongestBusy = 50ms;
// The page draws at the display's rate; the game's frames are paced at 60 Hz.
constexpr auto kFrameInterval = std::chrono::duration_cast<WebMachine::Clock::duration>(
    std::chrono::nanoseconds(kNominalFrame));

}  // namespace

WebMachine::WebMachine(bool has_audio) : has_audio_(has_audio) {
  ResetDrawingAccount();
  last_yield_ = Clock::now();
}

// --- sound --------------------------------------------------------------------------

bool WebMachine::SoundStarted() {
  if (sound_settled_) return has_audio_;
  // The sound starts with the game and may take a second (a sound server opening its
  // stream): what the game drew so far shows meanwhile, and its first tone waits.
  if (slots_js_sound_ready() == 0) {
    if (FramePending()) Present();
    poll_pace_.Waited();
    while (slots_js_sound_ready() == 0) {
      PresentIfDue();
      Sleep(Clock::now() + kToneQueueWait);
    }
    ResetDrawingAccount();
  }
  sound_settled_ = true;
  has_audio_ = slots_js_sound_ready() > 0;
  return has_audio_;
}

void WebMachine::DoPlayTone(int frequency, double ticks) {
  // Without sound the tones have nothing to pace, as on a machine without a speaker.
  if (!has_audio_ || !SoundStarted()) return;
  const auto full = [] {
    return slots_js_tones_waiting() >= static_cast<int>(ToneQueue::kCapacity);
  };
  if (full()) {
    // The speaker's queue is full: the game waits for the speaker, and the page stays alive.
    poll_pace_.Waited();
    while (full()) {
      PresentIfDue();
      Sleep(Clock::now() + kToneQueueWait);
    }
    ResetDrawingAccount();
  }
  slots_js_play_tone(frequency, ticks);
}

void WebMachine::ShutDown() {
  if (has_audio_ && sound_settled_) slots_js_silence();
}

// --- time and randomness ------------------------------------------------------------

void WebMachine::DoPause(int ticks) {
  if (ticks > 0) {
    Idle(clock_.EndOfPause(Clock::now(), ticks), false);
  } else {
    PresentIfDue();
    YieldIfDue();
  }
  ResetDrawingAccount();
}

void WebMachine::ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) {
  const auto now = Clock::now();
  drawing_clock_ = std::max(drawing_clock_, now - kDrawingCatchUp) + DrawingTime(kind, pixels);
  // Ahead of the real clock: show what is drawn so far and let the clock catch up.
  if (drawing_clock_ - now > kDrawingSlack) Idle(drawing_clock_, false);
}

double WebMachine::NextRandom() {
  if (!forced_.empty()) {
    const double value = forced_.front();
    forced_.pop_front();
    return value;
  }
  return random_.Next();
}

void WebMachine::SeedRandom(std::uint32_t seed) { random_.Seed(seed); }

std::uint32_t WebMachine::SecondsSinceMidnight() {
  if (fixed_seconds_) return *fixed_seconds_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// --- keyboard and waiting -----------------------------------------------------------

void WebMachine::KeyTyped(int kind, int value) {
  switch (kind) {
    case 0:
      if (const int character = Cp437Of(static_cast<char32_t>(value)); character >= 0) {
        keys_.Push(std::string(1, static_cast<char>(character)));
      }
      break;
    case 1:
      keys_.Push(std::string(1, static_cast<char>(value)));
      break;
    case 2:
      if (value > 0 && value < 256) keys_.Push(std::string{'\0', static_cast<char>(value)});
      break;
    default:
      break;
  }
}

std::string WebMachine::PollKey() {
  const PollPace::Time now = OnPaceClock(Clock::now());
  const PollPace::Time hold = poll_pace_.HoldUntil(now);
  if (keys_.empty() && hold > now) {
    // A loop doing nothing but polling: show what it drew and sleep until a key comes or
    // the frame is over.
    Idle(Clock::time_point(std::chrono::duration_cast<Clock::duration>(hold)), true);
  } else {
    PresentIfDue();
    YieldIfDue();
  }
  poll_pace_.Polled(OnPaceClock(Clock::now()), kFrameInterval);
  return keys_.Pop();
}

std::string WebMachine::WaitKey() {
  // What the player answers is on the screen before the wait begins.
  if (FramePending()) Present();
  slots_js_key_wait(1);
  Idle(Clock::time_point::max(), true);
  slots_js_key_wait(0);
  ResetDrawingAccount();
  return keys_.Pop();
}

void WebMachine::Idle(Clock::time_point deadline, bool until_key) {
  poll_pace_.Waited();
  for (;;) {
    PresentIfDue();
    if ((until_key && !keys_.empty()) || Clock::now() >= deadline) return;
    const Clock::duration held = Sleep(FramePending() ? std::min(deadline, next_frame_) : deadline);
    // A hidden page held the game: the wait goes on for what was left of it.
    if (deadline != Clock::time_point::max()) deadline += held;
  }
}

WebMachine::Clock::duration WebMachine::Sleep(Clock::time_point until) {
  if (on_turn_) on_turn_();
  const auto now = Clock::now();
  const auto left =
      until > now ? std::min<Clock::duration>(until - now, kLongestSleep) : Clock::duration::zero();
  const double held_ms = slots_js_sleep(std::chrono::duration<double, std::milli>(left).count());
  last_yield_ = Clock::now();
  const auto held = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(std::max(0.0, held_ms)));
  drawing_clock_ += held;
  return held;
}

void WebMachine::YieldIfDue() {
  if (Clock::now() - last_yield_ >= kLongestBusy) Sleep(Clock::now());
}

// --- the canvas ---------------------------------------------------------------------

void WebMachine::DoOpenScreen(ProfileId) {
  screen_open_ = true;
  slots_js_open_screen(screen().width(), screen().height());
  dirty_ = true;
  Present();
}

bool WebMachine::FramePending() const {
  return screen_open_ && (dirty_ || screen().generation() != presented_generation_);
}

void WebMachine::PresentIfDue() {
  if (!FramePending() || Clock::now() < next_frame_) return;
  Present();
}

void WebMachine::Present() {
  if (!screen_open_) return;
  next_frame_ = Clock::now() + kFrameInterval;
  const Screen& s = screen();
  presented_generation_ = s.generation();
  const auto colours = ScreenPalette(s);
  const int w = s.width();
  const int h = s.height();
  const std::uint8_t* pixels = s.pixels().data();
  const auto row_differs = [&](int y) {
    return !std::equal(pixels + y * w, pixels + (y + 1) * w, shown_.data() + y * w);
  };
  // Only the rows that changed go to the page, which redraws only those; all of them when
  // the colours changed or the page shows nothing yet. Painting the same pixels again
  // changes no row and shows nothing new.
  int first = 0;
  int last = h;
  if (!dirty_ && colours == shown_colours_ && s.pixels().size() == shown_.size()) {
    while (first < h && !row_differs(first)) ++first;
    while (last > first && !row_differs(last - 1)) --last;
  }
  dirty_ = false;
  if (first == last) return;
  rgba_.resize(static_cast<std::size_t>(w) * (last - first) * 4);
  std::uint8_t* to = rgba_.data();
  for (const std::uint8_t* from = pixels + first * w; from != pixels + last * w; ++from) {
    const std::uint32_t c = colours[*from & 15];
    *to++ = static_cast<std::uint8_t>(c >> 16);
    *to++ = static_cast<std::uint8_t>(c >> 8);
    *to++ = static_cast<std::uint8_t>(c);
    *to++ = 0xFF;
  }
  slots_js_present(rgba_.data(), w, h, first, last - first);
  shown_.assign(s.pixels().begin(), s.pixels().end());
  shown_colours_ = colours;
}

}  // namespace slots
