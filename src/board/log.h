#pragma once

// The log hook that every diagnostic message goes to, away from standard output.

#include <functional>
#include <string_view>
#include <utility>

namespace quintet {

/// The diagnostic hook. The engine composes its messages in full and hands them here; they are
/// discarded unless a sink is attached (tests attach one). A sink may be called from several threads.
class Log {
 public:
  using Sink = std::function<void(std::string_view)>;

  void operator()(std::string_view message) const {
    if (sink_) sink_(message);
  }

  /// Sends every later message to the sink (attach before any worker starts).
  void Attach(Sink sink) { sink_ = std::move(sink); }

 private:
  Sink sink_;
};

}  // namespace quintet
