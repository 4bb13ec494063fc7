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

void PageBuffer::AppendTextInSpans(std::string_view text, PageTextRule rule, TextCharset charset) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const char* const stop = NextSpecial(at, end, rule);
    Append({at, static_cast<std::size_t>(stop - at)});
    at = stop;
    if (at == end) break;
    char form[16];
    const char* const formEnd = PutSpecial(form, at, rule, charset);
    Append({form, static_cast<std::size_t>(formEnd - form)});
  }
}

void PageBuffer::Close() {
  closed_ = true;
  try {
    Flush();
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
