#include "Config.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "system/DebugLog.h"

namespace mayday {

namespace {

// The tables the game reads and the keys each holds. A key that is not here is a typo or a
// leftover and fails the start-up rather than pass unseen.
struct KnownTable {
    std::string_view name;
    std::array<std::string_view, 3> keys;
};
constexpr std::array<KnownTable, 1> kTables{{{"links", {"helplink", "hostsite", "gamename"}}}};

std::string requireText(const toml::table& root, const std::string& path, std::string_view key) {
    auto node = root.at_path(key);
    if (!node) throw ConfigError(path + ": missing key " + std::string(key));
    auto value = node.value_exact<std::string>();
    if (!value) throw ConfigError(path + ": key " + std::string(key) + " is not a text");
    // A setting goes into addresses and lines: a control character (a NUL above all, which
    // would cut the text where the system reads it) has no place there.
    if (std::any_of(value->begin(), value->end(),
                    [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }))
        throw ConfigError(path + ": key " + std::string(key) + " holds a control character");
    return *value;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Schemes compare without regard to case ("HTTPS://" is a web address too).
bool isWebAddress(std::string_view s) {
    return startsWithNoCase(s, "https://") || startsWithNoCase(s, "http://");
}

// Where a key stands, "LINE:COLUMN".
std::string where(const toml::key& key) {
    const auto& at = key.source().begin;
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

// Unknown keys of a known table are refused; unknown tables and top-level keys are named in
// a warning, since a later build may read them.
void checkNames(const toml::table& root, const std::string& path) {
    for (const auto& [name, node] : root) {
        const auto known = std::find_if(kTables.begin(), kTables.end(),
                                        [&](const KnownTable& t) { return t.name == name.str(); });
        if (known == kTables.end()) {
            rt::DebugLog::warn(path + ":" + where(name) + ": unknown " +
                               (node.is_table() ? "table [" + std::string(name.str()) + "]"
                                                : "key " + std::string(name.str())) +
                               " is ignored");
            continue;
        }
        const toml::table* table = node.as_table();
        if (!table) continue;  // requireText names the key of the wrong form
        for (const auto& [key, value] : *table) {
            if (std::find(known->keys.begin(), known->keys.end(), key.str()) == known->keys.end())
                throw ConfigError(path + ":" + where(key) + ": unknown key " +
                                  std::string(name.str()) + "." + std::string(key.str()));
        }
    }
}

}  // namespace

Config Config::load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw ConfigError(path + ": the configuration file is missing");
    toml::table root;
    try {
        root = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        throw ConfigError(path + ":" + std::to_string(where.line) + ":" +
                          std::to_string(where.column) + ": " + std::string(e.description()));
    }
    checkNames(root, path);

    Config c;
    c.links.helplink = requireText(root, path, "links.helplink");
    c.links.hostsite = requireText(root, path, "links.hostsite");
    c.links.gamename = requireText(root, path, "links.gamename");
    // The address goes to the system's opener: only a web page may go there. An empty link
    // is allowed and turns the walkthrough controls off.
    if (!c.links.helplink.empty() && !isWebAddress(c.links.helplink))
        throw ConfigError(path + ": key links.helplink must be an http:// or https:// address");
    return c;
}

}  // namespace mayday
