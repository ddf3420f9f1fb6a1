/*
 * Turns service calls into text lines and sends each to an optional file and an optional observer.
 * Trace::write joins service and operation with a dot, appends the arguments through
 * TraceArg::format and passes the result to writeLine, which flushes after each line.
 */
#include "log/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace rt {

std::string formatNumber(double v) {
    // Whole doubles below 1e15 are exact and fit buf easily: 3.0 gives "3". Everything else,
    // infinities and NaN included, takes the six-digit form: 1234567.5 gives "1.23457e+06".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string escapeText(std::string_view s, bool quotes) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Unsigned, so that UTF-8 bytes from 0x80 up, negative where char is signed, are not taken
        // for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || (quotes && c == '"')) {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string quoteText(std::string_view s) {
    return "\"" + escapeText(s) + "\"";
}

std::string TraceArg::format() const {
    struct V {
        std::string operator()(None) const { return "none"; }
        std::string operator()(const std::string& s) const { return quoteText(s); }
        std::string operator()(double d) const { return formatNumber(d); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const Word& w) const { return w.text; }
    };
    return std::visit(V{}, value);
}

bool Trace::open(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::trunc);
    return static_cast<bool>(file_);
}

void Trace::write(std::string_view service, std::string_view operation,
                  std::initializer_list<TraceArg> args) {
    std::string line;
    line.append(service).append(".").append(operation);
    for (auto& a : args) {
        line += ' ';
        line += a.format();
    }
    writeLine(line);
}

void Trace::writeLine(const std::string& line) {
    if (file_.is_open() && writeError_.empty()) {
        // Cleared so that an error left by some earlier call is not reported as the reason; a
        // failure that leaves it at 0 is recorded as "write failed".
        errno = 0;
        file_ << line << '\n';
        file_.flush();
        if (!file_) writeError_ = errno ? std::strerror(errno) : "write failed";
    }
    if (observer_) observer_(line);
}

}  // namespace rt
