#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/frame_renderer.h"
#include "host/terminal_traits.h"
#include "posix/descriptor_stops.h"
#include "posix/display_output.h"
#include "screen/display.h"
#include "screen/text_screen.h"

namespace dirweave {

/// What leaves a terminal usable when the program is gone without its last frame: colours
/// reset, the cursor shown in the terminal's own shape. Prepared in advance for the emergency
/// restore (at exit and from a fatal signal's handler); every mode that the program sets on the
/// terminal at start adds the bytes that undo it here.
std::string ResetBytes(const TerminalTraits& traits);

/// The screen model drawn on a terminal. Each Show and the GiveBack send their bytes in one
/// write. Before each, `takeRefresh` is asked whether the terminal needs the whole picture
/// again (it was resized, or the program came back to the foreground); then the size is asked
/// anew and everything is repainted. The screen is never cleared at the end and the alternate
/// screen is never used: the last picture stays. Nothing is written while another process group
/// holds the terminal (the program is in the background). A terminal that stops reading keeps
/// a write waiting only until `stops` has a stop pending (see DisplayOutput); once bytes were
/// dropped every later frame draws the whole picture, and when the last one is cut the bytes
/// that give the terminal back (ResetBytes) follow as soon as it takes them, within
/// kRestoreWait of the stop.
class TerminalDisplay : public Display {
 public:
  TerminalDisplay(int fd, const TerminalTraits& traits, std::function<bool()> takeRefresh,
                  const DescriptorStops& stops);
  /// When GiveBack never came, shows the cursor again and resets the colours.
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Show(const TextScreen& screen, CursorShape shape) override;
  /// BEL.
  void Bell() override;
  /// The final picture, the cursor at the model's cursor in the terminal's own shape and the
  /// model's current colour; only the first call draws.
  void GiveBack(const TextScreen& screen) override;

  /// Hides the cursor at once when it is shown (the wait for a key is over and what follows
  /// may take a while); the next Show shows it again.
  void HideCursor();

  /// Repaints the last picture in full at the terminal's current size.
  void Repaint();

 private:
  void ResizeIfAsked();
  /// Writes `bytes`; true when all of them went out.
  bool Send(const std::string& bytes);
  /// Writes the last bytes of a run; when they are cut, the bytes that give the terminal back.
  void SendGivingBack(const std::string& bytes);

  DisplayOutput output_;
  TerminalTraits traits_;
  std::function<bool()> takeRefresh_;
  FrameRenderer renderer_;
  std::optional<TextScreen> shown_;
  CursorShape shownShape_ = CursorShape::kHidden;
  bool givenBack_ = false;
};

}  // namespace dirweave
