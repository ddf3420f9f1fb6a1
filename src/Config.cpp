#include "Config.h"

#include <toml++/toml.h>

#include <filesystem>
#include <string_view>

namespace mayday {

namespace {

std::string requireText(const toml::table& root, const std::string& path, std::string_view key) {
    auto node = root.at_path(key);
    if (!node) throw ConfigError(path + ": missing key " + std::string(key));
    auto value = node.value_exact<std::string>();
    if (!value) throw ConfigError(path + ": key " + std::string(key) + " is not a text");
    return *value;
}

bool isWebAddress(std::string_view s) {
    return s.starts_with("https://") || s.starts_with("http://");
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
