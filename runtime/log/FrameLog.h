#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

// When each frame reached the screen, for measuring what a player waits for from outside the
// process: one line per frame a window presented, and one per script line run, each stamped
// with the system's monotonic clock in milliseconds (the clock other processes read too).
// Off unless opened; while off, nothing is measured or written.
//
//   line MS CPU N "TEXT"                      script line N starts
//   frame WOKE SHOWN CPU CLOCK SCREEN         a frame the server has copied to the window
//
// CPU is the process's CPU time (all threads) at that moment. WOKE is when the window's loop
// woke for the pass that made the frame (its ticks, drawing and present come after), SHOWN when
// the server had copied it, CLOCK the game clock and SCREEN the label of the application
// root's frame (`-` without one).
class FrameLog {
  public:
    FrameLog() = delete;

    // Starts the log in a new file at `path`; false when it cannot be written.
    static bool open(const std::string& path);
    // Writes what is buffered; false (with the reason in `error`) when a line was lost.
    static bool close(std::string& error);
    static bool on() { return file_ != nullptr; }

    // The monotonic clock, in milliseconds.
    static double now();
    static void scriptLine(int number, std::string_view text);
    static void frame(double woke, double clock, std::string_view screen);

  private:
    static void write(const std::string& line);

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    static inline std::unique_ptr<std::FILE, Closer> file_;
    static inline std::string lost_;  // why a line was lost
};

}  // namespace rt
