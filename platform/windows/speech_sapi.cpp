// The desktop's speech service on Windows: SAPI's voice (ISpVoice), the one every Windows
// has. Every call to it is made on a thread of its own, in a COM apartment of its own:
// a voice that is slow to start or to speak never holds the game.

#include <windows.h>
// clang-format off
#include <sapi.h>
// clang-format on

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/speech.h"
#include "platform/voice_worker.h"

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

// The voice's report of each utterance's end, shared with its thread, which may outlive
// it. Reported under the lock, so that once the voice has taken `finished` away no report
// reaches it.
struct Ends {
  std::mutex mutex;
  std::function<void(int)> finished;  // none once the voice is gone

  void Report(int id) {
    std::lock_guard lock(mutex);
    if (finished) finished(id);
  }
};

void Run(VoiceInbox& inbox, const std::string& program, Ends& ends) {
  const auto give_up = [&](const char* why) {
    std::fprintf(stderr, "%s: no speech: %s\n", program.c_str(), why);
    inbox.GiveUp();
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
    // The voice speaks asynchronously: its end is looked for every 20 ms while it speaks.
    std::optional<VoiceRequest> request =
        speaking ? inbox.NextWithin(std::chrono::milliseconds(20)) : inbox.Next();
    // Said (S_OK), or a voice that cannot tell (a failure): either way its turn is over.
    if (const HRESULT done = speaking ? voice->WaitUntilDone(0) : S_FALSE;
        done == S_OK || FAILED(done)) {
      const int id = *speaking;
      speaking.reset();
      ends.Report(id);
    }
    if (!request) {
      if (!speaking && inbox.Over()) break;
      continue;  // speaking on
    }
    switch (request->kind) {
      case VoiceRequest::kSpeak: {
        const std::wstring words = Wide(request->words);
        if (SUCCEEDED(voice->Speak(words.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr))) {
          speaking = request->id;
        } else {
          ends.Report(request->id);  // refused: the queue goes on to the next words
        }
        break;
      }
      case VoiceRequest::kStop:
        voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
        speaking.reset();
        break;
      case VoiceRequest::kRate:
        // SAPI's rates go from -10 to 10.
        voice->SetRate(request->id / 10);
        break;
    }
  }
  voice->Release();
  CoUninitialize();
}

// What was handed over is spoken by the thread after the window has gone, for as long as
// the program lives; the program waits for it no longer than VoiceWorker's end does.
class SapiVoice : public VoiceWorker {
 public:
  SapiVoice(const std::string& program, std::function<void(int)> finished)
      : SapiVoice(program, std::make_shared<Ends>()) {
    std::lock_guard lock(ends_->mutex);
    ends_->finished = std::move(finished);
  }
  ~SapiVoice() override {
    std::lock_guard lock(ends_->mutex);
    ends_->finished = nullptr;
  }

 private:
  SapiVoice(const std::string& program, const std::shared_ptr<Ends>& ends)
      : VoiceWorker([program, ends](VoiceInbox& inbox) { Run(inbox, program, *ends); }),
        ends_(ends) {}

  std::shared_ptr<Ends> ends_;
};

}  // namespace

std::unique_ptr<Voice> OpenSpeechService(const std::string& program,
                                         std::function<void(int id)> finished) {
  return std::make_unique<SapiVoice>(program, std::move(finished));
}

}  // namespace slots
