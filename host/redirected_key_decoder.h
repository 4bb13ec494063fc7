#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/charset.h"
#include "screen/key.h"

namespace dirweave {

/// Turns the bytes of redirected standard input into keys, byte after byte.
///
/// A byte-order mark at the very start names the input's encoding, whatever the locale: after
/// FF FE (UTF-16 LE) or FE FF (UTF-16 BE) every two bytes are one UTF-16 unit, a surrogate pair
/// is one character, and each character gives the key that typing it gives (KeyForCharacter),
/// so the UTF-16 CR is Enter; a lone surrogate and an odd last byte are kRefused, as a
/// character that code page 437 lacks. After EF BB BF (the UTF-8 mark, which gives no key) the
/// rest is read as under a UTF-8 locale.
///
/// Without a mark: under a UTF-8 locale a well-formed UTF-8 sequence is one character and gives
/// the key KeyForCharacter gives: the code page 437 character it stands for, or kRefused when
/// code page 437 has none. Every byte that belongs to no such sequence, and every byte under any
/// other locale, is the key that gives that byte (KeyForByte), so an answers file in code page
/// 437 reads as before. The bytes of a sequence, and of a mark begun, are held until it is
/// complete or broken; no byte past the one that ends an answer is needed to decide its keys.
class RedirectedKeyDecoder {
 public:
  explicit RedirectedKeyDecoder(Charset charset);

  /// Takes the next byte of the input; its keys, if any, are then ready for NextKey, which is
  /// to be called until it gives nothing before the next byte is fed.
  void Feed(std::uint8_t byte);
  /// The input has ended: bytes of an unfinished sequence become keys of their own, an unfinished
  /// UTF-16 unit or surrogate pair kRefused.
  void End();
  /// The next key that is ready, or nothing when the bytes fed so far need more to decide.
  std::optional<Key> NextKey();
  /// What a keyboard that reads the input byte by byte asks before each read: the next key that
  /// is ready, or nothing while more bytes are needed; once `inputEnded`, the keys of the last
  /// bytes (End) and then RunError 62, as no answer may be read past the end of the input.
  std::optional<Key> NextKeyBeforeRead(bool inputEnded);

 private:
  /// How the bytes after the start are read: unknown while a mark may still be coming.
  enum class Encoding { kUnknown, kBytes, kUtf16Le, kUtf16Be };

  /// Holds the first bytes while they may be a mark, and settles the encoding.
  void FeedStart(std::uint8_t byte);
  /// The encoding is that of no mark: the held first bytes go the way of every other byte.
  void StartWithoutMark();
  /// UTF-8 characters when `utf8_`, else each byte its key.
  void FeedBytes(std::uint8_t byte);
  /// Pairs the bytes into UTF-16 units.
  void FeedUtf16(std::uint8_t byte);
  /// Joins surrogate pairs; every character its key.
  void FeedUnit(char16_t unit);
  /// Passes the held bytes on, each as the key of its byte.
  void ReleaseHeld();
  void Ready(Key key);

  bool utf8_;
  Encoding encoding_ = Encoding::kUnknown;
  std::array<std::uint8_t, 4> held_{};  ///< the bytes of an unfinished sequence or mark
  std::size_t heldCount_ = 0;
  std::optional<std::uint8_t> unitByte_;   ///< the first byte of an unfinished UTF-16 unit
  std::optional<char16_t> highSurrogate_;  ///< the first half of a surrogate pair
  /// Keys ready in order: at most the four bytes of a broken sequence and the byte after it.
  std::array<Key, 8> ready_{};
  std::size_t readyBegin_ = 0;
  std::size_t readyEnd_ = 0;
};

}  // namespace dirweave
