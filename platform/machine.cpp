/*
 * Does the machine's work that is the same on every platform: it checks arguments, opens the
 * screen and picks random numbers, then hands sound, waiting and display to the Do hooks of a
 * derived class. Each paint the screen reports comes back through an observer to be charged as
 * drawing time. The words for a screen reader exist only once SayWords has run; before that,
 * speaking and noting do nothing.
 */
#include "platform/machine.h"

#include <cmath>
#include <ctime>

#include "platform/error.h"
#include "platform/system.h"

namespace slots {

int PauseTicks(double seconds) { return static_cast<int>(std::lround(seconds * kTicksPerSecond)); }

Machine::Machine() {
  screen_.set_paint_observer(
      [this](Screen::PaintKind kind, std::uint64_t pixels) { ChargeDrawing(kind, pixels); });
}

void Machine::OpenScreen(ProfileId profile) {
  screen_.OpenScreen(profile);
  DoOpenScreen(profile);
}

void Machine::PlayTone(int frequency, double ticks) {
  // The range is tested in negated form so that a NaN duration, which fails every comparison, is
  // refused too.
  if (frequency < 37 || !(ticks >= 0 && ticks <= 65535)) {
    Fail("PlayTone", "frequency " + std::to_string(frequency) + " Hz, duration " +
                         std::to_string(ticks) + " ticks (needs at least 37 Hz, 0..65535 ticks)");
  }
  DoPlayTone(frequency, ticks);
}

void Machine::Pause(double seconds) {
  if (!(seconds >= 0 && seconds <= 86400)) {
    Fail("Pause", std::to_string(seconds) + " seconds (needs 0..86400)");
  }
  if (seconds >= Words::kReadingPause) SpeakChanges();
  DoPause(PauseTicks(seconds));
}

void Machine::SayWords() {
  // A second call keeps the words already there, with all they have gathered.
  if (words_) return;
  words_ = std::make_unique<Words>(screen_);
  screen_.set_erase_observer([this](const Rect& rect, bool done) {
    if (done) {
      words_->AfterErase(rect);
    } else {
      words_->BeforeErase(rect);
    }
  });
}

void Machine::SpeakChanges() {
  if (!words_) return;
  if (const std::vector<Words::Part> parts = words_->ComposeParts(); !parts.empty()) {
    SayParts(parts);
  }
}

void Machine::NoteWords(std::string words) {
  if (words_) words_->Note(std::move(words));
}

double Machine::NextRandom() {
  if (forced_.empty()) return random_.Next();
  const double value = forced_.front();
  forced_.pop_front();
  return value;
}

std::uint32_t Machine::SecondsSinceMidnight() const {
  // Tests whether a time was set, not its value, so a fixed 0 (midnight) counts.
  if (fixed_seconds_) return *fixed_seconds_;
  const std::time_t now = std::time(nullptr);
  const std::tm local = system::LocalTime(now);
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

}  // namespace slots
