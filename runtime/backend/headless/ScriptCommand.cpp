/*
 * Turns one line of an automation script into a command that is ready to run. The line is cut into
 * words and quoted texts, the first word picks an entry of the command table, and that entry's
 * parser fills in the rest from the words that follow. Writing a command back goes through the
 * same entry, so each entry's parser and formatter have to agree on the syntax.
 */
#include "backend/headless/ScriptCommand.h"

#include "backend/headless/ScriptCommandTable.h"
#include "log/Trace.h"

namespace rt {

namespace {

// The value of two hexadecimal digits, or -1.
int hexByte(std::string_view s) {
    // Reads just the first two characters, so the caller may pass the whole rest of a line: "4a9"
    // gives 4 * 16 + 10 = 74.
    int v = 0;
    if (s.size() < 2) return -1;
    for (char h : s.substr(0, 2)) {
        int d = h >= '0' && h <= '9'   ? h - '0'
                : h >= 'a' && h <= 'f' ? h - 'a' + 10
                : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                       : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Splits on blanks; a double-quoted token may hold blanks and the escapes \" \\ \n, and
// \r \t \xHH: every escape a command written back (text()) uses, so that it reads back.
bool tokenize(std::string_view line, std::vector<ScriptToken>& out, std::string& error) {
    // A NUL would cut a text short wherever it is handed on as a C string.
    if (line.find('\0') != std::string_view::npos) {
        error = "a line may not hold a NUL character";
        return false;
    }
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        ScriptToken t;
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
                    // A backslash that ends the line leaves `closed` false and is reported as a
                    // missing closing quote.
                    if (i >= line.size()) break;
                    char e = line[i++];
                    if (e == 'n' || e == 'r' || e == 't') {
                        t.text += e == 'n' ? '\n' : e == 'r' ? '\r' : '\t';
                    } else if (e == 'x') {
                        // At the end of the line this is an empty view, which hexByte refuses.
                        int v = hexByte(line.substr(i));
                        if (v < 0) {
                            error = "\\x in a text needs two hexadecimal digits";
                            return false;
                        }
                        // The search at the top sees only raw characters, so a NUL spelt as an
                        // escape has to be caught here.
                        if (v == 0) {
                            error = "a text may not hold a NUL character (\\x00)";
                            return false;
                        }
                        t.text += static_cast<char>(v);
                        i += 2;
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
            // Without this, "a"b would quietly become two tokens.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "a text must be followed by a blank";
                return false;
            }
        } else {
            // Inside an unquoted word, quotes and backslashes are ordinary characters.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

}  // namespace

ParsedLine parseScriptLine(std::string_view line) {
    ParsedLine out;
    std::vector<ScriptToken> tok;
    std::size_t first = line.find_first_not_of(" \t\r");
    // Only a # that comes first makes a comment; further on it belongs to its word, as in a path
    // part "#2".
    if (first == std::string_view::npos || line[first] == '#') return out;
    if (!tokenize(line, tok, out.error)) return out;
    // There is a first token, since the line holds something other than blanks.
    if (tok[0].quoted) {
        out.error = "a line must start with a command";
        return out;
    }
    const auto* entry = findScriptCommand(tok[0].text);
    if (!entry) {
        out.error = "unknown command " + quoteText(tok[0].text);
        return out;
    }
    ScriptCommand c;
    // Set before parsing: parsers shared by several commands take the name for their messages from
    // the entry.
    c.entry = entry;
    tok.erase(tok.begin());
    out.error = entry->parse(tok, c);
    // A command leaves here only when its parser accepted it, never half filled in next to an
    // error.
    if (out.error.empty()) out.command = std::move(c);
    return out;
}

std::string_view ScriptCommand::name() const {
    return entry ? entry->name : std::string_view();
}

std::string ScriptCommand::text() const {
    return entry ? entry->format(*this) : std::string();
}

}  // namespace rt
