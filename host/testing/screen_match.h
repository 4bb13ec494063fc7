#pragma once

#include <gtest/gtest.h>

#include "host/charset.h"
#include "host/testing/terminal_emulator.h"
#include "screen/text_screen.h"

namespace dirweave::test {

/// Whether the emulated terminal shows every cell of `screen` that fits on it, in `charset`:
/// the glyph, the background, and for a glyph that is not blank also the foreground and blink.
/// Names the first cell that differs.
testing::AssertionResult ShowsScreen(const TerminalEmulator& terminal, const TextScreen& screen,
                                     Charset charset);

}  // namespace dirweave::test
