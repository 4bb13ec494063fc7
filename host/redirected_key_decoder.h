#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/charset.h"
#include "screen/key.h"

namespace dirweave {

/// Turns the bytes of redirected standard input into keys, byte after byte. Under a UTF-8
/// locale a well-formed UTF-8 sequence is one character and gives the key that typing it on the
/// terminal gives (KeyForCharacter): the code page 437 character it stands for, or kRefused
/// when code page 437 has none. Every byte that belongs to no such sequence, and every byte
/// under any other locale, is the key that gives that byte (KeyForByte), so an answers file in
/// code page 437 reads as before. The bytes of a sequence are held until it is complete or
/// broken.
class RedirectedKeyDecoder {
 public:
  explicit RedirectedKeyDecoder(Charset charset);

  /// Takes the next byte of the input; its keys, if any, are then ready for NextKey, which is
  /// to be called until it gives nothing before the next byte is fed.
  void Feed(std::uint8_t byte);
  /// The input has ended: bytes of an unfinished sequence become keys of their own.
  void End();
  /// The next key that is ready, or nothing when the bytes fed so far need more to decide.
  std::optional<Key> NextKey();
  /// What a keyboard that reads the input byte by byte asks before each read: the next key that
  /// is ready, or nothing while more bytes are needed; once `inputEnded`, the keys of the last
  /// bytes (End) and then RunError 62, as no answer may be read past the end of the input.
  std::optional<Key> NextKeyBeforeRead(bool inputEnded);

 private:
  /// Passes the held bytes on, each as the key of its byte.
  void ReleaseHeld();
  void Ready(Key key);

  bool utf8_;
  std::array<std::uint8_t, 4> held_{};  ///< the bytes of an unfinished sequence
  std::size_t heldCount_ = 0;
  /// Keys ready in order: at most the four bytes of a broken sequence and the byte after it.
  std::array<Key, 8> ready_{};
  std::size_t readyBegin_ = 0;
  std::size_t readyEnd_ = 0;
};

}  // namespace dirweave
