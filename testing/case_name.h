#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dirweave::test {

namespace case_name_detail {

/// The word for a byte that is no letter or digit ("point" for '.'), or "x" and its two hex
/// digits; blanks are no word, they only part the words around them.
inline std::string WordFor(unsigned char byte) {
  switch (byte) {
    case '.':
      return "point";
    case ',':
      return "comma";
    case '-':
      return "minus";
    case '+':
      return "plus";
    case '&':
      return "amp";
    case '<':
      return "lt";
    case '>':
      return "gt";
    case '"':
      return "quote";
    case '\'':
      return "apostrophe";
    case '!':
      return "bang";
    case '#':
      return "hash";
    case '%':
      return "percent";
    case '/':
      return "slash";
    case '\t':
      return "tab";
    case '\r':
      return "cr";
    case '\n':
      return "lf";
    default:
      break;
  }
  const char* const digits = "0123456789ABCDEF";
  return std::string{'x', digits[byte >> 4], digits[byte & 15]};
}

inline bool IsLetterOrDigit(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9');
}

}  // namespace case_name_detail

/// The name of parameterised case number `index` whose parameter reads as `text`, in the only
/// bytes GoogleTest takes (letters, digits, '_'): the number, then the words of the text joined
/// by '_', where letters and digits stand as they are, each other byte is a word of its own
/// ("point", "comma", "minus", "amp", "tab", "x80" ...) and blanks only part words. A run of
/// one byte counts once; a text of blanks alone is "blanks", an empty one "empty". So case 3
/// with "-2.5 MiB" is "3_minus_2_point_5_MiB"; the number keeps names of different cases apart.
inline std::string CaseName(std::size_t index, std::string_view text) {
  using namespace case_name_detail;
  std::string name = std::to_string(index);
  if (text.find_first_not_of(' ') == std::string_view::npos) {
    return name + (text.empty() ? "_empty" : "_blanks");
  }
  bool inWord = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char byte = text[at];
    if (IsLetterOrDigit(byte)) {
      if (!inWord) name += '_';
      name += byte;
      inWord = true;
    } else {
      inWord = false;
      if (byte == ' ' || (at > 0 && text[at - 1] == byte)) continue;
      name += '_' + WordFor(static_cast<unsigned char>(byte));
    }
  }
  return name;
}

/// A name generator for INSTANTIATE_TEST_SUITE_P: every case is named by CaseName from its
/// index and the text `describe` gives for its parameter.
template <typename Describe>
auto NamedBy(Describe describe) {
  return [describe](const auto& tested) {
    return CaseName(tested.index, std::string(describe(tested.param)));
  };
}

}  // namespace dirweave::test
