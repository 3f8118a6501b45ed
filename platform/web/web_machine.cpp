#include "platform/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/cp437.h"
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
// Resolves after `ms` milliseconds, or at once when a key comes, to the milliseconds the
// page was hidden meanwhile (it resolves only once the page is shown).
EM_ASYNC_JS(double, slots_js_sleep, (double ms), { return await Module.slots.sleep(ms); });
// The words for a screen reader (platform/words.h), said in the page's live region.
EM_JS(void, slots_js_say, (const char* words), { Module.slots.say(UTF8ToString(words)); });
// 0 while the page's sound starts, 1 once it runs, -1 when the page plays without it.
EM_JS(int, slots_js_sound_ready, (), { return Module.slots.soundReady(); });

namespace slots {

namespace {

using namespace std::chrono_literals;

// A game that neither waits nor polls slowly still gives the page its turn this often.
constexpr auto kLongestBusy = 50ms;

}  // namespace

WebMachine::WebMachine(bool has_audio) : has_audio_(has_audio) {
  last_yield_ = Clock::now();
  SayWords();
}

void WebMachine::Say(const std::string& words) { slots_js_say(words.c_str()); }

// --- sound --------------------------------------------------------------------------

template <typename Busy>
void WebMachine::HoldWhile(Busy busy) {
  poll_pace().Waited();
  while (busy()) {
    PresentIfDue();
    Nap(Clock::now() + kToneQueueWait);
  }
  ResetDrawingAccount();
}

bool WebMachine::SoundStarted() {
  if (sound_settled_) return has_audio_;
  // The sound starts with the game and may take a second (a sound server opening its
  // stream): what the game drew so far shows meanwhile, and its first tone waits.
  if (slots_js_sound_ready() == 0) {
    if (FramePending()) Present();
    HoldWhile([] { return slots_js_sound_ready() == 0; });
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
  // The speaker's queue is full: the game waits for the speaker, and the page stays alive.
  if (full()) HoldWhile(full);
  slots_js_play_tone(frequency, ticks);
}

void WebMachine::ShutDown() {
  if (has_audio_ && sound_settled_) slots_js_silence();
}

// --- keyboard and waiting -----------------------------------------------------------

void WebMachine::KeyTyped(int kind, int value) {
  switch (static_cast<KeyKind>(kind)) {
    case KeyKind::Character:
      if (const int character = Cp437Of(static_cast<char32_t>(value)); character >= 0) {
        keys().Push(std::string(1, static_cast<char>(character)));
      }
      break;
    case KeyKind::Control:
      keys().Push(std::string(1, static_cast<char>(value)));
      break;
    case KeyKind::Scan:
      if (value > 0 && value < 256) keys().Push(std::string{'\0', static_cast<char>(value)});
      break;
    default:
      break;
  }
}

void WebMachine::KeyWait(bool waiting) {
  if (waiting && FramePending()) Present();
  slots_js_key_wait(waiting ? 1 : 0);
}

WebMachine::Clock::duration WebMachine::SleepUntil(Clock::time_point until) {
  const auto now = Clock::now();
  const auto left =
      until > now ? std::min<Clock::duration>(until - now, kLongestSleep) : Clock::duration::zero();
  const double held_ms = slots_js_sleep(std::chrono::duration<double, std::milli>(left).count());
  last_yield_ = Clock::now();
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(std::max(0.0, held_ms)));
}

void WebMachine::BusyTurn() {
  if (Clock::now() - last_yield_ >= kLongestBusy) Nap(Clock::now());
}

// --- the canvas ---------------------------------------------------------------------

void WebMachine::OpenOutput(ProfileId) {
  slots_js_open_screen(screen().width(), screen().height());
}

bool WebMachine::ShowRows(int first, int last, const Colours& colours) {
  // Only the rows that changed go to the page, which redraws only those.
  if (first == last) return true;
  const Screen& s = screen();
  const int w = s.width();
  rgba_.resize(static_cast<std::size_t>(w) * (last - first) * 4);
  std::uint8_t* to = rgba_.data();
  const std::uint8_t* pixels = s.pixels().data();
  for (const std::uint8_t* from = pixels + first * w; from != pixels + last * w; ++from) {
    const std::uint32_t c = colours[*from & 15];
    *to++ = static_cast<std::uint8_t>(c >> 16);
    *to++ = static_cast<std::uint8_t>(c >> 8);
    *to++ = static_cast<std::uint8_t>(c);
    *to++ = 0xFF;
  }
  slots_js_present(rgba_.data(), w, s.height(), first, last - first);
  return true;
}

}  // namespace slots
