// The storage of a SlackBuffer, and its growth.
#include "convert/slack_buffer.h"

#include <cstring>
#include <utility>

namespace dirweave {

SlackBuffer::SlackBuffer(std::size_t capacity)
    : bytes_(std::make_unique<char[]>(capacity + SlackText::kSlack)), capacity_(capacity) {}

void SlackBuffer::Append(const char* bytes, std::size_t count) {
  if (count == 0) return;  // an empty range may have no bytes to point at
  if (count > capacity_ - size_) {
    const std::size_t capacity = std::max(size_ + count, 2 * capacity_);
    auto grown = std::make_unique<char[]>(capacity + SlackText::kSlack);
    if (size_ != 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }
  std::memcpy(bytes_.get() + size_, bytes, count);
  size_ += count;
}

}  // namespace dirweave
