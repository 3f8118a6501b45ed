// Systems with no speech service the program knows: the words are not said, and the one
// line on standard error says so when the player asks for speech.
#ifndef _WIN32

#include <cstdio>

#include "platform/speech.h"

namespace slots {

namespace {

class NoVoice : public Voice {
 public:
  explicit NoVoice(std::string program) : program_(std::move(program)) {}
  void Speak(int /*id*/, const std::string& /*words*/) override { Warn(); }
  void Stop() override {}
  void SetRate(int /*rate*/) override {}

 private:
  void Warn() {
    if (warned_) return;
    warned_ = true;
    std::fprintf(stderr, "%s: no speech: no speech service on this system\n", program_.c_str());
  }
  std::string program_;
  bool warned_ = false;
};

}  // namespace

std::unique_ptr<Voice> OpenSpeechService(const std::string& program,
                                         std::function<void(int id)> /*finished*/) {
  return std::make_unique<NoVoice>(program);
}

}  // namespace slots

#endif
