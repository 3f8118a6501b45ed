// Speech through a private speech-dispatcher: a server of the test's own on a socket in a
// folder of its own, its output module writing nothing anywhere (the words are read back
// from its log, which lists every message a client sent, in order). The voice itself; the
// programs on a virtual X display, played with xdotool; and the faults a player must never
// notice: the client library missing, the server stopped. Skipped, saying why, where
// speech-dispatcher is not installed. Every wait has a bound and fails saying what it saw.

#include "platform/speech.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sdl/child_process.h"
#include "tests/sdl/wait_until.h"

namespace slots {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A folder of the test's own, removed at the end.
struct Folder {
  Folder() {
    std::string name = (fs::temp_directory_path() / "slots-speech-XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) path = name;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  fs::path path;
};

// speech-dispatcher on a socket of its own, speaking through a module that only runs
// `true`: every message the clients send is in its log.
class SpeechServer {
 public:
  SpeechServer() {
    if (!OnPath("speech-dispatcher")) {
      why_not = "speech-dispatcher is not installed (scripts/install-deps installs it)";
      return;
    }
    if (void* library = ::dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL)) {
      ::dlclose(library);
    } else {
      why_not = "libspeechd.so.2 is not installed (scripts/install-deps installs it)";
      return;
    }
    const fs::path& dir = folder_.path;
    fs::create_directories(dir / "conf" / "modules");
    fs::create_directories(dir / "log");
    std::ofstream(dir / "conf" / "speechd.conf")
        << "AddModule \"textlog\" \"sd_generic\" \"textlog.conf\"\n"
           "DefaultModule textlog\n"
           "AudioOutputMethod \"libao\"\n";
    std::ofstream(dir / "conf" / "modules" / "textlog.conf")
        << "GenericExecuteSynth \"true\"\n"
           "AddVoice \"en\" \"MALE1\" \"textlog\"\n";
    pid_ = StartProcess({"speech-dispatcher", "-s", "-t", "0", "-l", "5", "-c", "unix_socket", "-S",
                         socket().string(), "-C", (dir / "conf").string(), "-L",
                         (dir / "log").string(), "-P", (dir / "pid").string()},
                        {{"HOME", dir.string()},
                         {"XDG_CACHE_HOME", (dir / "cache").string()},
                         {"XDG_CONFIG_HOME", (dir / "config").string()},
                         {"XDG_RUNTIME_DIR", dir.string()}},
                        dir / "server.txt");
    if (!WaitUntil([&] { return fs::exists(socket()); }, 10s)) {
      why_not = "the private speech-dispatcher did not open its socket within 10 s: " +
                ReadFile(dir / "server.txt");
    }
  }
  ~SpeechServer() { End(); }
  SpeechServer(const SpeechServer&) = delete;
  SpeechServer& operator=(const SpeechServer&) = delete;

  fs::path socket() const { return folder_.path / "sock"; }
  std::string address() const { return "unix_socket:" + socket().string(); }
  const fs::path& folder() const { return folder_.path; }
  void Freeze() { ::kill(pid_, SIGSTOP); }
  // Ends the server (a frozen one too).
  void End() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    StopProcess(pid_, 3s);
    pid_ = -1;
  }

  // The messages the clients sent, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    std::stringstream log(ReadFile(folder_.path / "log" / "speech-dispatcher.log"));
    const std::string head = "Queueing message |";
    for (std::string line; std::getline(log, line);) {
      const std::size_t at = line.find(head);
      const std::size_t end = line.rfind("| with priority");
      if (at != std::string::npos && end != std::string::npos && end > at) {
        messages.push_back(line.substr(at + head.size(), end - at - head.size()));
      }
    }
    return messages;
  }
  // The whole log, for what a client set.
  std::string Log() const { return ReadFile(folder_.path / "log" / "speech-dispatcher.log"); }

  std::string why_not;  // not empty: the server cannot run here, and why

 private:
  Folder folder_;
  pid_t pid_ = -1;
};

std::string Listed(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& m : messages) text += "\n  " + m;
  return text.empty() ? " (none)" : text;
}

// --- the voice --------------------------------------------------------------------------

TEST(SpeechDispatcher, TheVoiceSaysEachUtteranceInTurnAndReportsItsEnd) {
  SpeechServer server;
  if (!server.why_not.empty()) {
    GTEST_SKIP() << server.why_not;
  }
  ::setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
  std::mutex mutex;
  std::condition_variable ended;
  std::vector<int> ends;
  {
    std::unique_ptr<Voice> voice = OpenSpeechService("speech-test", [&](int id) {
      std::lock_guard lock(mutex);
      ends.push_back(id);
      ended.notify_all();
    });
    const auto wait_end = [&](int id) {
      std::unique_lock lock(mutex);
      return ended.wait_for(lock, kBound,
                            [&] { return std::find(ends.begin(), ends.end(), id) != ends.end(); });
    };
    voice->SetRate(30);
    voice->Speak(1, "CREDITS $99. PLAYS 1. ONE PLAYED");
    ASSERT_TRUE(wait_end(1)) << "no end reported for the first words";
    voice->Speak(2, "WINNER PAID");
    ASSERT_TRUE(wait_end(2)) << "no end reported for the second words";
  }
  ::unsetenv("SPEECHD_ADDRESS");
  EXPECT_EQ(server.Messages(),
            (std::vector<std::string>{"CREDITS $99. PLAYS 1. ONE PLAYED", "WINNER PAID"}));
  EXPECT_NE(server.Log().find("SET SELF RATE 30"), std::string::npos);
}

TEST(SpeechDispatcher, AStoppedServerHoldsNoCallerAndOneThatEndsEndsNothing) {
  SpeechServer server;
  if (!server.why_not.empty()) {
    GTEST_SKIP() << server.why_not;
  }
  server.Freeze();
  ::setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
  const auto start = Clock::now();
  {
    std::unique_ptr<Voice> voice = OpenSpeechService("speech-test", [](int) {});
    for (int i = 1; i <= 50; ++i) {
      voice->Speak(i, "words no one hears");
      voice->Stop();
    }
  }
  const auto took = Clock::now() - start;
  ::unsetenv("SPEECHD_ADDRESS");
  // The calls only post; the voice's end waits a fraction of a second for its thread.
  EXPECT_LT(took, 1s) << "the voice held its caller " << std::chrono::duration<double>(took).count()
                      << " s";
}

// --- the programs -----------------------------------------------------------------------

// A program on a virtual X display of its own, its speech going to `server`.
class Played {
 public:
  Played(const std::string& program, const std::vector<std::string>& options,
         const std::vector<EnvironmentChange>& environment = {}) {
    display_ = StartXvfb(1024, 768, kBound, xvfb_);
    if (display_.empty()) return;
    std::vector<std::string> command{program};
    command.insert(command.end(), options.begin(), options.end());
    std::vector<EnvironmentChange> env{{"DISPLAY", display_},
                                       {"SDL_AUDIODRIVER", "dummy"},
                                       {"XDG_CONFIG_HOME", (folder_.path / "config").string()},
                                       {"ASAN_OPTIONS", "detect_leaks=0"}};
    env.insert(env.end(), environment.begin(), environment.end());
    pid_ = StartProcess(command, env, folder_.path / "errors.txt");
  }
  ~Played() {
    if (pid_ > 0) StopProcess(pid_, 5s);
    if (xvfb_ > 0) StopProcess(xvfb_, 5s);
  }
  Played(const Played&) = delete;
  Played& operator=(const Played&) = delete;

  bool started() const { return !display_.empty() && pid_ > 0; }
  // Waits for the game's window and gives it the keyboard.
  bool Focus() {
    return WaitUntil([&] {
      return Xdotool({"search", "--onlyvisible", "--name", "Slots", "windowfocus"});
    });
  }
  bool Type(const std::string& key) { return Xdotool({"key", key}); }
  // Waits for the program's end; its exit status, or -1 when it did not end within `bound`.
  int Ended(Clock::duration bound) {
    int status = 0;
    if (!WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, bound)) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string errors() const { return ReadFile(folder_.path / "errors.txt"); }

 private:
  bool Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = StartProcess(command, {{"DISPLAY", display_}});
    int status = 0;
    if (!WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10s)) {
      StopProcess(pid, 1s);
      return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  Folder folder_;
  std::string display_;
  pid_t xvfb_ = -1;
  pid_t pid_ = -1;
};

// One step of a session: a key, then the words that must follow it (in order, after the
// words of the steps before).
struct Step {
  std::string key;  // "" none: the words of the start
  std::vector<std::string> words;
  Clock::duration bound = kBound;  // for each of the words
};

// Plays `steps` on `program` with --speech against a private server; checks each step's
// words reach the server in order, and the program's end with status 0.
void PlaySession(const std::string& program, const std::vector<Step>& steps,
                 const std::vector<std::string>& options = {"--speech", "--no-settings"},
                 const std::string& last = "") {
  if (!OnPath("xdotool") || !OnPath("Xvfb")) {
    GTEST_SKIP() << "needs Xvfb and xdotool";
  }
  SpeechServer server;
  if (!server.why_not.empty()) {
    GTEST_SKIP() << server.why_not;
  }
  Played played(program, options, {{"SPEECHD_ADDRESS", server.address()}});
  ASSERT_TRUE(played.started()) << "no virtual display";
  ASSERT_TRUE(played.Focus()) << "no window";
  std::size_t next = 0;  // the first message not matched yet
  for (const Step& step : steps) {
    if (!step.key.empty()) {
      ASSERT_TRUE(played.Type(step.key)) << "xdotool key " << step.key;
    }
    for (const std::string& words : step.words) {
      const bool heard = WaitUntil(
          [&] {
            const std::vector<std::string> said = server.Messages();
            for (std::size_t i = next; i < said.size(); ++i) {
              if (said[i].find(words) != std::string::npos) {
                next = i + 1;
                return true;
              }
            }
            return false;
          },
          step.bound);
      ASSERT_TRUE(heard) << "after the key '" << step.key << "', never said: " << words
                         << "\nsaid:" << Listed(server.Messages())
                         << "\nstandard error: " << played.errors();
    }
  }
  EXPECT_EQ(played.Ended(kBound), 0) << played.errors();
  EXPECT_EQ(played.errors(), "");
  const std::vector<std::string> said = server.Messages();
  if (!last.empty()) {
    EXPECT_TRUE(!said.empty() && said.back() == last) << "said:" << Listed(said);
  }
  std::printf("the session as said:%s\n", Listed(said).c_str());
}

TEST(SpeechDispatcher, SlotsASaysAWholeSessionInOrder) {
  PlaySession(SLOTS_A_PROGRAM,
              {
                  {"",
                   {"YOU HAVE $100 CREDIT THE CASHIER HAS YOUR MARKER",
                    "CREDITS $100. PLAYS 0. PAYOFFS 0. MARKER $100. INSERT COINS"}},
                  {"Return", {"CREDITS $99. PLAYS 1. ONE PLAYED"}},
                  // Automatic play from the next spin: the third coin spins, and it goes on
                  // until a win is paid (a spin of three lines in three wins; a hundred
                  // seconds are thirty spins).
                  {"a", {"AUTOMODE"}},
                  {"Return", {"TWO PLAYED"}},
                  {"Return", {"THREE PLAYED", "WINNER", "WINNER PAID"}, 100s},
                  {"s", {"AUTOMODE off"}},
                  {"c",
                   {"CASINO SERVICE. Account, key A. Information, key I. Play, key P. End Play, "
                    "key E. Highlighted: Account, key A. Use arrows + Enter or first letter to "
                    "select"}},
                  {"Down", {"Information, key I"}},
                  {"Down", {"Play, key P"}},
                  {"Up", {"Information, key I"}},
                  {"a", {"CASHIER. Incr. Credit, key I"}},
                  {"i", {"YOU HAVE AN EXCELLENT CREDIT HISTORY", "CASINO SERVICE"}},
                  {"e", {"THANK YOU FOR PLAYING"}},
              });
}

TEST(SpeechDispatcher, SlotsCSaysItsCashierMenu) {
  PlaySession(
      SLOTS_C_PROGRAM,
      {
          {"", {"$100 MARKER OK", "CREDITS 100. PLAYS 0. PAID 0. MARKER 100. INSERT COINS"}},
          {"Return", {"CREDITS 99. PLAYS 1. 1 COIN"}},
          {"space", {"INSERT COINS"}},
          {"c",
           {"CASHIER. MARKER, key M. PLAY, key P. NEW, key N. QUIT, key Q. Highlighted: "
            "MARKER, key M"}},
          {"Down", {"PLAY, key P"}},
          {"Down", {"NEW, key N"}},
          {"q", {}},
      });
}

TEST(SpeechDispatcher, TheKeysSwitchSpeechRepeatAndReadTheScreen) {
  PlaySession(SLOTS_A_PROGRAM,
              {
                  // Off at the start; F2 says so and reads what the screen shows.
                  {"F2", {"speech on", "INSERT COINS"}},
                  {"Return", {"CREDITS $99. PLAYS 1. ONE PLAYED"}},
                  {"F3", {"CREDITS $99. PLAYS 1. ONE PLAYED"}},
                  {"F4", {"CREDITS $99. PLAYS 1. PAYOFFS 0. MARKER $100"}},
                  {"F2", {"speech off"}},
                  // Nothing said any more.
                  {"Return", {}},
                  {"q", {}},
              },
              {"--no-settings"}, "speech off");
}

// --- what the player must never notice ----------------------------------------------------

// Plays a coin and quits; gives the seconds from the start to the end, and the exit status
// and standard error.
struct Outcome {
  double seconds = 0;
  int status = -1;
  std::string errors;
};
Outcome CoinAndQuit(const std::vector<std::string>& options,
                    const std::vector<EnvironmentChange>& environment) {
  Outcome outcome;
  Played played(SLOTS_A_PROGRAM, options, environment);
  if (!played.started() || !played.Focus()) return outcome;
  const auto start = Clock::now();
  played.Type("Return");
  played.Type("q");
  outcome.status = played.Ended(kBound);
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  outcome.errors = played.errors();
  return outcome;
}

TEST(SpeechDispatcher, NothingIsSaidWithoutSpeech) {
  if (!OnPath("xdotool") || !OnPath("Xvfb")) {
    GTEST_SKIP() << "needs Xvfb and xdotool";
  }
  SpeechServer server;
  if (!server.why_not.empty()) {
    GTEST_SKIP() << server.why_not;
  }
  const Outcome plain = CoinAndQuit({"--no-settings"}, {{"SPEECHD_ADDRESS", server.address()}});
  EXPECT_EQ(plain.status, 0) << plain.errors;
  EXPECT_EQ(plain.errors, "");
  EXPECT_EQ(server.Log().find("CLIENT_NAME"), std::string::npos) << "a client connected";
}

TEST(SpeechDispatcher, TheGamePlaysAndQuitsAsWithoutSpeechWhateverTheServiceDoes) {
  if (!OnPath("xdotool") || !OnPath("Xvfb")) {
    GTEST_SKIP() << "needs Xvfb and xdotool";
  }
  SpeechServer server;
  if (!server.why_not.empty()) {
    GTEST_SKIP() << server.why_not;
  }
  const Outcome plain = CoinAndQuit({"--no-settings"}, {});
  ASSERT_EQ(plain.status, 0) << plain.errors;

  // The client library hidden: the program starts, plays and says so in one line.
  const Outcome hidden = CoinAndQuit({"--no-settings", "--speech"},
                                     {{"LD_PRELOAD", SLOTS_HIDE_SPEECHD},
                                      {"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"},
                                      {"SPEECHD_ADDRESS", server.address()}});
  EXPECT_EQ(hidden.status, 0) << hidden.errors;
  EXPECT_EQ(hidden.errors,
            "slots-a: no speech: libspeechd.so.2 is not installed (the speech-dispatcher "
            "package)\n");
  EXPECT_LT(hidden.seconds, plain.seconds + 1) << "without the library";

  // The server stopped (SIGSTOP): it takes the connection and never answers.
  server.Freeze();
  const Outcome stopped =
      CoinAndQuit({"--no-settings", "--speech"}, {{"SPEECHD_ADDRESS", server.address()}});
  EXPECT_EQ(stopped.status, 0) << stopped.errors;
  EXPECT_LT(stopped.seconds, plain.seconds + 1) << "with the server stopped";
  std::printf(
      "a coin and Q: %.2f s without speech, %.2f s without the library, %.2f s with "
      "the server stopped\n",
      plain.seconds, hidden.seconds, stopped.seconds);
}

}  // namespace
}  // namespace slots
