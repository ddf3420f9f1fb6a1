// The random soak of the shipped game: `mayday_soak [--seed N] [--events N] [--device NAME]
// [--start NAME] [--check-every N] [--save FILE] [--verbose]`, or `mayday_soak --list-devices`.
// Exit status 0 when every invariant held, 1 at the first that broke (with the seed and the command
// that replays it), 2 for a bad argument. docs/hardening.md describes it.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "Soak.h"
#include "system/Device.h"

namespace {

// Returns the exit status as well as printing, so a bad argument ends main with a plain return
// usage(...).
int usage(const std::string& why) {
    std::cerr << "mayday_soak: " << why
              << "\nusage: mayday_soak [--seed N] [--events N] [--device NAME] [--start "
                 "preloader|menu|game|over] [--check-every N] [--save FILE] [--verbose]\n"
                 "       mayday_soak --list-devices\n";
    return 2;
}

// Takes decimal digits only, so a sign, a space or an empty text is refused and `out` keeps its
// value. The limit of 19 digits keeps std::stoull from throwing: the largest such number,
// 9999999999999999999, is below the 64-bit maximum of 18446744073709551615.
bool whole(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 19)
        return false;
    out = std::stoull(text);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    soak::Options o;
    bool seeded = false;
    bool startGiven = false;
    if (argc == 2 && std::string(argv[1]) == "--list-devices") {
        for (const auto& name : rt::Device::profileNames()) std::cout << name << "\n";
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances `i` past the value, so the loop next sees the following option. At the end of
        // the arguments it gives an empty string, which whole() refuses.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        std::uint64_t n = 0;
        if (a == "--seed") {
            if (!whole(value(), o.seed)) return usage("--seed needs a whole number");
            seeded = true;
        } else if (a == "--events") {
            if (!whole(value(), n) || n == 0) return usage("--events needs a number above 0");
            o.events = static_cast<long>(n);
        } else if (a == "--check-every") {
            // Zero is accepted here: Run::play then skips the periodic checks and makes only the
            // one at the end.
            if (!whole(value(), n)) return usage("--check-every needs a whole number");
            o.checkEvery = static_cast<int>(n);
        } else if (a == "--device") {
            std::string d = value();
            // Checked up front because Run::startGame dereferences the profile without testing it.
            if (!rt::Device::profile(d)) return usage("--device: unknown device " + d);
            o.devices.push_back(d);
        } else if (a == "--start") {
            std::string s = value();
            bool found = false;
            // The first --start drops the four default starts; later ones add to the list.
            if (!startGiven) o.starts.clear();
            startGiven = true;
            for (auto st :
                 {soak::Start::Preloader, soak::Start::Menu, soak::Start::Game, soak::Start::Over})
                if (s == soak::startName(st)) {
                    o.starts.push_back(st);
                    found = true;
                }
            if (!found) return usage("--start: unknown start " + s);
        } else if (a == "--save") {
            o.save = value();
            if (o.save.empty()) return usage("--save needs a file");
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            return usage("unknown argument " + a);
        }
    }
    // Settled once, before the runs, so that they all share the seed a failure prints.
    if (!seeded)
        o.seed =
            std::random_device{}() ^
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (o.devices.empty()) o.devices = rt::Device::profileNames();

    std::ofstream save;
    if (!o.save.empty()) {
        // Opened once for all the runs, which write to it one after another.
        save.open(o.save);
        if (!save) return usage("--save: cannot write " + o.save);
    }
    // At least one start is left here, since an unknown name has already returned.
    const long runs = static_cast<long>(o.devices.size() * o.starts.size());
    // Counts runs across both loops, to hand out the remainder: 10 events over 4 runs give 3, 3,
    // 2, 2. With fewer events than runs each still plays one, so 3 events over 4 runs play 4.
    long index = 0;
    long total = 0;
    for (auto& device : o.devices) {
        for (auto start : o.starts) {
            // The events shared out evenly; the first runs take what does not divide.
            const long each = std::max(1L, o.events / runs + (index++ < o.events % runs ? 1 : 0));
            std::string where =
                std::string("device=") + device + " start=" + soak::startName(start);
            try {
                // The constructor already plays script lines to reach the start screen, so it can
                // throw Failure too. The run keeps a reference to `o`.
                soak::Run run(o, device, start, save.is_open() ? &save : nullptr);
                run.play(each);
                total += run.played();
                if (o.verbose) {
                    std::cout << "soak: " << where << " events=" << run.played()
                              << " refused=" << run.errors() << " restarts=" << run.restarts()
                              << " screens:";
                    // Each count is how many target refreshes found the screen showing, not how
                    // many events it received.
                    for (auto& [screen, n] : run.screens()) std::cout << " " << screen << "=" << n;
                    std::cout << "\n";
                }
            } catch (const soak::Failure& f) {
                // One device and one start replay the run alone, since its random events are
                // seeded from just the seed, device and start, and a single run gets all of
                // --events.
                std::cerr << "soak: FAILED seed=" << o.seed << " " << where << ": " << f.what
                          << "\nsoak: replay with: mayday_soak --seed " << o.seed << " --events "
                          << each << " --device " << device << " --start " << soak::startName(start)
                          << " --check-every " << o.checkEvery
                          << " (add --save FILE for the script lines)\n";
                return 1;
            }
        }
    }
    std::cout << "soak: seed=" << o.seed << " events=" << total << " runs=" << runs << " passed\n";
    return 0;
}
