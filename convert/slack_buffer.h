// Bytes with readable room after them, so that a text they hold may be copied in whole words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string_view>

#include "convert/byte_copy.h"

namespace dirweave {

/// A view of exactly the bytes of one text. When a SlackBuffer holds them, kSlack more bytes
/// after the text's end may be read (their values say nothing), so that a copy may move whole
/// words across the end; a text made from a plain view has none.
class SlackText {
 public:
  static constexpr std::size_t kSlack = 64;

  SlackText() = default;
  /// `text` alone, with nothing readable after it.
  SlackText(std::string_view text) : bytes_(text) {}
  SlackText(const char* text) : bytes_(text) {}

  std::string_view View() const { return bytes_; }
  operator std::string_view() const { return bytes_; }
  const char* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  /// True when kSlack bytes after the end may be read.
  bool HasSlack() const { return hasSlack_; }

  /// The bytes from `from` on, the empty text at the end when `from` is past it; the slack
  /// after them is this text's.
  SlackText From(std::size_t from) const {
    return {bytes_.substr(std::min(from, bytes_.size())), hasSlack_};
  }
  /// Writes the text at `out`, which must have room for kSlack bytes more than it, and returns
  /// its end; bytes after the end may be written. A text of at most kSlack bytes with slack
  /// after it goes in two moves of 32 bytes, whatever its length.
  char* CopyTo(char* out) const {
    static_assert(kSlack == 64);
    if (!hasSlack_ || bytes_.size() > kSlack) return PutPlain(out, bytes_);
    byte_copy_detail::Move<32>(out, bytes_.data());
    byte_copy_detail::Move<32>(out + 32, bytes_.data() + 32);
    return out + bytes_.size();
  }

  friend bool operator==(const SlackText& a, const SlackText& b) { return a.View() == b.View(); }
  friend bool operator==(const SlackText& text, std::string_view other) {
    return text.View() == other;
  }
  friend bool operator==(const SlackText& text, const char* other) {
    return text.View() == std::string_view(other);
  }
  friend std::ostream& operator<<(std::ostream& out, const SlackText& text) {
    return out << text.View();
  }

 private:
  friend class SlackBuffer;
  SlackText(std::string_view bytes, bool hasSlack) : bytes_(bytes), hasSlack_(hasSlack) {}

  std::string_view bytes_;
  bool hasSlack_ = false;
};

/// Storage of bytes that keeps SlackText::kSlack readable bytes after its capacity: the one
/// owner of the bytes a copy may read past the end of a text.
class SlackBuffer {
 public:
  /// Room for `capacity` bytes, none of them held yet.
  explicit SlackBuffer(std::size_t capacity = 0);

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  char operator[](std::size_t at) const { return bytes_[at]; }

  /// Holds no byte; the capacity stays.
  void clear() { size_ = 0; }
  /// Holds the first `size` bytes, which must lie within the capacity (a read fills them).
  void Resize(std::size_t size) { size_ = size; }
  /// Appends `count` bytes from `bytes`, growing the capacity when they do not fit.
  /// std::bad_alloc when there is no memory for that.
  void Append(const char* bytes, std::size_t count);

  /// Its bytes [at, at + size), which must lie within the capacity, with the slack after them.
  SlackText Text(std::size_t at, std::size_t size) const {
    return {std::string_view(bytes_.get() + at, size), true};
  }
  /// The bytes held.
  SlackText Text() const { return Text(0, size_); }

 private:
  std::unique_ptr<char[]> bytes_;  ///< capacity_ + kSlack bytes
  std::size_t capacity_;
  std::size_t size_ = 0;
};

}  // namespace dirweave
