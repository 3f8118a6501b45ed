// The frames of the real-time machines: only the rows that changed are shown, every row
// after the output was opened or lost, and nothing new for pixels painted again.

#include "platform/real_time_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace slots {
namespace {

// A real-time machine whose output notes the rows it was asked to show.
class RowsMachine : public RealTimeMachine {
 public:
  std::vector<std::pair<int, int>> shown;  // first and last (not included) of each frame
  bool fail_next = false;

  using RealTimeMachine::Redraw;
  using RealTimeMachine::RedrawWhole;
  void ShutDown() override {}

 protected:
  void DoPlayTone(int, double) override {}
  void OpenOutput(ProfileId) override {}
  bool ShowRows(int first, int last, const Colours&) override {
    if (fail_next) {
      fail_next = false;
      return false;
    }
    shown.emplace_back(first, last);
    return true;
  }
  Clock::duration SleepUntil(Clock::time_point) override { return {}; }
};

TEST(RealTimeMachine, ShowsTheRowsThatChanged) {
  struct Case {
    std::string what;
    void (*change)(RowsMachine& m);
    std::vector<std::pair<int, int>> shown;  // after the frame of the opened screen
  };
  const Case cases[] = {
      {"nothing changed", [](RowsMachine&) {}, {}},
      {"one pixel", [](RowsMachine& m) { m.screen().PlotPoint(5, 100, 3); }, {{100, 101}}},
      {"two rows apart",
       [](RowsMachine& m) {
         m.screen().PlotPoint(0, 7, 1);
         m.screen().PlotPoint(319, 20, 1);
       },
       {{7, 21}}},
      {"the same pixels painted again", [](RowsMachine& m) { m.screen().PlotPoint(3, 3, 0); }, {}},
      {"a colour of the palette", [](RowsMachine& m) { m.screen().SelectPalette(0); }, {{0, 200}}},
      {"the output lost", [](RowsMachine& m) { m.RedrawWhole(); }, {{0, 200}}},
      {"only drawn again", [](RowsMachine& m) { m.Redraw(); }, {{200, 200}}},
      {"a frame that could not be shown",
       [](RowsMachine& m) {
         m.screen().PlotPoint(1, 40, 2);
         m.fail_next = true;
         m.Present();
       },
       {{40, 41}}},
  };
  for (const Case& c : cases) {
    RowsMachine m;
    m.OpenScreen(ProfileId::C);
    ASSERT_EQ(m.shown, (std::vector<std::pair<int, int>>{{0, 200}})) << c.what;
    m.shown.clear();
    c.change(m);
    m.Present();
    EXPECT_EQ(m.shown, c.shown) << c.what;
  }
}

}  // namespace
}  // namespace slots
