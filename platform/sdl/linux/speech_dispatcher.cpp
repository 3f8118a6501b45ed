// The desktop's speech service on Linux: speech-dispatcher, through its client library
// libspeechd.so.2 loaded at run time (the program runs where it is not installed). Every
// call to it is made on a thread of its own: connecting, saying and stopping can each
// block for seconds on a server that hangs, and the game never waits for them.

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

#include "platform/speech.h"
#include "platform/voice_worker.h"

namespace slots {

namespace {

// The part of libspeechd.h used here. The connection's public callbacks are the first
// members of its record, as the library's manual documents them.
using SpdEventCallback = void (*)(std::size_t msg_id, std::size_t client_id, int event);
struct SpdConnection {
  SpdEventCallback callback_begin;
  SpdEventCallback callback_end;
  SpdEventCallback callback_cancel;
  SpdEventCallback callback_pause;
  SpdEventCallback callback_resume;
  void* callback_im;
};
constexpr int kThreaded = 1;      // SPD_MODE_THREADED: events reach the callbacks
constexpr int kText = 3;          // SPD_TEXT: queued behind the client's earlier words
constexpr int kNotifyEnd = 2;     // SPD_END
constexpr int kNotifyCancel = 8;  // SPD_CANCEL

struct Library {
  SpdConnection* (*open2)(const char*, const char*, const char*, int, void*, int, char**);
  void (*close)(SpdConnection*);
  int (*say)(SpdConnection*, int, const char*);
  int (*cancel)(SpdConnection*);
  int (*set_voice_rate)(SpdConnection*, int);
  int (*set_notification_on)(SpdConnection*, int);
};

// Loads the library; false, with why, when it or one of its functions is missing.
bool Load(Library& library, std::string& why) {
  void* handle = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    why = "libspeechd.so.2 is not installed (the speech-dispatcher package)";
    return false;
  }
  const auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (function == nullptr) why = std::string("libspeechd.so.2 has no ") + name;
    return function != nullptr;
  };
  return find(library.open2, "spd_open2") && find(library.close, "spd_close") &&
         find(library.say, "spd_say") && find(library.cancel, "spd_cancel") &&
         find(library.set_voice_rate, "spd_set_voice_rate") &&
         find(library.set_notification_on, "spd_set_notification_on");
}

// The ends of utterances, as the library's own thread reports them. Its callbacks carry
// no pointer of the caller's, so this is one record for the program, never destroyed: the
// library's thread may still report while the program ends.
struct Ends {
  std::mutex mutex;
  std::function<void(int)> finished;  // none once the voice is gone
  std::map<std::size_t, int> ids;     // the service's message number: ours
  std::set<std::size_t> early;        // ended before spd_say returned its number
};
Ends& TheEnds() {
  static Ends* const ends = new Ends;
  return *ends;
}

// Reported under the lock, so that once the voice has taken `finished` away no report
// reaches it.
void OnEnd(std::size_t msg_id, std::size_t /*client_id*/, int /*event*/) {
  Ends& ends = TheEnds();
  std::lock_guard lock(ends.mutex);
  const auto it = ends.ids.find(msg_id);
  if (it == ends.ids.end()) {
    ends.early.insert(msg_id);
    return;
  }
  const int id = it->second;
  ends.ids.erase(it);
  if (ends.finished) ends.finished(id);
}

class DispatcherVoice : public VoiceWorker {
 public:
  DispatcherVoice(const std::string& program, std::function<void(int)> finished)
      : VoiceWorker([program](VoiceInbox& inbox) { Run(inbox, program); }) {
    std::lock_guard lock(TheEnds().mutex);
    TheEnds().finished = std::move(finished);
  }

  // The words handed over are sent (a fraction of a millisecond each) and the connection
  // closed while the voice ends; a thread stuck in a call to a server that does not answer
  // is not waited for.
  ~DispatcherVoice() override {
    std::lock_guard lock(TheEnds().mutex);
    TheEnds().finished = nullptr;
  }

 private:
  static void Warn(const std::string& program, const std::string& why) {
    std::fprintf(stderr, "%s: no speech: %s\n", program.c_str(), why.c_str());
  }

  static void Run(VoiceInbox& inbox, const std::string& program) {
    // A server that goes away under a write is an error of the call, not the end of the
    // program: SIGPIPE is blocked on this thread and the library's own, which it starts.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Library spd{};
    std::string why;
    SpdConnection* connection = nullptr;
    if (Load(spd, why)) {
      char* error = nullptr;
      connection = inbox.Calling([&] {
        return spd.open2(program.c_str(), "game", nullptr, kThreaded, nullptr, 1, &error);
      });
      if (connection == nullptr) {
        why = "speech-dispatcher does not answer";
        if (error != nullptr) why += std::string(" (") + error + ")";
      }
      std::free(error);
    }
    if (connection == nullptr) {
      Warn(program, why);
      inbox.GiveUp();
      return;
    }
    connection->callback_end = OnEnd;
    connection->callback_cancel = OnEnd;
    inbox.Calling([&] {
      spd.set_notification_on(connection, kNotifyEnd);
      spd.set_notification_on(connection, kNotifyCancel);
    });
    while (std::optional<VoiceRequest> request = inbox.Next()) {
      inbox.Calling([&] {
        switch (request->kind) {
          case VoiceRequest::kSpeak:
            Say(spd, connection, request->id, request->words);
            break;
          case VoiceRequest::kStop:
            spd.cancel(connection);
            break;
          case VoiceRequest::kRate:
            spd.set_voice_rate(connection, request->id);
            break;
        }
      });
    }
    inbox.Calling([&] { spd.close(connection); });
  }

  static void Say(const Library& spd, SpdConnection* connection, int id, const std::string& words) {
    const int msg = spd.say(connection, kText, words.c_str());
    Ends& ends = TheEnds();
    std::lock_guard lock(ends.mutex);
    const auto number = static_cast<std::size_t>(msg);
    if (msg >= 0 && ends.early.erase(number) == 0) {
      ends.ids[number] = id;
    } else if (ends.finished) {
      ends.finished(id);  // refused, or said already
    }
  }
};

}  // namespace

std::unique_ptr<Voice> OpenSpeechService(const std::string& program,
                                         std::function<void(int id)> finished) {
  return std::make_unique<DispatcherVoice>(program, std::move(finished));
}

}  // namespace slots
