// The listing behind a named pipe: each instance delivers it once the test lets it go.

#include "win/testing/listing_pipe.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "win/testing/console_child.h"
#include "win/wide_names.h"

namespace dirweave::test {

namespace {

std::atomic<unsigned> pipeCount{0};

Handle ManualEvent() {
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) throw std::runtime_error("CreateEventW failed");
  return Handle(event);
}

/// Starts waiting for a reader on `pipe`; `connected` is set when one comes. False when the
/// pipe cannot wait, which leaves the test's wait for the reader to fail.
bool ListenOn(HANDLE pipe, HANDLE connected, OVERLAPPED& listening) {
  listening.hEvent = connected;
  if (ConnectNamedPipe(pipe, &listening) != 0) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_PIPE_CONNECTED) SetEvent(connected);
  return error == ERROR_PIPE_CONNECTED || error == ERROR_IO_PENDING;
}

/// Ends what `pending` waits for on `pipe` and waits until it has ended.
void Cancel(HANDLE pipe, OVERLAPPED& pending) {
  CancelIoEx(pipe, &pending);
  DWORD ignored = 0;
  GetOverlappedResult(pipe, &pending, &ignored, TRUE);
}

}  // namespace

ListingPipe::ListingPipe(std::string contents)
    : contents_(std::move(contents)),
      name_("\\\\.\\pipe\\dirweave-listing-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(pipeCount++)),
      released_(ManualEvent()),
      stopping_(ManualEvent()) {
  for (std::size_t at = 0; at < servers_.size(); ++at) {
    Handle pipe(CreateNamedPipeW(WideFileName(name_).c_str(),
                                 PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 2, 4096, 4096, 0, nullptr));
    if (!pipe.valid()) throw std::runtime_error("CreateNamedPipeW failed");
    connected_[at] = ManualEvent();
    servers_[at] =
        std::thread([this, at](Handle served) { Serve(std::move(served), connected_[at].get()); },
                    std::move(pipe));
  }
}

ListingPipe::~ListingPipe() {
  SetEvent(stopping_.get());
  for (std::thread& server : servers_) server.join();
}

bool ListingPipe::AwaitOrStop(HANDLE event) const {
  const HANDLE events[] = {event, stopping_.get()};
  return WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0;
}

void ListingPipe::Serve(Handle pipe, HANDLE connected) const {
  OVERLAPPED listening{};
  if (!ListenOn(pipe.get(), connected, listening)) return;
  if (!AwaitOrStop(connected)) return Cancel(pipe.get(), listening);
  if (!AwaitOrStop(released_.get())) return;
  const Handle written = ManualEvent();
  OVERLAPPED writing{};
  writing.hEvent = written.get();
  const bool started = WriteFile(pipe.get(), contents_.data(), static_cast<DWORD>(contents_.size()),
                                 nullptr, &writing) != 0 ||
                       GetLastError() == ERROR_IO_PENDING;
  // Closing the pipe after the write leaves the reader the listing and then its end.
  if (started && !AwaitOrStop(written.get())) Cancel(pipe.get(), writing);
}

bool ListingPipe::WaitForReader() const {
  const HANDLE connected[] = {connected_[0].get(), connected_[1].get()};
  const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kConsoleWaitLimit);
  return WaitForMultipleObjects(2, connected, FALSE, static_cast<DWORD>(limit.count())) <
         WAIT_OBJECT_0 + 2;
}

void ListingPipe::Release() const { SetEvent(released_.get()); }

}  // namespace dirweave::test
