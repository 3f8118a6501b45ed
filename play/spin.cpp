/*
 * Plays one spin, from a blur animation to the presented win. The chosen symbols go into the
 * state's reel window, which both the reveal and the payline count read, so the stops must be
 * drawn before either runs. Drawing works through the screen's viewport: a cell is made the
 * viewport and then painted.
 */
#include "play/spin.h"

#include <string>

#include "platform/error.h"
#include "play/rules.h"
#include "play/win.h"

namespace slots {

namespace {

constexpr int kBlurPasses = 5;
constexpr double kClickTicks = 0.25;
constexpr int kStopClickFreq = 80;
constexpr double kReelStopPause = 0.2;
constexpr int kCellCentreX = 25;
constexpr int kCellCentreY = 15;

// Makes the cell of (row, reel) the viewport, filled and bordered.
void SetCell(Game& game, int row, int reel, int fill, int border) {
  const Tables& t = game.tables;
  game.screen.SetViewport(t.reel_left[reel], t.row_top[row], t.reel_right[reel], t.row_bottom[row],
                          fill, border);
}

// Five passes over three rows give 15 clicks, one after each finished row. BlurCell fills from the
// same point for every cell, so it needs the viewport SetCell has just set.
void Blur(Game& game) {
  const EditionValues& e = game.edition;
  const int click = static_cast<int>(game.tables.click_freq);
  for (int pass = 1; pass <= kBlurPasses; ++pass) {
    for (int row = 1; row <= 3; ++row) {
      for (int reel = 1; reel <= 3; ++reel) {
        SetCell(game, row, reel, e.spin.blur_fill, e.spin.blur_border);
        BlurCell(game, pass);
      }
      game.machine.PlayTone(click, kClickTicks);
    }
  }
}

// Draws one random number per reel, reel 1 first.
void ChooseStops(Game& game) {
  for (int reel = 1; reel <= 3; ++reel) {
    SetWindowColumn(game.state.reel_window, game.tables.reel_strips, reel, ChooseStop(game));
  }
}

// The reels stop from left to right; each shows its cells from the bottom row up.
void Reveal(Game& game) {
  const SpinRoutines& routines = game.record.spin;
  for (int reel = 1; reel <= 3; ++reel) {
    for (int row = 3; row >= 1; --row) {
      const int symbol = game.state.reel_window[row][reel];
      SetCell(game, row, reel, game.tables.symbol_colours[symbol], 0);
      routines.draw_symbol(game, symbol);
    }
    game.machine.PlayTone(kStopClickFreq, kClickTicks);
    game.machine.Pause(kReelStopPause);
  }
}

}  // namespace

GameStep SpinReels(Game& game) {
  const GameState& s = game.state;
  // The sum lets a spin through when last_coins is still 0 but one coin is in play (0 + 1); with
  // both at 0 no random number is drawn.
  if (s.last_coins + s.coins_played == 0) return GameStep::LoopTop;
  // The coins played are said before the spin, so before any win they lead to.
  game.machine.SpeakChanges();
  Blur(game);
  ChooseStops(game);
  Reveal(game);
  EvaluatePaylines(game);
  PresentWin(game);
  if (game.edition.spin.end_pause > 0) game.machine.Pause(game.edition.spin.end_pause);
  return GameStep::LoopTop;
}

int ChooseStop(Game& game) { return StopFromUniform(game.machine.NextRandom()); }

void ForceStops(Machine& machine, const std::vector<int>& stops) {
  // All stops are converted first, so one out of range fails before any number is forced on the
  // machine.
  std::vector<double> draws;
  for (const int stop : stops) draws.push_back(UniformForStop(stop));
  for (const double draw : draws) machine.ForceRandom(draw);
}

void BlurCell(Game& game, int pass) {
  const auto& passes = game.edition.spin.blur_passes;
  if (pass < 1 || pass > static_cast<int>(passes.size())) {
    Fail("BlurCell", "pass " + std::to_string(pass));
  }
  const BlurPass& p = passes[pass - 1];
  game.screen.FillAreaWithPattern(kCellCentreX, kCellCentreY, p.tile);
  if (p.repaint) game.screen.FillArea(kCellCentreX, kCellCentreY, *p.repaint);
}

void EvaluatePaylines(Game& game) {
  GameState& s = game.state;
  // The paylines counted follow coins_played, not last_coins: 2 coins pay the centre and top rows.
  s.win_coins = static_cast<Integer>(
      EvaluateWindow(s.reel_window, static_cast<int>(s.coins_played), game.tables.payoff_table));
}

void PlayBigWinMelody(Game& game) {
  const Tables& t = game.tables;
  // Notes are numbered from 1; a length of 0 plays nothing.
  for (int note = 1; note <= static_cast<int>(t.melody_length); ++note) {
    game.machine.PlayTone(static_cast<int>(t.melody_freqs[note]), t.melody_ticks[note]);
  }
}

}  // namespace slots
