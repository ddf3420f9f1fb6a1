#pragma once

#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

// One argument of a trace line: a text (written in double quotes), a number, a flag, or
// absent (written `none`). Words are written bare (names of sounds, networks).
struct TraceArg {
    struct Word {
        std::string text;
    };
    struct None {};
    std::variant<None, std::string, double, bool, Word> value;

    TraceArg() = default;
    TraceArg(const char* s) : value(std::string(s)) {}
    TraceArg(std::string s) : value(std::move(s)) {}
    TraceArg(std::string_view s) : value(std::string(s)) {}
    TraceArg(double d) : value(d) {}
    TraceArg(int i) : value(static_cast<double>(i)) {}
    TraceArg(long i) : value(static_cast<double>(i)) {}
    TraceArg(bool b) : value(b) {}
    TraceArg(Word w) : value(std::move(w)) {}
    TraceArg(None n) : value(n) {}
    static TraceArg word(std::string w) { return TraceArg(Word{std::move(w)}); }
    static TraceArg none() { return TraceArg(None{}); }
    std::string format() const;
};

// The trace: one line per call into a service or platform facility, "service.operation args".
class Trace {
  public:
    // Lines go to the file (when open) and to the observer (when set).
    bool open(const std::string& path);
    void setObserver(std::function<void(const std::string&)> observer) {
        observer_ = std::move(observer);
    }
    void write(std::string_view service, std::string_view operation,
               std::initializer_list<TraceArg> args = {});
    void writeLine(const std::string& line);
    // Why a line could not be written to the file (the first time that happened; nothing is
    // written to it after that); empty while every line went through.
    const std::string& writeError() const { return writeError_; }

  private:
    std::ofstream file_;
    std::string writeError_;
    std::function<void(const std::string&)> observer_;
};

// Number format of the trace: integers without a fraction, others with up to 6 digits.
std::string formatNumber(double v);
// A text with backslash escapes for backslashes, double quotes (with `quotes`) and every
// control character (\n, \r, \t, else \xHH), so that it stays one line and shows what it holds.
std::string escapeText(std::string_view s, bool quotes = true);
// The escaped text in double quotes.
std::string quoteText(std::string_view s);

}  // namespace rt
