// The keys redirected input gives, for the tests of its decoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/charset.h"
#include "host/redirected_key_decoder.h"
#include "screen/key.h"

namespace dirweave::test {

/// The keys that `bytes`, then the end of the input, give under `charset`.
inline std::vector<Key> RedirectedKeysOf(Charset charset, const std::string& bytes) {
  RedirectedKeyDecoder decoder(charset);
  std::vector<Key> keys;
  const auto drain = [&] {
    while (const std::optional<Key> key = decoder.NextKey()) keys.push_back(*key);
  };
  for (const char byte : bytes) {
    decoder.Feed(static_cast<std::uint8_t>(byte));
    drain();
  }
  decoder.End();
  drain();
  return keys;
}

}  // namespace dirweave::test
