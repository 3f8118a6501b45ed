#pragma once
// Speech for a player who cannot see the screen, on a machine that speaks for itself (the
// window; the page leaves speaking to the player's screen reader). What the game says is
// queued and said in order, one utterance after another; the player's keys take over:
// - The game's words are never cut by the game's next words: they wait their turn.
// - Words that update a place on the screen (the money panel's figures counted on, a coin
//   message replaced) and have not been started yet give way to a newer update of the same
//   place: automatic play, which says its figures on every spin, never falls behind.
// - Any key the player presses cuts what is being said and what waits.
// - The repeat key says the last words again; pressed again, the ones before.
// - The read-screen key says everything the screen shows now.
// - The switch turns speech off and on, and says so ("speech off", "speech on").
//
// The queue holds the policy; a Voice says the words. A Voice's calls return at once (the
// real one hands them to a thread of its own) and it reports each utterance's end through
// Finished, from any thread: every entry point of the queue takes its lock.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

// What says the words: a speech service, or a stand-in that records what it is asked.
class Voice {
 public:
  virtual ~Voice() = default;
  // Says `words`, utterance `id`, after anything it is still saying; when it is said (or
  // the service dropped it), the voice calls SpeechQueue::Finished(id).
  virtual void Speak(int id, const std::string& words) = 0;
  // Stops what is being said at once.
  virtual void Stop() = 0;
  // The speaking rate from now on, -100 (slowest) .. 100 (fastest), 0 the service's normal
  // rate.
  virtual void SetRate(int rate) = 0;
};

class SpeechQueue {
 public:
  // One piece of what the game says. `place` is not 0 when the words update what stands
  // at one place on the screen (the same place, the same number).
  struct Part {
    std::string text;
    std::uint64_t place = 0;
    bool operator==(const Part&) const = default;
  };

  // How many utterances the repeat key can go back.
  static constexpr std::size_t kHistory = 30;

  // `voice` must outlive the queue's use of it (the machine owns both).
  SpeechQueue(Voice& voice, bool on);

  // The game's words, queued behind what is being said.
  void Say(const std::vector<Part>& parts);
  void Say(const std::string& words) { Say(std::vector<Part>{{words, 0}}); }
  // The player pressed a key (any but the speech keys): what is said and waits is cut.
  void KeyPressed();
  // The repeat key: the last words again; pressed again, the ones before.
  void Repeat();
  // The read-screen key: `screen` (everything the screen shows) said now.
  void ReadScreen(const std::string& screen);
  // The switch: speech off ("speech off" said first) or on ("speech on").
  void Switch();
  // The rate the voice is to speak at (told it with the next words).
  void SetRate(int rate);
  // The program ends: what waits is handed to the voice at once, to be said after what it
  // says (the farewell is not lost with the window).
  void HandOver();
  // The voice said utterance `id`, or gave it up.
  void Finished(int id);

  bool on() const;
  // The words waiting their turn (not the ones being said), for the tests.
  std::vector<std::string> Waiting() const;

 private:
  struct Utterance {
    std::vector<Part> parts;
    bool operator==(const Utterance&) const = default;
  };
  static std::string Text(const Utterance& utterance);
  // Stops the voice if it speaks and drops what waits.
  void CutLocked();
  // Starts `words` now, cutting what is said.
  void SpeakNowLocked(const std::string& words);
  void StartNextLocked();
  void SpeakLocked(const std::string& words);

  mutable std::mutex mutex_;
  Voice& voice_;
  bool on_;
  int next_id_ = 1;
  std::optional<int> speaking_;  // the utterance the voice is saying
  std::deque<Utterance> waiting_;
  std::deque<std::string> history_;  // the game's words, newest last
  std::size_t repeat_back_ = 0;      // how far back the last repeat went, 0 none
  std::optional<int> rate_;
  bool rate_told_ = false;
};

// The window's speech options, as the command line and the settings give them.
struct SpeechOptions {
  bool on = false;
  std::optional<int> rate;  // -100..100; none: the service's own
};

// A rate as the player writes it: a whole number from -100 to 100 ("-40", "25", "+25").
std::optional<int> SpeechRateOf(std::string_view text);

// The platform's speech service (speech-dispatcher on Linux, SAPI on Windows), reached on
// a thread of its own from the first words on, so that a missing, slow or hung service
// never holds the caller. `finished` is called, from another thread, as each utterance
// ends. A service that cannot be reached says nothing, and the program's one line on
// standard error (beginning with `program`) says why. Destroying the voice never waits
// long for a service that does not answer.
std::unique_ptr<Voice> OpenSpeechService(const std::string& program,
                                         std::function<void(int id)> finished);

// The speech of a program: the queue and the platform's voice (OpenSpeechService), which
// is reached only once there are words to say.
class Speech {
 public:
  Speech(const std::string& program, const SpeechOptions& options)
      : voice_(OpenSpeechService(program, [this](int id) { queue_->Finished(id); })),
        queue_(std::make_unique<SpeechQueue>(*voice_, options.on)) {
    if (options.rate) queue_->SetRate(*options.rate);
  }
  // What waits is handed to the voice; the voice goes before the queue it reports to.
  ~Speech() {
    queue_->HandOver();
    voice_.reset();
  }
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;
  SpeechQueue& queue() { return *queue_; }

 private:
  std::unique_ptr<Voice> voice_;
  std::unique_ptr<SpeechQueue> queue_;
};

}  // namespace slots
