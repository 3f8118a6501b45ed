// What automatic play of slots-a costs the processor in a window, drawn by the renderer and
// by the processor (SLOTS_DRAWING), on a virtual X display that has no graphics card: the
// renderer is then OpenGL on Mesa's software rasteriser, as on a machine without a GPU. The
// window fills an Xvfb screen of 1024 x 768 and one of 1920 x 1080 (full screen). Each
// repetition plays the four cases in turn for the same time, so that all meet the same load;
// the counters are the program's CPU time (all its threads, from /proc) in per cent of one
// core, and the medians over the repetitions are what to quote (and their ratios).
//   build/bench/window_cost_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPlay = 10s;   // measured play per case
constexpr auto kSettle = 2s;  // from the first spin to the measuring

using slots::EnvironmentChange;

pid_t Start(const std::vector<std::string>& arguments, const std::vector<EnvironmentChange>& env) {
  return slots::StartProcess(arguments, env);
}
void Stop(pid_t pid) { slots::StopProcess(pid, 10s); }

// The CPU time of a process so far, all its threads, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The fields after the command's name in parentheses: state is the 3rd, utime the 14th.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::string field;
  for (char c : line.substr(close + 2)) {
    if (c == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (fields.size() < 13) return 0;
  return (std::stod(fields[11]) + std::stod(fields[12])) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A virtual X display of the given size, on a number the server picks.
class Display {
 public:
  Display(int w, int h) { name_ = slots::StartXvfb(w, h, 30s, server_); }
  ~Display() { Stop(server_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  const std::string& name() const { return name_; }

  // Runs xdotool with `arguments` on this display for at most 20 s; true when it succeeded.
  bool Xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = Start(argv, {{"DISPLAY", name_}});
    const auto deadline = Clock::now() + 20s;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        Stop(pid);
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t server_ = -1;
  std::string name_;
};

// slots-a in automatic play on `display`, drawn the given way: its CPU in per cent of a
// core over kPlay; negative when it did not keep running.
double AutomaticPlayCost(const Display& display, const char* drawing) {
  const pid_t game =
      Start({SLOTS_A_PROGRAM, "--fullscreen", "--mute"}, {{"DISPLAY", display.name()},
                                                          {"WAYLAND_DISPLAY", std::nullopt},
                                                          {"SDL_VIDEODRIVER", std::nullopt},
                                                          {"SDL_AUDIODRIVER", "dummy"},
                                                          {"SLOTS_DRAWING", drawing}});
  // Once the window is shown and the opening's pause is over: AUTOMODE on (twice: the loop
  // top drops one waiting key), then the first spin.
  const bool typed = display.Xdotool({"search", "--sync", "--onlyvisible", "--name", "Slots A"}) &&
                     display.Xdotool({"sleep", "4", "key", "a", "sleep", "0.3", "key", "a", "sleep",
                                      "0.3", "key", "space"});
  if (!typed) {
    Stop(game);
    return -1;
  }
  std::this_thread::sleep_for(kSettle);
  const double before = CpuSeconds(game);
  const auto start = Clock::now();
  std::this_thread::sleep_for(kPlay);
  const double cpu = CpuSeconds(game) - before;
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  int status = 0;
  const bool running = ::waitpid(game, &status, WNOHANG) == 0;
  Stop(game);
  return running ? 100 * cpu / wall : -1;
}

void BM_AutomaticPlayCost(benchmark::State& state) {
  const Display window(1024, 768);
  const Display full(1920, 1080);
  if (window.name().empty() || full.name().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  for (auto _ : state) {
    const double window_before = AutomaticPlayCost(window, "renderer");
    const double full_before = AutomaticPlayCost(full, "renderer");
    const double window_after = AutomaticPlayCost(window, "automatic");
    const double full_after = AutomaticPlayCost(full, "automatic");
    if (window_before < 0 || full_before < 0 || window_after < 0 || full_after < 0) {
      state.SkipWithError("slots-a did not start automatic play, or ended during it");
      return;
    }
    state.counters["renderer_1024x768_pct"] = window_before;
    state.counters["renderer_1920x1080_pct"] = full_before;
    state.counters["processor_1024x768_pct"] = window_after;
    state.counters["processor_1920x1080_pct"] = full_after;
  }
}
BENCHMARK(BM_AutomaticPlayCost)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
