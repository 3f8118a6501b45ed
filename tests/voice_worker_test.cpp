// The voice's thread: what reaches it after a stop, what it is given once it gives up, and
// how long the voice's end waits for it (for a thread still sending, a thread that never
// ends, a thread stuck in a call). Each thread's body here is held at a gate of the test's
// own; every wait has a bound and fails saying what it waited for. What a body touches is
// shared with it: a thread the voice's end does not wait for runs on after the test.

#include "platform/voice_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace slots {
namespace {

using namespace std::chrono_literals;

constexpr auto kBound = 30s;  // for anything to happen on a busy machine

// A gate the thread's body waits at until the test opens it.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kBound, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// What the thread took, as "speak 1", "stop", "rate 40".
class Taken {
 public:
  void Add(const VoiceRequest& request) {
    std::lock_guard lock(mutex_);
    switch (request.kind) {
      case VoiceRequest::kSpeak:
        list_.push_back("speak " + std::to_string(request.id) + " " + request.words);
        break;
      case VoiceRequest::kStop:
        list_.push_back("stop");
        break;
      case VoiceRequest::kRate:
        list_.push_back("rate " + std::to_string(request.id));
        break;
    }
  }
  std::vector<std::string> list() {
    std::lock_guard lock(mutex_);
    return list_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> list_;
};

// Ends `worker` on a thread of its own; whether its end came within the bound. `then` runs
// after the wait either way (it lets the thread's body go), and the ending thread is joined.
bool EndsWithinBound(std::unique_ptr<VoiceWorker>& worker, Gate& then) {
  std::promise<void> ended;
  std::future<void> end = ended.get_future();
  std::thread ending([&] {
    worker.reset();
    ended.set_value();
  });
  const bool in_time = end.wait_for(kBound) == std::future_status::ready;
  then.Open();
  ending.join();
  return in_time;
}

TEST(VoiceWorker, AStopDropsWhatWaitsBeforeItButTheRate) {
  auto gate = std::make_shared<Gate>();
  auto taken = std::make_shared<Taken>();
  auto worker = std::make_unique<VoiceWorker>(
      [gate, taken](VoiceInbox& inbox) {
        if (!gate->Wait()) return;
        while (std::optional<VoiceRequest> request = inbox.Next()) {
          // A thread slow to send: the voice's end still waits for every request taken.
          std::this_thread::sleep_for(5ms);
          taken->Add(*request);
        }
      },
      kBound);
  worker->Speak(1, "CREDITS $99");
  worker->SetRate(40);
  worker->Speak(2, "ONE PLAYED");
  worker->Stop();
  worker->Speak(3, "WINNER");
  worker->SetRate(50);
  worker->Stop();
  worker->Speak(4, "WINNER PAID");
  gate->Open();
  worker.reset();
  EXPECT_EQ(taken->list(),
            (std::vector<std::string>{"rate 40", "rate 50", "stop", "speak 4 WINNER PAID"}));
}

TEST(VoiceWorker, AThreadThatGaveUpIsHandedNothingMore) {
  auto posted = std::make_shared<Gate>();
  auto gave_up = std::make_shared<std::promise<void>>();
  std::future<void> given_up = gave_up->get_future();
  auto taken = std::make_shared<Taken>();
  auto worker = std::make_unique<VoiceWorker>(
      [posted, gave_up, taken](VoiceInbox& inbox) {
        inbox.GiveUp();
        gave_up->set_value();
        if (!posted->Wait()) return;
        while (std::optional<VoiceRequest> request = inbox.Next()) taken->Add(*request);
      },
      kBound);
  worker->Speak(1, "dropped as the thread gives up");
  ASSERT_EQ(given_up.wait_for(kBound), std::future_status::ready) << "the thread never started";
  worker->Speak(2, "after");
  worker->Stop();
  posted->Open();
  worker.reset();
  EXPECT_EQ(taken->list(), std::vector<std::string>{});
}

TEST(VoiceWorker, TheEndWaitsForAThreadThatNeverEndsNoLongerThanItsBound) {
  auto gate = std::make_shared<Gate>();
  auto worker =
      std::make_unique<VoiceWorker>([gate](VoiceInbox& /*inbox*/) { gate->Wait(); }, 50ms);
  worker->Speak(1, "words");
  EXPECT_TRUE(EndsWithinBound(worker, *gate)) << "the voice's end waited past its bound";
}

TEST(VoiceWorker, TheEndDoesNotWaitForAThreadStuckInACall) {
  auto gate = std::make_shared<Gate>();
  auto calling = std::make_shared<std::promise<void>>();
  std::future<void> called = calling->get_future();
  // An end that would wait an hour for a thread that answers.
  auto worker = std::make_unique<VoiceWorker>(
      [gate, calling](VoiceInbox& inbox) {
        inbox.Calling([&] {
          calling->set_value();
          gate->Wait();
        });
      },
      std::chrono::hours(1));
  worker->Speak(1, "words");
  ASSERT_EQ(called.wait_for(kBound), std::future_status::ready) << "the thread never made its call";
  EXPECT_TRUE(EndsWithinBound(worker, *gate)) << "the voice's end waited for a stuck thread";
}

}  // namespace
}  // namespace slots
