#pragma once
#include <string>
#include <utility>

namespace pv {

// What kind of failure a core operation met; the UI picks its message icon from it, never from
// the wording of the text.
enum class StatusKind {
  ok,
  badInput,   // the content was not what it should be (a damaged file, a refused value)
  ioError,    // the system would not read, write or rename
  network,    // no connection, a time-out, a TLS failure
  service,    // the service answered, but with an error status or a reply we cannot use
  cancelled,  // the user or the program stopped it
};

// The one result type of operations that can fail: ok, or a kind and a text in the user's words.
struct Status {
  StatusKind kind = StatusKind::ok;
  std::string text;

  bool ok() const { return kind == StatusKind::ok; }
  static Status success() { return {}; }
  static Status failure(StatusKind kind, std::string text) { return {kind, std::move(text)}; }
};

}  // namespace pv
