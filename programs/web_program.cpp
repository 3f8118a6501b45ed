// One program of the page: slots-a, slots-b or slots-c, chosen when it is built by the
// edition's record (SLOTS_WEB_EDITION: EditionA, EditionB or EditionC). It starts on the
// player's first key or click, which also lets the page's sound start, and tells the page
// when the game has ended.

#include <emscripten.h>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "casino/editions.h"
#include "edition_c/edition.h"
#include "game/game.h"
#include "platform/error.h"
#include "platform/web/web_machine.h"
#include "play/spin.h"
#include "programs/run_game.h"

// Waits for the player's first key or click; gives 1 when the page's speaker runs, 0 when
// the page plays without sound.
EM_ASYNC_JS(int, slots_js_start, (), { return await Module.slots.start(); });
// The page's test settings: the time of day to seed with (-1: the real one) and the stops
// the first spin is forced to (0 past the last).
EM_JS(int, slots_js_fixed_seconds, (), { return Module.slots.fixedSeconds(); });
EM_JS(int, slots_js_forced_stop, (int i), { return Module.slots.forcedStop(i); });
EM_JS(void, slots_js_ended, (const char* problem),
      { Module.slots.ended(problem ? UTF8ToString(problem) : ""); });

namespace {

slots::WebMachine* machine_now = nullptr;
const slots::Game* game_now = nullptr;

// The edition this program plays; it links only that edition's library.
const slots::Edition& PageEdition() { return slots::SLOTS_WEB_EDITION(); }

// Runs the game to its end; gives the problem that ended it, "" when the player did.
std::string Play() {
  try {
    const slots::Edition& edition = PageEdition();
    const std::string picture = edition.find_picture ? edition.find_picture() : "";
    slots::WebMachine machine(slots_js_start() != 0);
    if (const int seconds = slots_js_fixed_seconds(); seconds >= 0) {
      machine.FixSecondsSinceMidnight(static_cast<std::uint32_t>(seconds));
    }
    std::vector<int> stops;
    for (int i = 0; const int stop = slots_js_forced_stop(i); ++i) stops.push_back(stop);
    slots::ForceStops(machine, stops);
    slots::Game game(machine, edition);
    if (edition.use_picture) edition.use_picture(game, picture);
    machine_now = &machine;
    game_now = &game;
    slots::RunGame(game);
    machine_now = nullptr;
    game_now = nullptr;
    return {};
  } catch (const slots::ProgramError& error) {
    machine_now = nullptr;
    game_now = nullptr;
    return error.what();
  } catch (const std::exception& error) {
    machine_now = nullptr;
    game_now = nullptr;
    return error.what();
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void slots_key(int kind, int value) {
  if (machine_now != nullptr) machine_now->KeyTyped(kind, value);
}

// A tap on the screen pixel (x, y): presses the key of the legend or menu entry there, into
// the same key buffer as the keyboard's. Gives 1 when a key was pressed (even one the full
// buffer dropped), 0 when nothing there presses one.
EMSCRIPTEN_KEEPALIVE int slots_tap(int x, int y) {
  if (machine_now == nullptr || game_now == nullptr) return 0;
  const std::string_view key = game_now->record.tap_key(*game_now, x, y);
  if (key.empty()) return 0;
  machine_now->KeyPressed(std::string(key));
  return 1;
}

}  // extern "C"

int main() {
  const std::string problem = Play();
  slots_js_ended(problem.empty() ? nullptr : problem.c_str());
  return 0;
}
