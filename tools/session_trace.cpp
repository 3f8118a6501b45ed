// Plays one long scripted session of an edition on the scripted machine and prints what a
// player would see and hear, step by step: each key the game took with a hash of the
// screen when it asked for it, each tone (frequency, length) and each pause (its length and
// the screen's hash). Two builds that print the same trace for the same arguments play the
// same game; a restructuring is checked by comparing the traces before and after it.
//
//   session_trace EDITION SEED KEYS [PICTURE]
// EDITION a, b or c; SEED the time of day the game seeds its random source with; KEYS how
// many keys the player presses; PICTURE edition C's cabinet picture.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "casino/editions.h"
#include "edition_c/edition.h"
#include "platform/palette.h"
#include "platform/scripted/scripted_machine.h"

namespace {

using slots::ScriptedMachine;

// The keys a player presses, drawn with these weights: coins and spins most, the
// AUTOMODE switch, the menus' letters and arrows. The session ends with Q (an odd seed)
// or with C and E (an even one), and with the game waiting after the last key if neither
// ends it.
struct WeightedKey {
  std::string key;
  int weight;
};
const std::vector<WeightedKey> kKeys = {{"\r", 30},
                                        {" ", 30},
                                        {"a", 4},
                                        {"s", 4},
                                        {"c", 6},
                                        {"i", 3},
                                        {"p", 3},
                                        {"n", 2},
                                        {"m", 3},
                                        {"x", 2},
                                        {ScriptedMachine::Key::Up, 3},
                                        {ScriptedMachine::Key::Down, 3}};

std::string Shown(const std::string& key) {
  std::string shown;
  for (const char c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127) {
      shown += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\%02X", u);
      shown += code;
    }
  }
  return shown;
}

// FNV-1a over the screen's pixels and its palette.
std::uint64_t ScreenHash(const slots::Screen& screen) {
  std::uint64_t hash = 14695981039346656037ULL;
  const auto mix = [&hash](std::uint64_t byte) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  };
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) mix(screen.Pixel(x, y));
  }
  for (const std::uint32_t colour : slots::ScreenPalette(screen)) mix(colour);
  return hash;
}

class TraceMachine : public ScriptedMachine {
 public:
  TraceMachine(std::uint32_t seed, int keys) : rng_(seed), keys_left_(keys) {
    last_ = seed % 2 == 1 ? std::vector<std::string>{"q"} : std::vector<std::string>{"c", "e"};
    int total = 0;
    for (const WeightedKey& k : kKeys) total += k.weight;
    pick_ = std::uniform_int_distribution<int>(0, total - 1);
    set_stall_limit(1e6, 100000);  // automatic play may go long between keys
  }

  std::string WaitKey() override {
    if (keys_left_ > 0) {
      --keys_left_;
      const std::string key = Draw();
      std::printf("K %s %016llx\n", Shown(key).c_str(),
                  static_cast<unsigned long long>(ScreenHash(screen())));
      Type(key);
    } else if (!last_.empty()) {
      std::printf("K %s %016llx\n", Shown(last_.front()).c_str(),
                  static_cast<unsigned long long>(ScreenHash(screen())));
      Type(last_.front());
      last_.erase(last_.begin());
    }
    return ScriptedMachine::WaitKey();
  }
  std::string PollKey() override {
    // Now and then a key pressed while the game plays by itself.
    if (keys_left_ > 0 && std::uniform_int_distribution<int>(0, 40)(rng_) == 0) {
      --keys_left_;
      const std::string key = Draw();
      std::printf("k %s\n", Shown(key).c_str());
      TypeAt(now(), key);
    } else if (keys_left_ == 0 && !stopped_) {
      // The last key: AUTOMODE off, so that the game waits for the ending keys.
      stopped_ = true;
      std::printf("k s\n");
      TypeAt(now(), "s");
    }
    return ScriptedMachine::PollKey();
  }

 protected:
  void DoPlayTone(int frequency, double ticks) override {
    std::printf("T %d %.3f\n", frequency, ticks);
    ScriptedMachine::DoPlayTone(frequency, ticks);
  }
  void DoPause(int ticks) override {
    std::printf("P %d %016llx\n", ticks, static_cast<unsigned long long>(ScreenHash(screen())));
    ScriptedMachine::DoPause(ticks);
  }

 private:
  std::string Draw() {
    int at = pick_(rng_);
    for (const WeightedKey& k : kKeys) {
      if (at < k.weight) return k.key;
      at -= k.weight;
    }
    return kKeys.back().key;
  }
  std::mt19937 rng_;
  std::uniform_int_distribution<int> pick_;
  int keys_left_;
  std::vector<std::string> last_;
  bool stopped_ = false;
};

int Fail(const std::string& problem) {
  std::fprintf(stderr, "session_trace: %s\n", problem.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5 || std::string(argv[1]).size() != 1) {
    return Fail("usage: session_trace a|b|c SEED KEYS [PICTURE]");
  }
  const char letter = argv[1][0];
  if (letter < 'a' || letter > 'c') return Fail("the edition is a, b or c");
  const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const int keys = std::atoi(argv[3]);
  TraceMachine machine(seed, keys);
  machine.FixSecondsSinceMidnight(seed);
  const slots::Edition* const editions[] = {&slots::EditionA(), &slots::EditionB(),
                                            &slots::EditionC()};
  const slots::Edition& edition = *editions[letter - 'a'];
  slots::Game game(machine, edition);
  try {
    if (edition.use_picture && argc == 5) edition.use_picture(game, argv[4]);
    edition.start(game);
    std::printf("END ended %016llx\n",
                static_cast<unsigned long long>(ScreenHash(machine.screen())));
  } catch (const slots::ScriptExhausted&) {
    std::printf("END waiting %016llx\n",
                static_cast<unsigned long long>(ScreenHash(machine.screen())));
  } catch (const std::exception& error) {
    std::printf("END problem %s\n", error.what());
  }
  return 0;
}
