/*
 * Holds the table of key cases that the terminal tests play: steps to perform, the answer they
 * must leave, the bells they must ring and the terminals that cannot take part. Small builders
 * make the steps, and Refused and Silent make whole cases for keys that leave the answer alone.
 * EditingCases and BreakCases build their tables on the first call and hand out the same ones
 * afterwards. A caller asks LimitOf about a case before playing it, and skips the case when a
 * reason comes back.
 */
#include "tests/terminals/key_cases.h"

namespace dirweave::terminals {

namespace {

// The text is UTF-8, while a case's expected answer is in code page 437 bytes: typing \xc3\xa9
// must leave \x82.
Step T(const std::string& text) { return Step{Step::Kind::kType, text}; }
Step K(const std::string& key) { return Step{Step::Kind::kKey, key}; }
/// After Esc: the next byte must come later than the decoder's wait for a sequence.
Step Settle() { return Step{Step::Kind::kPause, "200"}; }

const char kKeptByPutty[] = "PuTTY keeps Ctrl with Home, End, PgUp and PgDn for itself";
const char kAltThroughOuterXterm[] =
    "Alt arrives as the outer xterm sends it (an 8-bit character): the multiplexer does not "
    "pass the program's meta-sends-escape request on";

// EditingCases copies this list when it builds its table, so its first call must come after this
// file's globals are initialised, for instance from within a running test.
const std::vector<TerminalLimit> kAltLimits = {{"tmux", kAltThroughOuterXterm},
                                               {"screen", kAltThroughOuterXterm}};

// Expects one bell for each key, so four keys make four bells. The keys stand between "a" and "b":
// the answer "ab" shows that none of them typed, deleted or moved anything, which the bell count
// alone would not tell.
KeyCase Refused(const std::string& name, std::vector<std::string> keys,
                std::vector<TerminalLimit> limits = {}) {
  KeyCase keyCase{name, {T("a")}, "ab", static_cast<int>(keys.size()), false, std::move(limits)};
  for (const std::string& key : keys) keyCase.steps.push_back(K(key));
  keyCase.steps.push_back(T("b"));
  return keyCase;
}

// Like Refused, but for a single key that must ring no bell; the answer "ab" again proves that the
// text and the cursor stayed as they were.
KeyCase Silent(const std::string& name, const std::string& key,
               std::vector<TerminalLimit> limits = {}) {
  return KeyCase{name, {T("a"), K(key), T("b")}, "ab", 0, false, std::move(limits)};
}

}  // namespace

const std::vector<KeyCase>& EditingCases() {
  // The table is never changed or rebuilt, so callers may keep pointers to its cases, as the run
  // plan does. Cases are grouped into runs in this order, after the ones a terminal cannot run are
  // left out, so adding or moving one shifts later cases to other answers of the form. Bells
  // default to 0, the answer is ended by a separate Enter, and no terminal is excluded, unless a
  // case says otherwise. Expected strings such as "a\x01" "b" are split because a hex escape would
  // swallow the b as another digit.
  static const std::vector<KeyCase> kCases = {
      // The editing keys.
      {"Left, then overwrite", {T("abcd"), K("Left"), K("Left"), T("X")}, "abXd"},
      {"Right at the end types a blank", {T("ab"), K("Right"), T("c")}, "ab c"},
      {"Home", {T("bcd"), K("Home"), T("a")}, "acd"},
      {"End", {T("abc"), K("Home"), K("End"), T("d")}, "abcd"},
      {"Ctrl+Left: to the word before",
       {T("alpha beta gamma"), K("ctrl+Left"), T("X")},
       "alpha beta Xamma"},
      {"Ctrl+Right: to the next word",
       {T("alpha beta"), K("Home"), K("ctrl+Right"), T("X")},
       "alpha Xeta"},
      {"Ctrl+End: deletes to the end",
       {T("abcdef"), K("Left"), K("Left"), K("Left"), K("ctrl+End"), T("X")},
       "abcX",
       0,
       false,
       {{"pterm", kKeptByPutty}}},
      {"Esc: clears the answer", {T("abc"), K("Escape"), Settle(), T("xy")}, "xy"},
      {"Backspace", {T("abc"), K("BackSpace"), T("d")}, "abd"},
      {"Backspace at the start deletes the first character",
       {T("abc"), K("Home"), K("BackSpace")},
       "bc"},
      {"Del", {T("abcd"), K("Home"), K("Delete")}, "bcd"},
      {"Ins: insert mode", {T("abd"), K("Left"), K("Insert"), T("c")}, "abcd"},
      {"a cursor move ends insert mode",
       {T("abcd"), K("Home"), K("Insert"), T("X"), K("Right"), T("Y")},
       "XaYcd"},
      {"Ctrl+Left and Ctrl+Right leave insert mode",
       {T("one two"), K("Insert"), K("ctrl+Left"), T("N")},
       "one Nwo"},
      {"Tab: blanks to the next stop of eight", {T("ab"), K("Tab"), T("c")}, "ab      c"},
      {"keypad Enter ends the answer",
       {T("kp"), K("KP_Enter")},
       "kp",
       0,
       true,
       {{"alacritty",
         "alacritty sends keypad Enter as a line feed even with the application keypad: it "
         "cannot be told apart from Ctrl+J"}}},
      {"Ctrl+J does nothing", {T("ab"), K("ctrl+j"), T("c")}, "abc"},
      // The Ctrl aliases.
      {"Ctrl+M is Enter", {T("cm"), K("ctrl+m")}, "cm", 0, true},
      {"Ctrl+] is Left", {T("abc"), K("ctrl+bracketright"), T("X")}, "abX"},
      {"Ctrl+\\ is Right", {T("ab"), K("Home"), K("ctrl+backslash"), T("X")}, "aX"},
      {"Ctrl+B is Ctrl+Left",
       {T("alpha beta"), K("ctrl+b"), T("X")},
       "alpha Xeta",
       0,
       false,
       {{"tmux", "Ctrl+B is tmux's prefix key"}}},
      {"Ctrl+F is Ctrl+Right", {T("alpha beta"), K("Home"), K("ctrl+f"), T("X")}, "alpha Xeta"},
      {"Ctrl+K is Home", {T("bc"), K("ctrl+k"), T("a")}, "ac"},
      {"Ctrl+N is End", {T("abc"), K("Home"), K("ctrl+n"), T("d")}, "abcd"},
      {"Ctrl+E is Ctrl+End", {T("abcdef"), K("Home"), K("Right"), K("ctrl+e"), T("X")}, "aX"},
      {"Ctrl+U is Esc", {T("abc"), K("ctrl+u"), T("z")}, "z"},
      {"Ctrl+H is Backspace", {T("abc"), K("ctrl+h"), T("d")}, "abd"},
      {"Ctrl+I is Tab", {T("a"), K("ctrl+i"), T("b")}, "a       b"},
      {"Ctrl+R is Ins", {T("ac"), K("Left"), K("ctrl+r"), T("b")}, "abc"},
      {"Ctrl+A types the character 1",
       {T("a"), K("ctrl+a"), T("b")},
       "a\x01"
       "b",
       0,
       false,
       {{"screen", "Ctrl+A is screen's command key"}}},
      {"Ctrl+D, Ctrl+O and Ctrl+Z type their characters",
       {T("a"), K("ctrl+d"), K("ctrl+o"), K("ctrl+z"), T("b")},
       "a\x04\x0f\x1a"
       "b"},
      // Keys that do nothing.
      Silent("F1 does nothing", "F1", {{"xfce4-terminal", "xfce4-terminal's F1 opens its help"}}),
      Silent("F12 does nothing", "F12"),
      Silent("Ctrl+T does nothing", "ctrl+t"),
      // Keys that only sound the bell.
      Refused("Up, Down, PgUp and PgDn sound the bell", {"Up", "Down", "Prior", "Next"}),
      Refused("Ctrl+Home sounds the bell", {"ctrl+Home"},
              {{"st", "st sends Ctrl+Home as Home: the two cannot be told apart"},
               {"pterm", kKeptByPutty}}),
      Refused("Ctrl+PgUp and Ctrl+PgDn sound the bell", {"ctrl+Prior", "ctrl+Next"},
              {{"pterm", kKeptByPutty},
               {"lxterminal", "lxterminal keeps Ctrl+PgUp and Ctrl+PgDn for its tabs"}}),
      Refused("Shift+Tab sounds the bell", {"shift+Tab"},
              {{"konsole", "konsole sends nothing for Shift+Tab"}}),
      Refused("Alt with a letter, a digit, minus and equals sounds the bell",
              {"alt+x", "alt+1", "alt+minus", "alt+equal"}, kAltLimits),
      Refused("Shift+F1 sounds the bell", {"shift+F1"},
              {{"urxvt", "urxvt sends Shift+F1 as F11"},
               {"pterm", "PuTTY sends Shift+F1 as F11"},
               {"mlterm", "mlterm's Shift+F1 splits its window"},
               {"konsole", "konsole sends nothing for Shift+F1"}}),
      Refused("Ctrl+F5 sounds the bell", {"ctrl+F5"}, {{"pterm", "PuTTY sends Ctrl+F5 as F5"}}),
      Refused("Alt+F3 sounds the bell", {"alt+F3"}, kAltLimits),
      Refused("Ctrl+G and Ctrl+L sound the bell", {"ctrl+g", "ctrl+l"}),
      Refused(
          "Ctrl+^ sounds the bell", {"ctrl+asciicircum"},
          {{"kitty", "kitty sends nothing for Ctrl+^"}, {"urxvt", "urxvt sends Ctrl+^ as Ctrl+F"}}),
      Refused("Ctrl+_ sounds the bell", {"ctrl+underscore"},
              {{"kitty", "kitty sends nothing for Ctrl+_"},
               {"lxterminal", "lxterminal keeps Ctrl+_ for itself"}}),
      Refused("Ctrl+2 sounds the bell", {"ctrl+2"}),
      // Typing.
      {"letters beyond ASCII type their code page 437 characters",
       {T("\xc3\xa9"), T("\xc3\xa7"), T("\xc2\xbd")},
       "\x82\x87\xab"},
      {"a character code page 437 lacks sounds the bell",
       {T("a"), T("\xe2\x82\xac"), T("b")},
       "ab",
       1},
      {"the 256th character, Tab and Right at 255 sound the bell",
       [] {
         std::vector<Step> steps{T("x")};
         // Each Tab fills up to the next multiple of eight: the first takes the answer from 1
         // character to 8, the 31st to 248, which is the x and 247 blanks.
         for (int i = 0; i < 31; ++i) steps.push_back(K("Tab"));
         // The seven letters bring the answer to its full 255 characters. The h, the Tab and the
         // Right after them each find no room and ring once, hence 3 bells and an answer that ends
         // in g.
         steps.insert(steps.end(), {T("abcdefg"), T("h"), K("Tab"), K("Right")});
         return steps;
       }(),
       "x" + std::string(247, ' ') + "abcdefg", 3},
  };
  return kCases;
}

// Kept apart from the editing cases because the break key ends the program: each case needs a run
// of its own, and no page is left to read an answer from. The empty answer is therefore only a
// placeholder.
const std::vector<KeyCase>& BreakCases() {
  static const std::vector<KeyCase> kCases = {
      {"Ctrl+C is the break key", {T("abc"), K("ctrl+c")}, "", 0, true},
      {"Ctrl+Break is the break key",
       {T("abc"), K("ctrl+Pause")},
       "",
       0,
       true,
       [] {
         // Built in a loop because twelve terminals share one reason. The names must match the
         // set-up names exactly, or the case would be played where the key never arrives.
         std::vector<TerminalLimit> limits;
         for (const char* terminal :
              {"xterm", "urxvt", "st", "alacritty", "xfce4-terminal", "mlterm", "pterm",
               "lxterminal", "konsole", "gnome-terminal", "tmux", "screen"}) {
           limits.push_back({terminal, "the terminal sends nothing for Ctrl+Break"});
         }
         // Listed separately because zutty does send something, but a byte that stands for another
         // key, which the table expects to ring the bell.
         limits.push_back({"zutty", "zutty sends Ctrl+Break as Ctrl+2 (a NUL byte)"});
         return limits;
       }()},
  };
  return kCases;
}

// Names are compared whole and with case, and the first match wins. A terminal that is not listed
// gives nothing and so counts as able to run the case; a misspelt name in a limit thus excludes no
// one. The reason is returned as a copy, independent of the case.
std::optional<std::string> LimitOf(const KeyCase& keyCase, const std::string& terminal) {
  for (const TerminalLimit& limit : keyCase.limits) {
    if (limit.terminal == terminal) return limit.reason;
  }
  return std::nullopt;
}

}  // namespace dirweave::terminals
