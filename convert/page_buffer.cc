#include "convert/page_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "errors/run_error.h"

namespace dirweave {

namespace {

std::string_view EntityFor(char byte) {
  switch (byte) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return "&quot;";
  }
}

}  // namespace

PageBuffer::PageBuffer(std::unique_ptr<WritableFile> file)
    : file_(std::move(file)), bytes_(std::make_unique_for_overwrite<char[]>(kCapacity)) {}

PageBuffer::~PageBuffer() {
  if (closed_) return;
  try {
    file_->Close();
  } catch (const RunError&) {
  }
}

void PageBuffer::AppendFillingBlocks(std::string_view text) {
  while (!text.empty()) {
    const std::size_t count = std::min(text.size(), kCapacity - used_);
    std::memcpy(bytes_.get() + used_, text.data(), count);
    used_ += count;
    text.remove_prefix(count);
    if (used_ == kCapacity) Flush();
  }
}

void PageBuffer::AppendEscapedFrom(std::string_view text, const char* first) {
  const char* begin = text.data();
  const char* const end = begin + text.size();
  for (const char* stop = first; stop != end; stop = FindFirstOf(begin, end, kEscapedBytes)) {
    Append({begin, static_cast<std::size_t>(stop - begin)});
    Append(EntityFor(*stop));
    begin = stop + 1;
  }
  Append({begin, static_cast<std::size_t>(end - begin)});
}

char* PageBuffer::PutEscapedFrom(char* out, std::string_view text, const char* first) {
  const char* begin = text.data();
  const char* const end = begin + text.size();
  for (const char* stop = first; stop != end; stop = FindFirstOf(begin, end, kEscapedBytes)) {
    out = PutText(out, {begin, static_cast<std::size_t>(stop - begin)});
    out = PutEntity(out, *stop);
    begin = stop + 1;
  }
  return PutText(out, {begin, static_cast<std::size_t>(end - begin)});
}

void PageBuffer::Close() {
  closed_ = true;
  try {
    Flush();
  } catch (const RunError&) {
    try {
      file_->Close();
    } catch (const RunError&) {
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
