#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal_traits.h"
#include "screen/display.h"

namespace dirweave {

// The control sequences the program sends to a terminal. Nothing else in the program writes
// escape codes.

inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";
inline constexpr std::string_view kEraseBelow = "\x1b[J";
inline constexpr std::string_view kBell = "\a";
/// The keyboard modes of a run: normal cursor keys (so that PuTTY's Ctrl+arrows, which flip
/// the cursor-key form, stay apart from the plain arrows), application keypad (st then sends
/// the usual codes for Del, Ins and Ctrl+End, and keypad Enter comes as ESC O M instead of a
/// line feed that reads as Ctrl+J) and meta sends escape (xterm and mlterm send Alt with a key
/// as ESC and the key instead of an accented character).
inline constexpr std::string_view kRunKeyModes = "\x1b[?1l\x1b=\x1b[?1036h";
/// The keyboard modes a terminal starts in, set again at every ending.
inline constexpr std::string_view kResetKeyModes = "\x1b[?1036l\x1b>\x1b[?1l";
/// All attributes off: the terminal's own colours. Only for a terminal given up in a hurry.
inline constexpr std::string_view kResetAttributes = "\x1b[0m";

/// The bytes that give the terminal its keyboard modes back (kResetKeyModes), for every way
/// the program ends.
std::string_view KeyModeResetBytes();

/// CUP: cursor to row and column (from 1), with the parameters that are 1 left out.
void AppendCursorPosition(std::string& out, int row, int column);
/// CUF, CUB, CUD, CUU by `count` cells (count 1 without a parameter).
void AppendCursorRight(std::string& out, int count);
void AppendCursorLeft(std::string& out, int count);
void AppendCursorDown(std::string& out, int count);
void AppendCursorUp(std::string& out, int count);
/// CHA: cursor to `column` of the same row.
void AppendCursorColumn(std::string& out, int column);
/// ECH: erases `count` cells from the cursor on; the cursor stays.
void AppendEraseCharacters(std::string& out, int count);

/// The ANSI colour index (0-7) for PC colour `colour` (0-15): the PC and ANSI orders of red and
/// blue differ.
int AnsiColourIndex(int colour);

/// SGR that changes the colours from `from` (unknown: nothing assumed) to `to`, both PC
/// attributes (bits 0-3 foreground, 4-6 background, 7 blink). Foregrounds 0-7 as 30-37, 8-15
/// as 90-97, backgrounds as 40-47, blink as 5 (25 to turn it off). Only the parts that change
/// are sent; from an unknown state every attribute is reset first. Appends nothing when `from`
/// equals `to`.
void AppendColourChange(std::string& out, std::optional<std::uint8_t> from, std::uint8_t to);

/// The sequence that shows the cursor as `shape` (kUnderline or kBlock).
std::string_view CursorShapeCode(CursorShapeCodes codes, CursorShape shape);
/// The sequence that gives the cursor back its default shape.
std::string_view DefaultCursorShapeCode(CursorShapeCodes codes);

}  // namespace dirweave
