/*
 * Turns a named PC key and its modifiers into the editor's key. The checks run in order of
 * precedence: function keys, Alt, Ctrl, back tab, Shift, and last the plain key. Each returns at
 * once, so moving one changes what a combination of modifiers does.
 */
#include "screen/pc_keys.h"

namespace dirweave {

namespace {

Key Of(KeyKind kind) { return Key::Of(kind); }

// Keys not listed, such as Ctrl+Del, do nothing.
Key CtrlKey(PcKey key) {
  switch (key) {
    case PcKey::kLeft:
      return Of(KeyKind::kWordLeft);
    case PcKey::kRight:
      return Of(KeyKind::kWordRight);
    case PcKey::kEnd:
      return Of(KeyKind::kDeleteToEnd);
    case PcKey::kHome:
    case PcKey::kPageUp:
    case PcKey::kPageDown:
      return Of(KeyKind::kRefused);
    case PcKey::kEnter:
      return Of(KeyKind::kCtrlEnter);
    case PcKey::kPause:
      return Of(KeyKind::kBreak);
    default:
      return Of(KeyKind::kOther);
  }
}

/// The key's own kind where it moves the cursor to a place of the line.
KeyKind PlainMoveKind(PcKey key) {
  switch (key) {
    case PcKey::kLeft:
      return KeyKind::kLeft;
    case PcKey::kRight:
      return KeyKind::kRight;
    case PcKey::kHome:
      return KeyKind::kHome;
    case PcKey::kEnd:
      return KeyKind::kEnd;
    default:
      return KeyKind::kOther;
  }
}

// What is not listed goes on to the cursor moves, and from there to kOther, as Pause alone does.
Key PlainKey(PcKey key) {
  switch (key) {
    case PcKey::kInsert:
      return Of(KeyKind::kInsert);
    case PcKey::kDelete:
      return Of(KeyKind::kDelete);
    case PcKey::kEnter:
      return Of(KeyKind::kEnter);
    case PcKey::kTab:
      return Of(KeyKind::kTab);
    case PcKey::kEscape:
      return Of(KeyKind::kEscape);
    case PcKey::kBackspace:
      return Of(KeyKind::kBackspace);
    case PcKey::kUp:
    case PcKey::kDown:
    case PcKey::kPageUp:
    case PcKey::kPageDown:
    case PcKey::kBackTab:
      return Of(KeyKind::kRefused);
    default:
      return Of(PlainMoveKind(key));
  }
}

}  // namespace

Key KeyForPcKey(PcKey key, PcModifiers modifiers) {
  // Comes before the Alt check so that Alt+F1 is refused; further down it would be kOther. Here a
  // lock counts as a modifier too.
  if (key == PcKey::kFunction) {
    const bool modified = modifiers.shift || modifiers.ctrl || modifiers.alt || modifiers.locks;
    return Of(modified ? KeyKind::kRefused : KeyKind::kSilent);
  }
  if (modifiers.alt) return Of(KeyKind::kOther);
  if (modifiers.ctrl) return CtrlKey(key);
  // With a lock reported, Shift+Tab is not taken as back tab and falls through to the Shift check,
  // which gives kOther.
  const bool shiftTab = key == PcKey::kTab && modifiers.shift && !modifiers.locks;
  if (key == PcKey::kBackTab || shiftTab) return Of(KeyKind::kRefused);
  if (modifiers.shift) return Of(KeyKind::kOther);
  return PlainKey(key);
}

}  // namespace dirweave
