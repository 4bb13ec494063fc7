#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "convert/byte_scan.h"
#include "convert/file_system.h"

namespace dirweave {

/// The output buffer of the page: collects the bytes of the page's writes and hands them to the
/// file in blocks of kCapacity bytes, strictly front to back.
class PageBuffer {
 public:
  static constexpr std::size_t kCapacity = 64 * 1024;

  /// Takes over the open page file.
  explicit PageBuffer(std::unique_ptr<WritableFile> file);
  /// Drops what is still buffered and closes the file, passing over a failing close; Close
  /// is the way to keep the buffered bytes.
  ~PageBuffer();
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  /// Adds `text` unchanged. RunError as the file raises it when a full block is written out;
  /// the bytes of that block that the file did not take are dropped.
  void Append(std::string_view text) {
    if (text.empty()) return;  // an empty view may have no bytes to point at
    if (text.size() < kCapacity - used_) {
      std::memcpy(bytes_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      AppendFillingBlocks(text);
    }
  }
  /// Adds `text` with & < > and the double quote written as &amp; &lt; &gt; &quot;; every other
  /// byte unchanged. RunError as for Append.
  void AppendEscaped(std::string_view text) {
    const char* const end = text.data() + text.size();
    const char* const first = FindFirstOf(text.data(), end, kEscapedBytes);
    if (first == end) {
      Append(text);
    } else {
      AppendEscapedFrom(text, first);
    }
  }
  /// Writes out what is buffered and closes the file. The file is closed afterwards even when
  /// this raises (RunError as the file raises it). Call at most once.
  void Close();

 private:
  /// The characters that listing text may not bring into the page as they are.
  static constexpr ByteQuad kEscapedBytes{'&', '<', '>', '"'};

  /// Adds `text`, whose first character to escape is at `first`, span by span, each escaped
  /// character as its entity.
  void AppendEscapedFrom(std::string_view text, const char* first);
  /// Adds `text` that fills the buffer at least once, writing out every full block.
  void AppendFillingBlocks(std::string_view text);
  /// Hands the buffered bytes to the file; the buffer is empty afterwards, also on failure.
  void Flush();

  std::unique_ptr<WritableFile> file_;
  std::unique_ptr<char[]> bytes_;
  std::size_t used_ = 0;
  bool closed_ = false;
};

}  // namespace dirweave
