#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace mayday {
class Session;
}  // namespace mayday

namespace rt {
class Runtime;
class ScriptRunner;
}  // namespace rt

namespace soak {

// Where a run starts its random events: the screen the game is brought to first.
enum class Start { Preloader, Menu, Game, Over };
const char* startName(Start s);

struct Options {
    std::uint64_t seed = 0;
    long events = 3000;                // in all, shared among the runs
    std::vector<std::string> devices;  // empty: every device profile
    std::vector<Start> starts{Start::Preloader, Start::Menu, Start::Game, Start::Over};
    int checkEvery = 200;  // events between two checks of the invariants
    std::string save;      // where to write the script lines the runs played
    bool verbose = false;
};

// A broken invariant, with where it broke.
struct Failure {
    std::string what;
};

// One object of a `dump`, as the trace wrote it.
struct DumpLine {
    std::string path, className;
    std::string name;  // the object's own name (its path may reach it by index)
    bool visible = true;
    int frame = 1, frames = 1;
};

// Plays random input at the shipped game on one device from one start, through the script
// runner (so every event is a script line that can be replayed), and checks the invariants
// through `dump` every so often and at the end.
class Run {
  public:
    Run(const Options& options, const std::string& device, Start start, std::ostream* save);
    ~Run();
    // Plays `events` events; throws Failure at the first broken invariant.
    void play(long events);
    // The screens seen during the run, for the summary.
    const std::map<std::string, long>& screens() const { return screens_; }
    long errors() const { return errors_; }
    long restarts() const { return restarts_; }
    long played() const { return played_; }
    long lineNumber() const { return lineNumber_; }

  private:
    void startGame();
    void reach();
    bool line(const std::string& text);
    void event();
    void check(const std::string& when);
    std::vector<DumpLine> dump();
    std::vector<std::string> targets();
    void closeOverlays(const std::string& when);
    std::string pick(const std::vector<std::string>& from);
    double uniform(double lo, double hi);
    int below(int n);

    const Options& options_;
    std::string device_;
    Start start_;
    std::ostream* save_;
    std::mt19937_64 random_;
    // The game's state of the current run; a restart makes a new one.
    std::unique_ptr<mayday::Session> session_;
    std::shared_ptr<rt::Runtime> runtime_;
    std::unique_ptr<rt::ScriptRunner> runner_;
    std::vector<std::string> trace_;
    std::vector<std::string> targets_;
    std::optional<std::string> held_;  // the target of a `down` not yet released
    long played_ = 0, lineNumber_ = 0, errors_ = 0, restarts_ = 0;
    std::map<std::string, long> screens_;
};

}  // namespace soak
