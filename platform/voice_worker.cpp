#include "platform/voice_worker.h"

#include <utility>

namespace slots {

std::optional<VoiceRequest> VoiceInbox::Next() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return quit_ || !requests_.empty(); });
  if (requests_.empty()) return std::nullopt;  // the voice has gone, all taken
  VoiceRequest request = std::move(requests_.front());
  requests_.pop_front();
  return request;
}

std::optional<VoiceRequest> VoiceInbox::NextWithin(std::chrono::milliseconds at_most) {
  std::unique_lock lock(mutex_);
  // Only a request cuts the wait short: a thread that looks in on its service this way
  // after the voice has gone still looks every `at_most`.
  if (!wake_.wait_for(lock, at_most, [&] { return !requests_.empty(); })) return std::nullopt;
  VoiceRequest request = std::move(requests_.front());
  requests_.pop_front();
  return request;
}

bool VoiceInbox::Over() {
  std::lock_guard lock(mutex_);
  return quit_ && requests_.empty();
}

void VoiceInbox::GiveUp() {
  std::lock_guard lock(mutex_);
  dead_ = true;
  requests_.clear();
}

std::int64_t VoiceInbox::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool VoiceInbox::Stuck() const {
  const std::int64_t began = call_began_;
  return began != 0 && Now() - began > std::chrono::nanoseconds(VoiceWorker::kStuckAfter).count();
}

void VoiceInbox::Leave() {
  std::lock_guard lock(mutex_);
  left_ = true;
  gone_.notify_all();
}

VoiceWorker::VoiceWorker(Body body, std::chrono::milliseconds end_wait)
    : body_(std::move(body)), end_wait_(end_wait) {}

VoiceWorker::~VoiceWorker() {
  std::unique_lock lock(inbox_->mutex_);
  if (!thread_.joinable()) return;
  inbox_->quit_ = true;
  inbox_->wake_.notify_all();
  // Being stuck is not reported; it is looked for every 10 ms.
  const auto deadline = std::chrono::steady_clock::now() + end_wait_;
  while (!inbox_->left_ && !inbox_->Stuck() && std::chrono::steady_clock::now() < deadline) {
    inbox_->gone_.wait_for(lock, std::chrono::milliseconds(10));
  }
  lock.unlock();
  thread_.detach();
}

void VoiceWorker::Speak(int id, const std::string& words) {
  Post({VoiceRequest::kSpeak, id, words});
}
void VoiceWorker::Stop() { Post({VoiceRequest::kStop, 0, {}}); }
void VoiceWorker::SetRate(int rate) { Post({VoiceRequest::kRate, rate, {}}); }

void VoiceWorker::Post(VoiceRequest request) {
  std::lock_guard lock(inbox_->mutex_);
  if (inbox_->dead_) return;
  // A stop makes whatever waits before it moot, but the rate.
  if (request.kind == VoiceRequest::kStop) {
    std::erase_if(inbox_->requests_,
                  [](const VoiceRequest& r) { return r.kind != VoiceRequest::kRate; });
  }
  inbox_->requests_.push_back(std::move(request));
  inbox_->wake_.notify_all();
  if (!thread_.joinable()) {
    thread_ = std::thread([inbox = inbox_, body = body_] {
      body(*inbox);
      inbox->Leave();
    });
  }
}

}  // namespace slots
