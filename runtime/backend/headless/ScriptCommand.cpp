#include "backend/headless/ScriptCommand.h"

#include <charconv>
#include <cmath>

#include "system/KeyCodes.h"
#include "system/Trace.h"

namespace rt {

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits on blanks; a double-quoted token may hold blanks and the escapes \" \\ \n.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    if (i >= line.size()) break;
                    char e = line[i++];
                    if (e == 'n') {
                        t.text += '\n';
                    } else if (e == '"' || e == '\\') {
                        t.text += e;
                    } else {
                        error = std::string("unknown escape \\") + e + " in a text";
                        return false;
                    }
                } else {
                    t.text += d;
                }
            }
            if (!closed) {
                error = "a text is missing its closing quote";
                return false;
            }
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "a text must be followed by a blank";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

std::optional<double> number(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    double v = 0;
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number from 0 to `max`.
std::optional<double> count(const Token& t, double max) {
    auto v = number(t);
    if (!v || *v < 0 || *v > max || *v != std::floor(*v)) return std::nullopt;
    return v;
}

// Instance names joined by dots, optionally starting with "@stage." (or "@stage" or "@root"
// alone); a part "#N" is the child at index N.
bool validPath(const Token& t) {
    if (t.quoted || t.text.empty()) return false;
    std::string_view p = t.text;
    if (p == "@stage" || p == "@root") return true;
    if (p.starts_with("@stage.")) p.remove_prefix(7);
    std::size_t start = 0;
    while (true) {
        auto dot = p.find('.', start);
        auto part = p.substr(start, dot == std::string_view::npos ? p.npos : dot - start);
        if (part.empty() || part.find('@') != part.npos) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool identifier(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!(alpha || (i > 0 && (digit || c == '.')))) return false;
    }
    return true;
}

std::optional<ScriptValue> literal(const Token& t) {
    if (t.quoted) return ScriptValue{t.text};
    if (t.text == "true") return ScriptValue{true};
    if (t.text == "false") return ScriptValue{false};
    if (t.text == "none") return ScriptValue{ScriptValue::None{}};
    if (t.text.starts_with("fn:") && t.text.size() > 3)
        return ScriptValue{ScriptFunction{t.text.substr(3), {}}};
    if (auto v = number(t)) return ScriptValue{*v};
    return std::nullopt;
}

std::string quoted(const std::string& s) {
    return quoteText(s);
}

}  // namespace

ParsedLine parseScriptLine(std::string_view line) {
    ParsedLine out;
    std::vector<Token> tok;
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') return out;
    if (!tokenize(line, tok, out.error)) return out;
    const std::string& word = tok[0].text;
    std::size_t n = tok.size() - 1;  // arguments
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        return out;
    };
    if (tok[0].quoted) return fail("a line must start with a command");

    ScriptCommand c;
    using K = ScriptCommand::Kind;
    if (word == "tick") {
        c.kind = K::Tick;
        c.amount = 1;
        if (n > 1) return fail("tick takes at most one argument: the number of ticks");
        if (n == 1) {
            auto v = count(tok[1], 1e9);
            if (!v) return fail("tick needs a whole number of ticks, not " + quoted(tok[1].text));
            c.amount = *v;
        }
    } else if (word == "wait") {
        c.kind = K::Wait;
        if (n != 1) return fail("wait takes one argument: milliseconds");
        auto v = number(tok[1]);
        if (!v || *v < 0 || *v > 1e12)
            return fail("wait needs milliseconds (0 or more), not " + quoted(tok[1].text));
        c.amount = *v;
    } else if (word == "click" || word == "move") {
        c.kind = word == "click" ? K::Click : K::Move;
        if (n == 1) {
            if (!validPath(tok[1])) return fail("not a path: " + quoted(tok[1].text));
            c.target = tok[1].text;
        } else if (n == 2) {
            auto x = number(tok[1]), y = number(tok[2]);
            if (!x || !y) return fail(word + " X Y needs two numbers");
            c.atPoint = true;
            c.x = *x;
            c.y = *y;
        } else {
            return fail(word + " takes a path or two numbers X Y");
        }
    } else if (word == "down" || word == "up") {
        c.kind = word == "down" ? K::Down : K::Up;
        if (n != 2) return fail(word + " takes two numbers X Y");
        auto x = number(tok[1]), y = number(tok[2]);
        if (!x || !y) return fail(word + " X Y needs two numbers");
        c.atPoint = true;
        c.x = *x;
        c.y = *y;
    } else if (word == "key") {
        c.kind = K::Key;
        if (n != 1) return fail("key takes one argument: the key name");
        auto code = keyCodeOf(tok[1].text);
        if (tok[1].quoted || !code) return fail("unknown key " + quoted(tok[1].text));
        c.target = tok[1].text;
        c.keyCode = *code;
    } else if (word == "deactivate" || word == "activate" || word == "exit-request" ||
               word == "time") {
        c.kind = word == "deactivate" ? K::Deactivate
                 : word == "activate" ? K::Activate
                 : word == "time"     ? K::Time
                                      : K::ExitRequest;
        if (n != 0) return fail(word + " takes no arguments");
    } else if (word == "dialog") {
        c.kind = K::Dialog;
        if (n != 1) return fail("dialog takes one argument: the button position");
        auto v = count(tok[1], 1000);
        if (!v)
            return fail("dialog needs a button position (0, 1, ...), not " + quoted(tok[1].text));
        c.amount = *v;
    } else if (word == "net") {
        c.kind = K::Net;
        if (n != 1 || tok[1].quoted || (tok[1].text != "on" && tok[1].text != "off"))
            return fail("net takes on or off");
        c.on = tok[1].text == "on";
    } else if (word == "hub" || word == "api") {
        c.kind = word == "hub" ? K::Hub : K::Api;
        if (n < 1) return fail(word + " needs an operation name");
        if (tok[1].quoted || !identifier(tok[1].text))
            return fail("not an operation name: " + quoted(tok[1].text));
        c.target = tok[1].text;
        for (std::size_t i = 2; i < tok.size(); ++i) {
            auto v = literal(tok[i]);
            if (!v)
                return fail("not a literal: " + quoted(tok[i].text) +
                            " (numbers, true, false, none, \"text\", fn:LABEL)");
            c.args.push_back(std::move(*v));
        }
    } else if (word == "screenshot") {
        c.kind = K::Screenshot;
        if (n > 1) return fail("screenshot takes at most one argument: the file");
        if (n == 1) c.target = tok[1].text;
        if (n == 1 && c.target.empty()) return fail("screenshot needs a file name");
    } else if (word == "dump") {
        c.kind = K::Dump;
        if (n > 1) return fail("dump takes at most one argument: the path");
        if (n == 1) {
            if (!validPath(tok[1])) return fail("not a path: " + quoted(tok[1].text));
            c.target = tok[1].text;
        }
    } else {
        return fail("unknown command " + quoted(word));
    }
    out.command = std::move(c);
    return out;
}

std::string ScriptCommand::text() const {
    using K = Kind;
    auto xy = [&] { return formatNumber(x) + " " + formatNumber(y); };
    auto pathOrXy = [&] { return atPoint ? xy() : target; };
    switch (kind) {
        case K::Tick:
            return "tick " + formatNumber(amount);
        case K::Wait:
            return "wait " + formatNumber(amount);
        case K::Click:
            return "click " + pathOrXy();
        case K::Move:
            return "move " + pathOrXy();
        case K::Down:
            return "down " + xy();
        case K::Up:
            return "up " + xy();
        case K::Key:
            return "key " + target;
        case K::Deactivate:
            return "deactivate";
        case K::Activate:
            return "activate";
        case K::ExitRequest:
            return "exit-request";
        case K::Time:
            return "time";
        case K::Dialog:
            return "dialog " + formatNumber(amount);
        case K::Net:
            return on ? "net on" : "net off";
        case K::Hub:
        case K::Api: {
            std::string s = (kind == K::Hub ? "hub " : "api ") + target;
            for (auto& a : args) s += " " + a.format();
            return s;
        }
        case K::Screenshot:
            return target.empty() ? "screenshot" : "screenshot " + quoteText(target);
        case K::Dump:
            return target.empty() ? "dump" : "dump " + target;
    }
    return {};
}

}  // namespace rt
