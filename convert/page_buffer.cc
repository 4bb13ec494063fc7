// Collecting the page's bytes and writing them out block by block.
#include "convert/page_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "errors/run_error.h"

namespace dirweave {

PageBuffer::PageBuffer(std::unique_ptr<WritableFile> file, std::size_t capacity)
    : file_(std::move(file)),
      bytes_(std::make_unique_for_overwrite<char[]>(capacity)),
      capacity_(capacity) {}

PageBuffer::~PageBuffer() {
  if (closed_) return;
  try {
    file_->Close();
  } catch (...) {
  }
}

void PageBuffer::AppendFillingBlocks(std::string_view text) {
  while (!text.empty()) {
    const std::size_t count = std::min(text.size(), capacity_ - used_);
    std::memcpy(bytes_.get() + used_, text.data(), count);
    used_ += count;
    text.remove_prefix(count);
    if (used_ == capacity_) Flush();
  }
}

char* PageBuffer::SpillRoom(std::size_t size) {
  if (spillSize_ < size) {
    spill_ = std::make_unique_for_overwrite<char[]>(size);
    spillSize_ = size;
  }
  spilled_ = true;
  return spill_.get();
}

void PageBuffer::CommitSpill(const char* end) {
  spilled_ = false;
  Append({spill_.get(), static_cast<std::size_t>(end - spill_.get())});
}

void PageBuffer::Close() {
  closed_ = true;
  try {
    Flush();
    file_->Store();
  } catch (...) {
    try {
      file_->Close();
    } catch (...) {
    }
    throw;
  }
  file_->Close();
}

void PageBuffer::Flush() {
  if (used_ == 0) return;
  file_->Write(bytes_.get(), std::exchange(used_, 0));
}

}  // namespace dirweave
