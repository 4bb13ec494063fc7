#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "chars/utf8.h"
#include "host/charset.h"
#include "host/sequence_keys.h"
#include "screen/key.h"

namespace dirweave {

/// Turns the bytes a terminal sends into the keys of the PC keyboard. Fed bytes and the time
/// they arrived; does no input or output of its own, so the caller decides how to wait.
///
/// An ESC begins an escape sequence; when no further byte follows within kSequenceWait it was
/// the Esc key. A sequence the decoder does not know, or one that breaks off, is one kOther key:
/// none of its bytes is typed as text. Both 127 and 8 are Backspace; other control bytes are
/// the keys that give them (KeyForByte). With a UTF-8 terminal each character is the key
/// KeyForCharacter gives: the code page 437 character it stands for, or kRefused when there is
/// none; bytes that are no UTF-8 character are kOther. With a code page 437 terminal bytes
/// 128-255 type themselves; with any other terminal they are kOther.
class KeyDecoder {
 public:
  using Time = std::chrono::steady_clock::time_point;
  /// How long the rest of an escape sequence may take: long enough for a sequence that a slow
  /// line splits, too short for a person to notice on the Esc key.
  static constexpr std::chrono::milliseconds kSequenceWait{40};

  explicit KeyDecoder(Charset charset);

  /// Takes one byte that arrived at `now`. A sequence whose wait had passed by then is ended
  /// first.
  void Feed(std::uint8_t byte, Time now);
  /// Ends a pending sequence once its wait has passed at `now`.
  void Expire(Time now);
  /// When the pending sequence's wait ends; nothing when no sequence is pending.
  std::optional<Time> Deadline() const;
  /// The oldest key decoded and not yet taken.
  std::optional<Key> TakeKey();
  /// Drops every decoded key and any sequence begun.
  void Reset();

 private:
  enum class State { kGround, kEscape, kSequence, kLinuxFunction };

  void Ground(std::uint8_t byte);
  void Escape(std::uint8_t byte);
  void Sequence(std::uint8_t byte);
  void LinuxFunction(std::uint8_t byte);
  void NonAscii(std::uint8_t byte);
  void Utf8(std::uint8_t byte);
  void BreakOff(std::uint8_t byte);
  void Finish(Key key);
  void Emit(Key key) { keys_.push_back(key); }
  bool Pending() const;

  Charset charset_;
  State state_ = State::kGround;
  /// After ESC ESC: the sequence that follows is taken with Alt.
  bool alt_ = false;
  SequenceKind kind_ = SequenceKind::kCsi;
  std::string parameters_;
  Utf8Reader utf8_;
  Time lastByte_{};
  std::deque<Key> keys_;
};

}  // namespace dirweave
