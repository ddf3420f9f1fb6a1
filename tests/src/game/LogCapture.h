#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Collects what is written to standard output (the debug log) while it lives.
class LogCapture {
  public:
    LogCapture() : old_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~LogCapture() { std::cout.rdbuf(old_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(buffer_.str());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The lines written since the last call.
    std::vector<std::string> take() {
        auto out = lines();
        buffer_.str({});
        return out;
    }

  private:
    std::ostringstream buffer_;
    std::streambuf* old_;
};
