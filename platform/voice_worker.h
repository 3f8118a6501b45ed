// A voice whose every call to its speech service is made on a thread of its own. A service
// can block for seconds on any call (a server that hangs, a voice slow to start), so the
// voice's calls only post a request into a mailbox and return; the thread, started with the
// first request, takes the requests in turn and makes the calls. The mailbox is shared by
// the voice and the thread, which may outlive the voice: at the voice's end the thread is
// waited for a moment, and left to finish alone after that.
//
// A service's voice derives from VoiceWorker, handing it the thread's body: what talks to
// the service, given the thread's side of the mailbox (VoiceInbox).

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/speech.h"

namespace slots {

// What a voice asks of its thread.
struct VoiceRequest {
  enum Kind { kSpeak, kStop, kRate } kind;
  int id = 0;  // kSpeak: the utterance; kRate: the rate
  std::string words;
};

// The thread's side of the mailbox.
class VoiceInbox {
 public:
  // The next request, waited for. None once the voice has gone and every request it
  // handed over has been taken: the thread's work is done.
  std::optional<VoiceRequest> Next();
  // The next request, waited for `at_most`: none when that passed with nothing new.
  std::optional<VoiceRequest> NextWithin(std::chrono::milliseconds at_most);
  // The voice has gone and every request it handed over has been taken.
  bool Over();
  // The service cannot be reached: what waits is dropped, and whatever comes later.
  void GiveUp();
  // Makes `call` to the service, marked as in a call the while: a thread that has been in
  // one call longer than a service that answers takes is not waited for at the voice's end.
  template <typename Call>
  decltype(auto) Calling(Call&& call) {
    const Marked marked(*this);
    return call();
  }

 private:
  friend class VoiceWorker;
  struct Marked {
    explicit Marked(VoiceInbox& inbox) : inbox(inbox) { inbox.call_began_ = Now(); }
    ~Marked() { inbox.call_began_ = 0; }
    Marked(const Marked&) = delete;
    Marked& operator=(const Marked&) = delete;
    VoiceInbox& inbox;
  };
  static std::int64_t Now();  // steady clock, ns
  bool Stuck() const;
  void Leave();  // the thread is done with the service

  std::mutex mutex_;
  std::condition_variable wake_;  // a request, or the voice's end
  std::deque<VoiceRequest> requests_;
  bool quit_ = false;  // the voice has gone
  bool dead_ = false;  // given up: requests are dropped
  bool left_ = false;  // the thread's body has returned
  std::condition_variable gone_;
  std::atomic<std::int64_t> call_began_{0};  // when the call in progress began, 0 in none
};

class VoiceWorker : public Voice {
 public:
  using Body = std::function<void(VoiceInbox& inbox)>;
  // How long the voice's end waits for the thread to send what it was handed and close.
  static constexpr std::chrono::milliseconds kEndWait{300};
  // How long one call may take before the thread is taken for stuck in it.
  static constexpr std::chrono::milliseconds kStuckAfter{100};

  explicit VoiceWorker(Body body, std::chrono::milliseconds end_wait = kEndWait);
  // Tells the thread to end once it has taken every request, and waits for that until
  // `end_wait` has passed or the thread is stuck in a call; never longer.
  ~VoiceWorker() override;
  VoiceWorker(const VoiceWorker&) = delete;
  VoiceWorker& operator=(const VoiceWorker&) = delete;

  void Speak(int id, const std::string& words) final;
  // Drops every request waiting but the rate's.
  void Stop() final;
  void SetRate(int rate) final;

 private:
  void Post(VoiceRequest request);

  Body body_;
  std::chrono::milliseconds end_wait_;
  std::shared_ptr<VoiceInbox> inbox_ = std::make_shared<VoiceInbox>();
  std::thread thread_;
};

}  // namespace slots
