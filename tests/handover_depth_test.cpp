// States hand over without growing the call stack: thousands of round trips between the
// play loop, the menus, the cashier's operations and the information pages run on a thread
// with a small stack, and every wait for a key happens at one of a few fixed depths.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <exception>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tests/scenario.h"

namespace slots::scenario {
namespace {

constexpr std::size_t kStackBytes = 256 * 1024;
constexpr int kCycles = 400;

// One cycle of keys from the coin entry back to the coin entry, through every hand-over
// of the play loop and the menus.
const std::vector<std::string> kCycle = {
    " ",  // one coin and a spin, back to the loop top
    "C",
    "p",  // service menu, Play
    "C",
    "a",
    "p",  // cashier menu, Play
    "C",
    "i",
    "p",  // Information, service menu, Play
    "C",
    "a",
    "i",
    "p",  // Incr. Credit, service menu, Play
    "C",
    "a",
    "s",
    "p",  // Settle, service menu, Play
    "C",
    "a",
    "n",  // New Account, loop top
    "C",
    "a",
    "m",   // Pay Marker, loop top
    "\r",  // a coin on no credits: the credit increase returns to the coin entry
    "C",
    "C",
    "a",
    "C",  // C restarting the service menu from both menus
    ScriptedMachine::Key::Down,
    ScriptedMachine::Key::Up,
    "x",  // keys that stay in the menu
    "P",  // Play
};

// The same for slots-c: its play loop, its cashier menu's loops and hand-overs.
const std::vector<std::string> kCycleC = {
    " ",  // one coin and a spin, back to the loop top
    "C",
    "p",  // PLAY
    "C",
    "m",  // MARKER: one step of paying the marker, loop top
    "C",
    "n",  // NEW: picture, opening, loop top
    "C",
    "C",  // C restarting the menu
    ScriptedMachine::Key::Down,
    ScriptedMachine::Key::Up,
    "x",   // keys that stay in the menu
    "P",   // PLAY
    "\r",  // a coin
    "C",
    "p",  // charged and not played
};

const std::vector<std::string>& CycleOf(EditionId id) {
  return id == EditionId::C ? kCycleC : kCycle;
}

struct DepthRun {
  int cycles_done = 0;
  int key_waits = 0;
  std::set<std::uintptr_t> first_cycle_frames;  // frame addresses at the key waits
  std::set<std::uintptr_t> all_frames;
  std::uintptr_t stack_top = 0;
  std::string error;
};

// Thrown out of the program when a key wait happens deeper than any of the first cycle,
// before a growing stack can overflow the thread's.
struct StackGrew {};

struct ThreadJob {
  EditionId edition;
  DepthRun* run;
};

void* RunCycles(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  DepthRun& run = *job->run;
#if defined(__GLIBC__)
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* base = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attr, &base, &size);
    run.stack_top = reinterpret_cast<std::uintptr_t>(base) + size;
    pthread_attr_destroy(&attr);
  }
#else
  // Where the thread's stack cannot be asked for, its first frame stands for its top.
  run.stack_top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
  try {
    Scenario s(job->edition);
    s.machine.keep_pauses = false;
    const std::vector<std::string>& cycle = CycleOf(job->edition);
    const std::size_t keys_per_cycle = cycle.size();
    for (int c = 0; c < kCycles; ++c) {
      for (const auto& key : cycle) s.machine.Answer(key);
    }
    s.machine.on_key_wait = [&] {
      const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
      run.cycles_done = static_cast<int>(run.key_waits / keys_per_cycle);
      ++run.key_waits;
      run.all_frames.insert(frame);
      if (run.cycles_done == 0) {
        run.first_cycle_frames.insert(frame);
      } else if (!run.first_cycle_frames.contains(frame)) {
        run.error = "in cycle " + std::to_string(run.cycles_done + 1) + " a key wait happened " +
                    std::to_string(static_cast<long long>(*run.first_cycle_frames.begin()) -
                                   static_cast<long long>(frame)) +
                    " bytes deeper than the deepest of the first cycle";
        throw StackGrew{};
      }
    };
    if (s.Run()) {
      run.error = "the program ended after " + std::to_string(run.key_waits) + " key waits";
    }
  } catch (const StackGrew&) {
    // run.error tells.
  } catch (const std::exception& e) {
    run.error = e.what();
  } catch (...) {
    run.error = "unknown exception";
  }
  return nullptr;
}

DepthRun RunOnSmallStack(EditionId edition) {
  DepthRun run;
  ThreadJob job{edition, &run};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackBytes);
  pthread_t thread;
  if (pthread_create(&thread, &attr, RunCycles, &job) != 0) {
    run.error = "cannot start the thread";
  } else {
    pthread_join(thread, nullptr);
  }
  pthread_attr_destroy(&attr);
  return run;
}

class HandOverDepth : public ::testing::TestWithParam<EditionId> {};

TEST_P(HandOverDepth, ThousandsOfRoundTripsKeepTheStackFlat) {
  const DepthRun run = RunOnSmallStack(GetParam());
  ASSERT_EQ(run.error, "");
  // The last key of the script is answered, then the program waits once more.
  EXPECT_EQ(run.key_waits, kCycles * static_cast<int>(CycleOf(GetParam()).size()) + 1);
  // Every wait for a key after the first cycle happened at a depth the first cycle had
  // already seen: no hand-over left a frame behind.
  EXPECT_EQ(run.all_frames, run.first_cycle_frames);
  const std::uintptr_t deepest = *run.all_frames.begin();
  std::cout << "key waits: " << run.key_waits << " over " << kCycles
            << " cycles; distinct depths: " << run.all_frames.size()
            << "; deepest key wait: " << (run.stack_top - deepest) << " bytes below the top of a "
            << kStackBytes / 1024 << " KiB stack\n";
}

INSTANTIATE_TEST_SUITE_P(Editions, HandOverDepth,
                         ::testing::Values(EditionId::A, EditionId::B, EditionId::C),
                         [](const auto& info) {
                           return std::string(1, "ABC"[static_cast<int>(info.param)]);
                         });

}  // namespace
}  // namespace slots::scenario
