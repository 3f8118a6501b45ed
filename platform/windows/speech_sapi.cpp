// The desktop's speech service on Windows: SAPI's voice (ISpVoice), the one every Windows
// has. Every call to it is made on a thread of its own, in a COM apartment of its own:
// a voice that is slow to start or to speak never holds the game.

#include <windows.h>
// clang-format off
#include <sapi.h>
// clang-format on

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/speech.h"

namespace slots {

namespace {

// UTF-8 to the voice's UTF-16.
std::wstring Wide(const std::string& text) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  }
  return wide;
}

struct Command {
  enum Kind { kSpeak, kStop, kRate } kind;
  int id = 0;  // kSpeak: the utterance; kRate: the rate
  std::string words;
};

// Shared by the voice and its thread, which may outlive the voice.
struct Mailbox {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Command> commands;
  bool quit = false;
  bool dead = false;  // no voice: commands are dropped
  bool left = false;  // the thread is done with the voice
  std::condition_variable gone;
  // Held while an end is reported, so that once the voice has taken `finished` away no
  // report reaches it.
  std::mutex report;
  std::function<void(int)> finished;  // none once the voice is gone
};

void Run(std::shared_ptr<Mailbox> mailbox, std::string program) {
  const auto give_up = [&](const char* why) {
    std::fprintf(stderr, "%s: no speech: %s\n", program.c_str(), why);
    std::lock_guard lock(mailbox->mutex);
    mailbox->dead = true;
    mailbox->commands.clear();
    mailbox->left = true;
    mailbox->gone.notify_all();
  };
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
    give_up("COM could not start");
    return;
  }
  ISpVoice* voice = nullptr;
  if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                              reinterpret_cast<void**>(&voice)))) {
    CoUninitialize();
    give_up("the system has no SAPI voice");
    return;
  }
  std::optional<int> speaking;  // the utterance the voice is saying
  for (;;) {
    std::unique_lock lock(mailbox->mutex);
    // The voice speaks asynchronously: its end is looked for every 20 ms while it speaks.
    if (speaking) {
      mailbox->wake.wait_for(lock, std::chrono::milliseconds(20));
    } else {
      mailbox->wake.wait(lock, [&] { return mailbox->quit || !mailbox->commands.empty(); });
    }
    // Said (S_OK), or a voice that cannot tell (a failure): either way its turn is over.
    if (const HRESULT done = speaking ? voice->WaitUntilDone(0) : S_FALSE;
        done == S_OK || FAILED(done)) {
      const int id = *speaking;
      speaking.reset();
      lock.unlock();
      {
        std::lock_guard report(mailbox->report);
        if (mailbox->finished) mailbox->finished(id);
      }
      lock.lock();
    }
    if (mailbox->commands.empty()) {
      if (mailbox->quit && !speaking) break;
      continue;  // speaking on, or woken for nothing
    }
    Command command = std::move(mailbox->commands.front());
    mailbox->commands.pop_front();
    lock.unlock();
    switch (command.kind) {
      case Command::kSpeak: {
        const std::wstring words = Wide(command.words);
        if (SUCCEEDED(voice->Speak(words.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr))) {
          speaking = command.id;
        } else {
          // Refused: the queue goes on to the next words.
          std::lock_guard report(mailbox->report);
          if (mailbox->finished) mailbox->finished(command.id);
        }
        break;
      }
      case Command::kStop:
        voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
        speaking.reset();
        break;
      case Command::kRate:
        // SAPI's rates go from -10 to 10.
        voice->SetRate(command.id / 10);
        break;
    }
  }
  voice->Release();
  CoUninitialize();
  std::lock_guard lock(mailbox->mutex);
  mailbox->left = true;
  mailbox->gone.notify_all();
}

class SapiVoice : public Voice {
 public:
  SapiVoice(std::string program, std::function<void(int)> finished) : program_(std::move(program)) {
    std::lock_guard report(mailbox_->report);
    mailbox_->finished = std::move(finished);
  }
  ~SapiVoice() override {
    {
      std::lock_guard report(mailbox_->report);
      mailbox_->finished = nullptr;
    }
    std::unique_lock lock(mailbox_->mutex);
    if (!worker_.joinable()) return;
    mailbox_->quit = true;
    mailbox_->wake.notify_all();
    // What was handed over is spoken by the thread after the window has gone, for as long
    // as the program lives; the program does not wait for it.
    mailbox_->gone.wait_for(lock, std::chrono::milliseconds(300), [&] { return mailbox_->left; });
    lock.unlock();
    worker_.detach();
  }

  void Speak(int id, const std::string& words) override { Post({Command::kSpeak, id, words}); }
  void Stop() override { Post({Command::kStop, 0, {}}); }
  void SetRate(int rate) override { Post({Command::kRate, rate, {}}); }

 private:
  void Post(Command command) {
    std::lock_guard lock(mailbox_->mutex);
    if (mailbox_->dead) return;
    if (command.kind == Command::kStop) {
      std::erase_if(mailbox_->commands, [](const Command& c) { return c.kind != Command::kRate; });
    }
    mailbox_->commands.push_back(std::move(command));
    mailbox_->wake.notify_all();
    if (!worker_.joinable()) worker_ = std::thread(Run, mailbox_, program_);
  }

  std::string program_;
  std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
  std::thread worker_;
};

}  // namespace

std::unique_ptr<Voice> OpenSpeechService(const std::string& program,
                                         std::function<void(int id)> finished) {
  return std::make_unique<SapiVoice>(program, std::move(finished));
}

}  // namespace slots
