// The page's output buffer: the bytes of its writes, handed to the file in whole blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "convert/file_system.h"
#include "convert/page_text.h"

namespace dirweave {

/// The output buffer of the page: collects the bytes of the page's writes and hands them to the
/// file in blocks of its capacity (kCapacity unless told), strictly front to back.
class PageBuffer {
 public:
  static constexpr std::size_t kCapacity = 256 * 1024;

  /// Takes over the open page file; writes it in blocks of `capacity` (at least 1) bytes.
  explicit PageBuffer(std::unique_ptr<WritableFile> file, std::size_t capacity = kCapacity);
  /// Drops what is still buffered and closes the file, passing over whatever the close raises
  /// (a stop included); Close is the way to keep the buffered bytes.
  ~PageBuffer();
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  /// Adds `text` unchanged. RunError as the file raises it when a full block is written out;
  /// the bytes of that block that the file did not take are dropped.
  void Append(std::string_view text) {
    if (text.empty()) return;  // an empty view may have no bytes to point at
    if (text.size() < capacity_ - used_) {
      std::memcpy(bytes_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      AppendFillingBlocks(text);
    }
  }
  /// Adds `text` as `rule` writes it (see PageTextRule), read by `charset`. RunError as for
  /// Append.
  void AppendText(std::string_view text, PageTextRule rule,
                  TextCharset charset = TextCharset::kCp437) {
    Commit(PutPageText(Room(PageTextRoom(text.size(), rule)), text, rule, charset));
  }

  /// Where up to `size` bytes may be written at once; Commit then takes the end of what was
  /// written, which must lie within the room. The room lies in the buffer when the buffer has
  /// that much left before it is full; otherwise it is a spill area, whose bytes Commit adds as
  /// Append does.
  char* Room(std::size_t size) {
    return size < capacity_ - used_ ? bytes_.get() + used_ : SpillRoom(size);
  }
  /// Takes the bytes written at Room up to `end`. RunError as for Append when they came in the
  /// spill area.
  void Commit(const char* end) {
    if (spilled_) {
      CommitSpill(end);
    } else {
      used_ = static_cast<std::size_t>(end - bytes_.get());
    }
  }

  /// Writes out what is buffered, has the file store it and closes the file. The file is
  /// closed afterwards even when this raises (RunError or ProgramStop as the file raises it).
  /// Call at most once.
  void Close();

 private:
  /// Room in the spill area, for a room the buffer has not left.
  char* SpillRoom(std::size_t size);
  /// Commit for a room in the spill area.
  void CommitSpill(const char* end);
  /// Adds `text` that fills the buffer at least once, writing out every full block.
  void AppendFillingBlocks(std::string_view text);
  /// Hands the buffered bytes to the file; the buffer is empty afterwards, also on failure.
  void Flush();

  std::unique_ptr<WritableFile> file_;
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  /// The room of the last Room when the buffer had not enough left: grown to just the room
  /// asked for, so that a write past that room is a write past what was allocated.
  std::unique_ptr<char[]> spill_;
  std::size_t spillSize_ = 0;
  bool spilled_ = false;  ///< the last Room was in spill_
  bool closed_ = false;
};

}  // namespace dirweave
