/*
 * Keeps the words to be spoken in order and passes them to the voice one utterance at a time.
 * Words from Say wait in a queue; the end of one utterance, reported through Finished, starts the
 * next, while the player's keys empty the queue and may speak at once. The methods ending in
 * Locked expect the caller to hold the mutex. It is not recursive, so a voice must not call
 * Finished from inside Speak, Stop or SetRate.
 */
#include <algorithm>
#include <charconv>

#include "platform/speech.h"

namespace slots {

SpeechQueue::SpeechQueue(Voice& voice, bool on) : voice_(voice), on_(on) {}

std::string SpeechQueue::Text(const Utterance& utterance) {
  std::string out;
  for (const Part& part : utterance.parts) {
    if (part.text.empty()) continue;
    if (!out.empty()) {
      // "Won" and "5 coins" become "Won. 5 coins", but "Total:" and "5" become "Total: 5".
      out += std::string_view(".!?:;,").find(out.back()) == std::string_view::npos ? ". " : " ";
    }
    out += part.text;
  }
  return out;
}

void SpeechQueue::Say(const std::vector<Part>& parts) {
  std::lock_guard lock(mutex_);
  Utterance said{parts};
  std::erase_if(said.parts, [](const Part& part) { return part.text.empty(); });
  if (said.parts.empty()) return;
  // Recorded even while speech is off, so these words can be repeated once it is on again.
  history_.push_back(Text(said));
  if (history_.size() > kHistory) history_.pop_front();
  repeat_back_ = 0;
  if (!on_) return;
  // What waits and updates a place these words update again is out of date.
  for (Utterance& waiting : waiting_) {
    // Only the outdated parts go; the rest of a waiting utterance keeps its turn. Place 0 never
    // matches, so plain messages are not replaced.
    std::erase_if(waiting.parts, [&](const Part& old) {
      return old.place != 0 &&
             std::any_of(said.parts.begin(), said.parts.end(),
                         [&](const Part& part) { return part.place == old.place; });
    });
  }
  std::erase_if(waiting_, [](const Utterance& u) { return u.parts.empty(); });
  waiting_.push_back(std::move(said));
  if (!speaking_) StartNextLocked();
}

void SpeechQueue::KeyPressed() {
  std::lock_guard lock(mutex_);
  repeat_back_ = 0;
  CutLocked();
}

void SpeechQueue::Repeat() {
  std::lock_guard lock(mutex_);
  if (!on_ || history_.empty()) return;
  // With three entries, the presses read index 2, 1, 0 and then stay at 0, the oldest.
  repeat_back_ = std::min(repeat_back_ + 1, history_.size());
  SpeakNowLocked(history_[history_.size() - repeat_back_]);
}

void SpeechQueue::ReadScreen(const std::string& screen) {
  std::lock_guard lock(mutex_);
  if (!on_) return;
  repeat_back_ = 0;
  SpeakNowLocked(screen.empty() ? "nothing shown" : screen);
}

void SpeechQueue::Switch() {
  std::lock_guard lock(mutex_);
  repeat_back_ = 0;
  if (on_) {
    SpeakNowLocked("speech off");
    waiting_.clear();
    on_ = false;
  } else {
    on_ = true;
    SpeakNowLocked("speech on");
  }
}

void SpeechQueue::SetRate(int rate) {
  std::lock_guard lock(mutex_);
  rate_ = std::clamp(rate, -100, 100);
  rate_told_ = false;
}

void SpeechQueue::HandOver() {
  std::lock_guard lock(mutex_);
  if (!on_) return;
  while (!waiting_.empty()) StartNextLocked();
}

void SpeechQueue::Finished(int id) {
  std::lock_guard lock(mutex_);
  // After a cut, speaking_ is empty or holds a newer id, so a late report cannot start the next
  // words early.
  if (speaking_ != id) return;  // an utterance cut before its end came
  speaking_.reset();
  if (on_) StartNextLocked();
}

bool SpeechQueue::on() const {
  std::lock_guard lock(mutex_);
  return on_;
}

std::vector<std::string> SpeechQueue::Waiting() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const Utterance& u : waiting_) out.push_back(Text(u));
  return out;
}

void SpeechQueue::CutLocked() {
  waiting_.clear();
  if (speaking_) {
    speaking_.reset();
    voice_.Stop();
  }
}

void SpeechQueue::SpeakNowLocked(const std::string& words) {
  CutLocked();
  SpeakLocked(words);
}

void SpeechQueue::StartNextLocked() {
  if (waiting_.empty()) return;
  // Copied out first, because pop_front destroys the utterance.
  const std::string words = Text(waiting_.front());
  waiting_.pop_front();
  SpeakLocked(words);
}

void SpeechQueue::SpeakLocked(const std::string& words) {
  // The rate is told with the first words after it was set: a voice never spoken through is
  // never reached.
  if (rate_ && !rate_told_) {
    voice_.SetRate(*rate_);
    rate_told_ = true;
  }
  speaking_ = next_id_++;
  voice_.Speak(*speaking_, words);
}

std::optional<int> SpeechRateOf(std::string_view text) {
  // from_chars accepts a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int rate = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
  // The end check refuses trailing characters, as in "25x".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || rate < -100 ||
      rate > 100) {
    return std::nullopt;
  }
  return rate;
}

}  // namespace slots
