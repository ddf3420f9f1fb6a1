/*
 * Appends timed text lines to one process-wide stdio file and keeps the reason for a failed write
 * until close reports it. While no file is held, scriptLine and frame return at once; the private
 * write relies on that check and does not repeat it.
 */
#include "log/FrameLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "log/Trace.h"

namespace rt {

namespace {

std::string ms(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.3f", v);
    return out;
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

bool FrameLog::open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    lost_.clear();
    return on();
}

bool FrameLog::close(std::string& error) {
    if (!file_) return true;
    // Flushed here because a full disk may show only when the buffer goes out, and Closer drops
    // the result of fclose.
    if (lost_.empty() && std::fflush(file_.get()) != 0) lost_ = std::strerror(errno);
    file_.reset();
    error = lost_;
    return error.empty();
}

double FrameLog::now() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameLog::scriptLine(int number, std::string_view text) {
    if (!on()) return;
    write("line " + ms(now()) + " " + ms(cpuMs()) + " " + std::to_string(number) + " " +
          quoteText(text));
}

void FrameLog::frame(double woke, double clock, std::string_view screen) {
    if (!on()) return;
    // Taken before the line is built, so that formatting does not count towards the shown time.
    double shown = now();
    write("frame " + ms(woke) + " " + ms(shown) + " " + ms(cpuMs()) + " " + ms(clock) + " " +
          std::string(screen.empty() ? "-" : screen));
}

void FrameLog::write(const std::string& line) {
    if (!lost_.empty()) return;
    if (std::fputs(line.c_str(), file_.get()) < 0 || std::fputc('\n', file_.get()) < 0)
        lost_ = std::strerror(errno);
}

}  // namespace rt
