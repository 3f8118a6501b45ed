/*
 * Runs a program against a virtual clock in nanoseconds, which moves on only when a poll, wait,
 * pause, full tone queue or drawing charge pushes it. Scripted keys pass from the typed and timed
 * lists into the keyboard buffer, and polls and waits take them from there. Each key taken resets
 * the stall counts, which are compared with the limits after an empty poll or a pause. Tones are
 * logged with computed start times instead of being played. The free functions at the end write
 * and read RGB pictures as PNG files.
 */
#include "platform/scripted/scripted_machine.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/draw_cost.h"
#include "platform/error.h"
#include "platform/palette.h"
#include "platform/tone_queue.h"

namespace slots {

namespace {
constexpr double kNanosPerTick = 1e9 / kTicksPerSecond;

std::int64_t TickAt(std::int64_t ns) {
  return static_cast<std::int64_t>(std::floor(static_cast<double>(ns) / kNanosPerTick));
}
// The first nanosecond of tick number `tick`.
std::int64_t StartOfTick(std::int64_t tick) {
  // Rounding in the product can leave the result short of the tick, so the loop steps on until
  // TickAt agrees; a pause could otherwise end one tick early.
  auto ns = static_cast<std::int64_t>(std::ceil(static_cast<double>(tick) * kNanosPerTick));
  while (TickAt(ns) < tick) ++ns;
  return ns;
}
}  // namespace

ScriptedMachine::ScriptedMachine(std::uint32_t seed) {
  SeedRandom(seed);
  FixSecondsSinceMidnight(0);
  SayWords();
}

void ScriptedMachine::Say(const std::string& words) {
  spoken_.push_back(words);
  if (spoken_.size() > kSpokenKept) spoken_.pop_front();
}

void ScriptedMachine::Type(const std::string& key) { typed_.push_back(key); }

void ScriptedMachine::TypeKeys(const std::vector<std::string>& keys) {
  for (const auto& k : keys) Type(k);
}

void ScriptedMachine::TypeAt(double seconds, const std::string& key) {
  const auto at = static_cast<std::int64_t>(std::llround(seconds * 1e9));
  timed_.emplace(std::max(at, now_ns_), key);  // after keys of the same time
}

void ScriptedMachine::ForceRandom(const std::vector<double>& values) {
  for (const double value : values) ForceRandom(value);
}

std::int64_t ScriptedMachine::ticks() const { return TickAt(now_ns_); }

void ScriptedMachine::PressDueKeys() {
  while (!timed_.empty() && timed_.begin()->first <= now_ns_) {
    buffer_.Push(std::move(timed_.begin()->second));  // dropped when 15 wait
    timed_.erase(timed_.begin());
  }
}

std::string ScriptedMachine::PollKey() {
  PressDueKeys();
  const PollPace::Time now{now_ns_};
  // The clock jumps only when no key waits; a buffered key is returned at once. With a hold until
  // 16 ms and a key timed for 10 ms, the poll returns that key at 10 ms.
  if (const PollPace::Time hold = pace_.HoldUntil(now); buffer_.empty() && hold > now) {
    // Polling and nothing else: the poll sleeps to the end of the frame or the next key.
    std::int64_t until = hold.count();
    if (!timed_.empty()) until = std::min(until, timed_.begin()->first);
    AdvanceTo(until);
    PressDueKeys();
  }
  pace_.Polled(PollPace::Time{now_ns_}, kNominalFrame);
  ++polls_;
  std::string key = buffer_.Pop();
  if (!key.empty()) return Took(std::move(key));
  ++polls_without_key_;
  CheckStall();
  return key;
}

std::string ScriptedMachine::WaitKey() {
  Present();
  pace_.Waited();
  PressDueKeys();
  if (buffer_.empty()) {
    // Typed keys go first and cost no time: with Enter typed and another key timed for 5 s, this
    // wait takes Enter now, and only a later wait with nothing typed jumps to 5 s.
    if (!typed_.empty()) {
      buffer_.Push(std::move(typed_.front()));
      typed_.pop_front();
    } else if (!timed_.empty()) {
      AdvanceTo(timed_.begin()->first);
      PressDueKeys();
    } else {
      throw ScriptExhausted{};
    }
  }
  return Took(buffer_.Pop());
}

std::string ScriptedMachine::Took(std::string key) {
  // Taking a key is the progress CheckStall looks for, so both the time and the poll count start
  // afresh here.
  last_key_ns_ = now_ns_;
  polls_without_key_ = 0;
  recent_keys_.emplace_back(now_ns_, key);
  if (recent_keys_.size() > 5) recent_keys_.pop_front();
  return key;
}

namespace {

// A key as a reader of a failure message knows it.
std::string KeyName(const std::string& key) {
  char text[16];
  if (key.size() == 2 && key[0] == '\0') {
    std::snprintf(text, sizeof text, "scan %d", static_cast<unsigned char>(key[1]));
    return text;
  }
  if (key == "\r") return "Enter";
  if (key == " ") return "Space";
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 32) {
    // Control characters show as the character 64 places up, so code 3 reads ^C.
    std::snprintf(text, sizeof text, "^%c", key[0] + 64);
    return text;
  }
  return '"' + key + '"';
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}
std::string Seconds(std::int64_t ns) { return Seconds(static_cast<double>(ns) * 1e-9); }

// At most the first ten of `items`, named by `name`, separated by commas.
template <typename Items, typename Name>
std::string ListOf(const Items& items, Name name) {
  std::string list = std::to_string(items.size()) + " [";
  int shown = 0;
  for (const auto& item : items) {
    if (shown > 0) list += ", ";
    // The count in front is the full one: twelve items print as 12, ten names and then the dots.
    if (++shown > 10) {
      list += "...";
      break;
    }
    list += name(item);
  }
  return list + "]";
}

}  // namespace

void ScriptedMachine::CheckStall() const {
  const std::int64_t idle_ns = now_ns_ - last_key_ns_;
  // Both limits are inclusive: with a limit of 100000 polls, that many empty polls in a row still
  // pass and the next one throws.
  if (static_cast<double>(idle_ns) * 1e-9 <= stall_seconds_ && polls_without_key_ <= stall_polls_) {
    return;
  }
  const auto at = [](const auto& timed) {
    return KeyName(timed.second) + " at " + Seconds(timed.first);
  };
  throw ScriptStalled(
      "the run cannot finish: no key taken for " + Seconds(idle_ns) + " of virtual time and " +
      std::to_string(polls_without_key_) + " polls (limits " + Seconds(stall_seconds_) + ", " +
      std::to_string(stall_polls_) + " polls); now at " + Seconds(now_ns_) + " after " +
      std::to_string(polls_) + " polls. Keys left: typed for a wait " + ListOf(typed_, KeyName) +
      ", timed " + ListOf(timed_, at) + ", in the buffer " + ListOf(buffer_.Peek(), KeyName) +
      ". Last keys taken: " + (recent_keys_.empty() ? "none" : ListOf(recent_keys_, at)) + ".");
}

void ScriptedMachine::ShutDown() {
  shut_down_ = true;
  // Tones that have not started yet never sound.
  std::erase_if(tones_, [this](const LoggedTone& t) { return t.start * 1e9 > now_ns_ + 0.5; });
  // With the queue and the run reset, a tone played after this starts at the current time, not
  // behind the tones just removed.
  waiting_starts_.clear();
  speaker_free_ns_ = now_ns_;
  run_start_ns_ = now_ns_;
  run_ticks_ = 0;
}

void ScriptedMachine::DoPlayTone(int frequency, double ticks) {
  // Tones play back to back; 32 may wait besides the one sounding, so a full queue makes
  // the caller wait until the oldest waiting tone starts.
  DropStartedTones();
  while (waiting_starts_.size() >= ToneQueue::kCapacity) {
    pace_.Waited();
    AdvanceTo(waiting_starts_.front());
    DropStartedTones();
  }
  // While tones follow each other without a gap, each one ends where the running sum of
  // their durations ends, so long runs do not drift.
  if (now_ns_ >= speaker_free_ns_) {
    run_start_ns_ = now_ns_;
    run_ticks_ = 0;
  }
  const std::int64_t start = std::max(now_ns_, speaker_free_ns_);
  run_ticks_ += ticks;
  speaker_free_ns_ =
      run_start_ns_ + static_cast<std::int64_t>(std::llround(run_ticks_ * kNanosPerTick));
  // A tone that starts at once takes no place in the queue.
  if (start > now_ns_) waiting_starts_.push_back(start);
  tones_.push_back({static_cast<double>(start) * 1e-9, frequency, ticks});
}

void ScriptedMachine::DropStartedTones() {
  // A start equal to now counts as started: DoPlayTone advances exactly to the front start and
  // would loop for ever if it stayed.
  while (!waiting_starts_.empty() && waiting_starts_.front() <= now_ns_) {
    waiting_starts_.pop_front();
  }
}

void ScriptedMachine::DoPause(int ticks) {
  Present();
  if (ticks <= 0) return;
  pace_.Waited();
  // A pause ends on a tick boundary, not a whole number of tick lengths later: two ticks asked for
  // halfway through tick 10 end at the start of tick 12, after one and a half.
  AdvanceTo(StartOfTick(TickAt(now_ns_) + ticks));
  // Catches a loop that pauses without ever polling, which the check in PollKey would not see.
  CheckStall();
}

void ScriptedMachine::ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) {
  now_ns_ += DrawingTime(kind, pixels).count();
}

void ScriptedMachine::SaveFrame(const std::string& path) const {
  std::vector<std::uint8_t> rgb(screen().pixels().size() * 3);
  ScreenToRgb(screen(), rgb.data());
  WritePng(path, screen().width(), screen().height(), rgb.data());
}

void WritePng(const std::string& path, int width, int height, const std::uint8_t* rgb) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) Fail("WritePng", "cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so it must be set before the writing
  // calls below. The null tests come first because png_jmpbuf reads through png. The cleanup
  // accepts null pointers, and the file closes itself when Fail throws.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    Fail("WritePng", "libpng failed writing " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb + static_cast<std::size_t>(y) * width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

RgbImage ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    Fail("ReadPng", "cannot read " + path + ": " + image.message);
  }
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it; libpng
  // then converts what the file holds to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    Fail("ReadPng", "cannot decode " + path + ": " + image.message);
  }
  return out;
}

}  // namespace slots
