#pragma once

#include <fstream>
#include <functional>
#include <string>

namespace rt {

// The log console's sink: every text the hub's one-line console is set to, one per line, to
// the --console file, with backslashes and control characters escaped as in the trace. The
// console's look on the stage belongs to the hub.
class Console {
  public:
    bool open(const std::string& path);
    void write(const std::string& text);
    // The last text written.
    const std::string& text() const { return text_; }
    // Why a text could not be written to the file (the first time; nothing is written to it
    // after that); empty while every one went through.
    const std::string& writeError() const { return writeError_; }
    void setObserver(std::function<void(const std::string&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    std::ofstream file_;
    std::string text_;
    std::string writeError_;
    std::function<void(const std::string&)> observer_;
};

}  // namespace rt
