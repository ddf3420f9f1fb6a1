#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

namespace rt {

// The platform's developer output: one line per write, on standard output and nothing else
// there.
class DebugLog {
  public:
    DebugLog();
    void write(std::string_view line);
    // Where lines go (standard output by default); null writes nowhere.
    void setStream(std::ostream* out) { out_ = out; }
    void setObserver(std::function<void(std::string_view)> observer) {
        observer_ = std::move(observer);
    }

  private:
    std::ostream* out_;
    std::function<void(std::string_view)> observer_;
};

}  // namespace rt
