#include "base/Config.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "log/DebugLog.h"

namespace mayday {

namespace {

// The tables the game reads and the keys each holds. A key that is not here is a typo or a
// leftover and fails the start-up rather than pass unseen.
struct KnownTable {
    std::string_view name;
    std::vector<std::string_view> keys;
};

// The form an ad setting must have, checked so that a mistyped identifier is named at
// start-up instead of silently serving no ads.
enum class Form { Hex32, Hex15, Digits9, Digits8, AdmobUnit, WebAddress };

struct AdKey {
    std::string_view key;
    Form form;
    std::string AdSettings::*field;
};

const std::vector<AdKey>& adKeys() {
    static const std::vector<AdKey> keys{
        {"inmobi_app_id", Form::Hex32, &AdSettings::inmobiAppId},
        {"inmobi_app_id_ios", Form::Hex32, &AdSettings::inmobiAppIdIos},
        {"admob_banner_id", Form::AdmobUnit, &AdSettings::admobBannerId},
        {"admob_banner_id_ios", Form::AdmobUnit, &AdSettings::admobBannerIdIos},
        {"admob_interstitial_id", Form::AdmobUnit, &AdSettings::admobInterstitialId},
        {"admob_interstitial_id_ios", Form::AdmobUnit, &AdSettings::admobInterstitialIdIos},
        {"mogo_iphone_key", Form::Hex32, &AdSettings::mogoIphoneKey},
        {"mogo_ipad_key", Form::Hex32, &AdSettings::mogoIpadKey},
        {"mogo_en_iphone_key", Form::Hex32, &AdSettings::mogoEnIphoneKey},
        {"mogo_en_ipad_key", Form::Hex32, &AdSettings::mogoEnIpadKey},
        {"mogo_cn_iphone_key", Form::Hex32, &AdSettings::mogoCnIphoneKey},
        {"mogo_cn_ipad_key", Form::Hex32, &AdSettings::mogoCnIpadKey},
        {"mogo_android_key", Form::Hex32, &AdSettings::mogoAndroidKey},
        {"multinet_inmobi_app_id", Form::Hex32, &AdSettings::multinetInmobiAppId},
        {"multinet_admob_publisher_id", Form::Hex15, &AdSettings::multinetAdmobPublisherId},
        {"smaato_publisher_id", Form::Digits9, &AdSettings::smaatoPublisherId},
        {"smaato_ad_space_id", Form::Digits8, &AdSettings::smaatoAdSpaceId},
        {"admob_test_id_android", Form::Hex15, &AdSettings::admobTestIdAndroid},
        {"admob_test_id_ios", Form::Hex15, &AdSettings::admobTestIdIos},
        {"probe_address", Form::WebAddress, &AdSettings::probeAddress},
    };
    return keys;
}

// The [share] texts by key: each target's text has one key per language case.
struct ShareTextKey {
    std::string_view key;
    std::string ShareSettings::Cases::*language;
    ShareSettings::Cases ShareSettings::*text;
};

const std::vector<ShareTextKey>& shareTextKeys() {
    static const std::vector<ShareTextKey> keys = [] {
        using S = ShareSettings;
        using C = S::Cases;
        std::vector<ShareTextKey> k;
        const std::vector<std::pair<std::string_view, C S::*>> texts{
            {"mail_subject", &S::mailSubject},         {"mail_message", &S::mailMessage},
            {"facebook_message", &S::facebookMessage}, {"twitter_message", &S::twitterMessage},
            {"weibo_message", &S::weiboMessage},       {"generic_title", &S::genericTitle},
            {"generic_message", &S::genericMessage}};
        static std::vector<std::string> names;  // the keys' storage, made once
        names.reserve(texts.size() * 3);
        for (const auto& [name, field] : texts) {
            const bool generic = name.starts_with("generic");
            names.push_back(std::string(name) + "_zh_cn");
            k.push_back({names.back(), &C::zhCN, field});
            if (!generic) {
                names.push_back(std::string(name) + "_zh_tw");
                k.push_back({names.back(), &C::zhTW, field});
            }
            names.push_back(std::string(name) + "_other");
            k.push_back({names.back(), &C::other, field});
        }
        return k;
    }();
    return keys;
}

const std::vector<std::pair<std::string_view, std::string ShareSettings::*>>& shareAddressKeys() {
    static const std::vector<std::pair<std::string_view, std::string ShareSettings::*>> keys{
        {"store_amazon_orrinvale", &ShareSettings::amazonOrrinVale},
        {"store_amazon_gmail", &ShareSettings::amazonGmail},
        {"store_appstore_gmail", &ShareSettings::appStoreGmail},
        {"store_appstore_sina", &ShareSettings::appStoreSina}};
    return keys;
}

const std::vector<KnownTable>& knownTables() {
    static const std::vector<KnownTable> tables = [] {
        std::vector<KnownTable> t{{"links", {"helplink", "hostsite", "gamename"}},
                                  {"sys", {}},
                                  {"gameservices", {"signin_fails", "player_alias", "player_id"}},
                                  {"share", {}},
                                  {"aids", {"hotspot_reveal"}}};
        for (const auto& k : adKeys()) t[1].keys.push_back(k.key);
        for (const auto& k : shareTextKeys()) t[3].keys.push_back(k.key);
        for (const auto& k : shareAddressKeys()) t[3].keys.push_back(k.first);
        t[3].keys.push_back("android_package_prefix");
        return t;
    }();
    return tables;
}

// A setting goes into addresses and lines: a control character (a NUL above all, which would
// cut the text where the system reads it), a line or paragraph separator (a line break to
// whoever reads the trace) or a text-direction control (which shows an address other than
// it is) has no place there. The text is UTF-8 (the TOML reader makes sure): it is read as
// characters, not bytes. The first such character as U+XXXX, or none.
std::optional<std::string> firstControl(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int length = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7f >> length);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3f);
        i += static_cast<std::size_t>(length);
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e ||
                             c == 0x200f || c == 0x2028 || c == 0x2029 ||
                             (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) ||
                             c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb);
        if (control) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            return std::string(code);
        }
    }
    return std::nullopt;
}

std::string requireText(const toml::table& root, const std::string& path, std::string_view key) {
    auto node = root.at_path(key);
    if (!node) throw ConfigError(path + ": missing key " + std::string(key));
    auto value = node.value_exact<std::string>();
    if (!value) throw ConfigError(path + ": key " + std::string(key) + " is not a text");
    if (auto c = firstControl(*value))
        throw ConfigError(path + ": key " + std::string(key) + " holds a control character (" + *c +
                          ")");
    return *value;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Schemes compare without regard to case ("HTTPS://" is a web address too). A host must follow
// the scheme: "http://" alone names no page.
bool isWebAddress(std::string_view s) {
    std::size_t scheme = startsWithNoCase(s, "https://")  ? 8
                         : startsWithNoCase(s, "http://") ? 7
                                                          : 0;
    if (scheme == 0) return false;
    std::string_view rest = s.substr(scheme);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // A user part is no host; what is left after it (and a port) must be.
    host = host.substr(host.rfind('@') == std::string_view::npos ? 0 : host.rfind('@') + 1);
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

// Where a key stands, "LINE:COLUMN".
std::string where(const toml::key& key) {
    const auto& at = key.source().begin;
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

// Unknown keys of a known table are refused; unknown tables and top-level keys are named in
// a warning, since a later build may read them.
void checkNames(const toml::table& root, const std::string& path) {
    for (const auto& entry : root) {
        // Plain references: clang 14 cannot capture a structured binding in a lambda.
        const toml::key& name = entry.first;
        const toml::node& node = entry.second;
        const auto& tables = knownTables();
        const auto known = std::find_if(tables.begin(), tables.end(),
                                        [&](const KnownTable& t) { return t.name == name.str(); });
        if (known == tables.end()) {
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

bool allOf(std::string_view s, std::size_t length, int (*test)(int)) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [test](char c) {
               return test(static_cast<unsigned char>(c)) != 0;
           });
}

int isLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}

// "ca-app-pub-" + a 16-digit publisher number + "/" + a 10-digit unit number.
bool isAdmobUnit(std::string_view s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return s.size() == 27 && s[16] == '/' && allOf(s.substr(0, 16), 16, ::isdigit) &&
           allOf(s.substr(17), 10, ::isdigit);
}

bool hasForm(std::string_view s, Form form) {
    switch (form) {
        case Form::Hex32:
            return allOf(s, 32, isLowerHex);
        case Form::Hex15:
            return allOf(s, 15, isLowerHex);
        case Form::Digits9:
            return allOf(s, 9, ::isdigit);
        case Form::Digits8:
            return allOf(s, 8, ::isdigit);
        case Form::AdmobUnit:
            return isAdmobUnit(s);
        case Form::WebAddress:
            return isWebAddress(s);
    }
    return false;
}

std::string_view formText(Form form) {
    switch (form) {
        case Form::Hex32:
            return "32 lowercase hexadecimal characters";
        case Form::Hex15:
            return "15 lowercase hexadecimal characters";
        case Form::Digits9:
            return "9 digits";
        case Form::Digits8:
            return "8 digits";
        case Form::AdmobUnit:
            return "an ad unit id ca-app-pub-<16 digits>/<10 digits>";
        case Form::WebAddress:
            return "an http:// or https:// address";
    }
    return "";
}

AdSettings readAds(const toml::table& root, const std::string& path) {
    AdSettings ads;
    for (const auto& k : adKeys()) {
        const std::string full = "sys." + std::string(k.key);
        if (!root.at_path(full)) continue;
        std::string value = requireText(root, path, full);
        if (!hasForm(value, k.form))
            throw ConfigError(path + ": key " + full + " must be " + std::string(formText(k.form)));
        ads.*k.field = std::move(value);
    }
    return ads;
}

GameServiceSettings readGameServices(const toml::table& root, const std::string& path) {
    GameServiceSettings g;
    if (auto t = root["gameservices"]; t && !t.is_table())
        throw ConfigError(path + ": gameservices is not a table");
    if (auto node = root.at_path("gameservices.signin_fails")) {
        auto v = node.value_exact<bool>();
        if (!v) throw ConfigError(path + ": key gameservices.signin_fails must be true or false");
        g.signInFails = *v;
    }
    if (root.at_path("gameservices.player_alias"))
        g.playerAlias = requireText(root, path, "gameservices.player_alias");
    if (root.at_path("gameservices.player_id"))
        g.playerId = requireText(root, path, "gameservices.player_id");
    return g;
}

AidSettings readAids(const toml::table& root, const std::string& path) {
    AidSettings aids;
    if (auto t = root["aids"]; t && !t.is_table())
        throw ConfigError(path + ": aids is not a table");
    if (auto node = root.at_path("aids.hotspot_reveal")) {
        auto v = node.value_exact<bool>();
        if (!v) throw ConfigError(path + ": key aids.hotspot_reveal must be true or false");
        aids.hotspotReveal = *v;
    }
    return aids;
}

ShareSettings readShare(const toml::table& root, const std::string& path) {
    ShareSettings share;
    if (auto table = root["share"]; table && !table.is_table())
        throw ConfigError(path + ": share is not a table");
    for (const auto& k : shareTextKeys()) {
        const std::string full = "share." + std::string(k.key);
        if (root.at_path(full)) (share.*k.text).*k.language = requireText(root, path, full);
    }
    // The store pages go to the system's opener: only web pages may go there.
    for (const auto& [key, field] : shareAddressKeys()) {
        const std::string full = "share." + std::string(key);
        if (!root.at_path(full)) continue;
        std::string value = requireText(root, path, full);
        if (!isWebAddress(value))
            throw ConfigError(path + ": key " + full + " must be an http:// or https:// address");
        share.*field = std::move(value);
    }
    if (root.at_path("share.android_package_prefix"))
        share.androidPackagePrefix = requireText(root, path, "share.android_package_prefix");
    return share;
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
    if (auto ads = root["sys"]; ads && !ads.is_table())
        throw ConfigError(path + ": sys is not a table");
    c.ads = readAds(root, path);
    c.gameServices = readGameServices(root, path);
    c.share = readShare(root, path);
    c.aids = readAids(root, path);
    return c;
}

}  // namespace mayday
