#pragma once
// The machine of the tests: a virtual clock (pauses and drawing cost no real time), keys
// from a script through the same keyboard buffer and poll pace as the real machine, every
// tone logged with its virtual start time, PNG frames on request, a fixed random seed and
// random numbers that a test can force. A run that cannot finish is stopped with
// ScriptStalled instead of running forever.

#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/poll_pace.h"

namespace slots {

// Thrown when the game waits for a key and the script has none left: the scenario is over.
struct ScriptExhausted {};

// Thrown when a run cannot finish: the game went on too long (in virtual time) or polled
// too often without taking a key. The message says where it stood.
struct ScriptStalled : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct LoggedTone {
  double start = 0;  // virtual seconds
  int frequency = 0;
  double ticks = 0;
  double end() const { return start + ticks / kTicksPerSecond; }
};

class ScriptedMachine : public Machine {
 public:
  explicit ScriptedMachine(std::uint32_t seed = 12345);

  // --- the script ---------------------------------------------------------------------
  // Keys reach the game through the period keyboard buffer (KeyBuffer, 15 keys), as on the
  // real machine. A typed key is pressed when the game waits for a key with none waiting
  // ("\r" Enter, " " space, Key::Up ...), typed keys in script order; until then a poll
  // does not see it.
  void Type(const std::string& key);
  void TypeKeys(const std::vector<std::string>& keys);
  // A key pressed at virtual time `seconds` (at once if that has passed), whatever typed
  // keys are still to come: polls see it from then on, so it can reach the game between
  // spins. Dropped if 15 keys wait then.
  void TypeAt(double seconds, const std::string& key);
  // The next random numbers NextRandom returns, before the seeded source resumes.
  using Machine::ForceRandom;
  void ForceRandom(const std::vector<double>& values);

  // --- what happened ------------------------------------------------------------------
  double now() const { return static_cast<double>(now_ns_) * 1e-9; }  // virtual seconds
  std::int64_t ticks() const;
  const std::vector<LoggedTone>& tones() const { return tones_; }
  void ClearToneLog() { tones_.clear(); }
  bool shut_down() const { return shut_down_; }
  int presents() const { return presents_; }
  // The words said for a screen reader (platform/words.h), in order: the last kSpokenKept,
  // so that a long run keeps its memory.
  static constexpr std::size_t kSpokenKept = 256;
  std::vector<std::string> spoken() const { return {spoken_.begin(), spoken_.end()}; }
  std::int64_t polls() const { return polls_; }
  // A run stalls when it goes on this long in virtual time, or polls this often in a row,
  // without taking a key; no scenario that can finish comes near either.
  void set_stall_limit(double seconds, std::int64_t polls) {
    stall_seconds_ = seconds;
    stall_polls_ = polls;
  }
  // Writes the screen as it is now to a PNG file.
  void SaveFrame(const std::string& path) const;

  // --- Machine ------------------------------------------------------------------------
  std::string PollKey() override;
  std::string WaitKey() override;
  void ShutDown() override;
  void Present() override { ++presents_; }

  // Named keys without a character.
  struct Key {
    static inline const std::string Up{'\0', kScanUp};
    static inline const std::string Down{'\0', kScanDown};
    static inline const std::string Left{'\0', kScanLeft};
    static inline const std::string Right{'\0', kScanRight};
  };

 protected:
  void DoOpenScreen(ProfileId) override {}
  void DoPlayTone(int frequency, double ticks) override;
  void DoPause(int ticks) override;
  void ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) override;
  void Say(const std::string& words) override;

 private:
  // Presses the timed keys whose time has come, in order of time.
  void PressDueKeys();
  std::string Took(std::string key);
  void CheckStall() const;
  void AdvanceTo(std::int64_t ns) {
    if (ns > now_ns_) now_ns_ = ns;
  }

  std::int64_t now_ns_ = 0;
  std::deque<std::string> typed_;                   // pressed when the game waits
  std::multimap<std::int64_t, std::string> timed_;  // pressed at their time
  KeyBuffer buffer_;                                // pressed, not read yet
  PollPace pace_;
  std::int64_t polls_ = 0;
  std::int64_t polls_without_key_ = 0;
  std::int64_t last_key_ns_ = 0;
  std::deque<std::pair<std::int64_t, std::string>> recent_keys_;  // the last few taken
  double stall_seconds_ = 600;
  std::int64_t stall_polls_ = 100000;
  std::vector<LoggedTone> tones_;
  void DropStartedTones();

  std::int64_t speaker_free_ns_ = 0;         // when the last queued tone ends
  std::int64_t run_start_ns_ = 0;            // start of the gapless run of tones it ends
  double run_ticks_ = 0;                     // the run's durations so far
  std::deque<std::int64_t> waiting_starts_;  // starts of the tones not sounding yet
  bool shut_down_ = false;
  int presents_ = 0;
  std::deque<std::string> spoken_;
};

// Writes 8-bit RGB rows to a PNG file; throws ProgramError when it cannot.
void WritePng(const std::string& path, int width, int height, const std::uint8_t* rgb);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 8-bit RGB rows
};
// Reads a PNG file as 8-bit RGB; throws ProgramError when it cannot.
RgbImage ReadPng(const std::string& path);

}  // namespace slots
