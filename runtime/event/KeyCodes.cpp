/*
 * Maps the name of a key to its numeric code, ignoring the case of ASCII letters. The groups of
 * names are tried in turn, and a name that fits none of them gives nullopt.
 */
#include "event/KeyCodes.h"

#include <string>

#include "event/Event.h"

namespace rt {

std::optional<int> keyCodeOf(std::string_view name) {
    std::string n;
    // Converted by hand so that the result doesn't depend on the locale; other bytes pass through
    // unchanged.
    for (char c : name) n += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (n == "back") return KeyboardEvent::BACK;
    if (n == "home") return KeyboardEvent::HOME;
    if (n == "menu") return KeyboardEvent::MENU;
    if (n == "search") return KeyboardEvent::SEARCH;
    // Letters and digits carry their upper-case character code, as desktop key codes do.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return n[0] - 'a' + 'A';
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return n[0];
    struct Named {
        std::string_view name;
        int code;
    };
    static const Named named[] = {{"backspace", 8}, {"tab", 9},    {"enter", 13}, {"escape", 27},
                                  {"space", 32},    {"left", 37},  {"up", 38},    {"right", 39},
                                  {"down", 40},     {"delete", 46}};
    for (auto& k : named)
        if (n == k.name) return k.code;
    // A lone "f" was already taken as a letter, and two digits at most can't overflow f.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        int f = 0;
        for (std::size_t i = 1; i < n.size(); ++i) {
            if (n[i] < '0' || n[i] > '9') return std::nullopt;
            f = f * 10 + (n[i] - '0');
        }
        // "F5" gives 116 and "f12" gives 123, while "f0" and "f13" fall through to nullopt.
        if (f >= 1 && f <= 12) return 111 + f;
    }
    return std::nullopt;
}

}  // namespace rt
