#pragma once

#include <optional>
#include <vector>

#include "screen/display.h"
#include "screen/text_screen.h"

namespace dirweave::test {

/// One Show call: where the model cursor stood, in which shape, and how many bells had sounded
/// before it.
struct ShowCall {
  int row = 0;
  int column = 0;  ///< 1-81, as the model holds it
  CursorShape shape = CursorShape::kHidden;
  int bellsBefore = 0;

  friend bool operator==(const ShowCall&, const ShowCall&) = default;
};

/// A display that shows nothing and records what it is asked to do: every Show call, the
/// number of bells, and the GiveBack calls with the screen as it was given back.
class RecordingDisplay : public Display {
 public:
  void Show(const TextScreen& screen, CursorShape shape) override {
    shows_.push_back(ShowCall{.row = screen.CursorRow(),
                              .column = screen.CursorColumn(),
                              .shape = shape,
                              .bellsBefore = bells_});
  }
  void Bell() override { ++bells_; }
  void GiveBack(const TextScreen& screen) override {
    ++giveBacks_;
    givenBack_ = screen;
  }

  const std::vector<ShowCall>& Shows() const { return shows_; }
  int Bells() const { return bells_; }
  int GiveBacks() const { return giveBacks_; }
  /// The screen passed to the last GiveBack, if there was one.
  const std::optional<TextScreen>& GivenBack() const { return givenBack_; }

 private:
  std::vector<ShowCall> shows_;
  int bells_ = 0;
  int giveBacks_ = 0;
  std::optional<TextScreen> givenBack_;
};

}  // namespace dirweave::test
