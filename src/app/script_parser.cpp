// Script text to commands, checked against the command table: every argument is read and
// range-checked here, so a handler gets only values it can use.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/help_text.h"
#include "app/script_command.h"
#include "app/state.h"
#include "platform/core/datetime.h"

namespace app {
using json = nlohmann::json;

namespace {
// Deeper JSON than this is refused before it is parsed: comparing, printing and storing nested
// values recurses.
constexpr int kMostJsonDepth = 64;

// The carriage return is in the set so that lines ending in CR LF read the same as plain ones.
std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// Words of a command line: a quoted word may hold spaces; brackets and quotes inside a bare
// word (a state path) keep it whole.
class Words {
  public:
    // Keeps a view and not a copy, so the line must outlive this object. Copying a Words is cheap
    // and copies its position, which is how findRow looks ahead without using up words.
    explicit Words(std::string_view s) : s_(s) {}
    bool done() {
        skip();
        return i_ >= s_.size();
    }
    // Ask before next(), which strips the quotes and leaves no sign that the word had them.
    bool quotedNext() {
        skip();
        return i_ < s_.size() && s_[i_] == '"';
    }
    std::string next() {
        skip();
        std::string w;
        if (i_ < s_.size() && s_[i_] == '"') {
            ++i_;
            while (i_ < s_.size() && s_[i_] != '"') {
                // A backslash makes the next character literal, so "a\"b" reads as a"b. There are
                // no other escapes here: \n gives a plain n.
                if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
                w += s_[i_++];
            }
            if (i_ >= s_.size()) fail("unclosed quote");
            ++i_;
            return w;
        }
        bool inQuote = false;
        int depth = 0;
        // Blanks end the word only outside quotes and brackets, so objects["Main Menu"].text is
        // one word. Its quotes and brackets are kept for parsePath to read, and an unclosed one
        // runs to the end of the line and is reported there.
        while (i_ < s_.size() && (inQuote || depth > 0 || (s_[i_] != ' ' && s_[i_] != '\t'))) {
            char c = s_[i_++];
            if (c == '"') inQuote = !inQuote;
            if (!inQuote && c == '[') ++depth;
            if (!inQuote && c == ']') --depth;
            w += c;
        }
        return w;
    }
    // Takes all that is left, inner blanks and quotes included, so done() is true afterwards.
    std::string rest() {
        skip();
        std::string r = trim(s_.substr(i_));
        i_ = s_.size();
        return r;
    }

  private:
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t'))
            ++i_;
    }
    std::string_view s_;
    size_t i_ = 0;
};

// Fifteen significant digits print a limit as it was written, 0.1 as 0.1 and 100.0 as 100.
std::string formatNumber(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

std::string usageOf(const CommandRow& row) {
    std::string u = row.name;
    for (const Param& p : row.params)
        u += std::string(" ") + (p.optional ? "[" : "") + p.name + (p.optional ? "]" : "");
    return u;
}

// Gives at least one part and keeps empty ones: "a||b" gives "a", "" and "b".
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t a = 0;
    for (size_t b; (b = s.find(sep, a)) != std::string_view::npos; a = b + 1)
        parts.emplace_back(s.substr(a, b - a));
    parts.emplace_back(s.substr(a));
    return parts;
}

// How deep arrays and objects nest in JSON text (strings skipped).
int jsonDepth(std::string_view s) {
    // Counts without checking that brackets pair up: [[1],{"a":[2]}] gives 3. After a stray closer
    // the count may be too low, but json::parse stops at that same closer and gets no deeper.
    int depth = 0, most = 0;
    bool inString = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // The character after a backslash is skipped, so an escaped quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            most = std::max(most, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return most;
}

json parseJsonValue(const std::string& text, const char* what) {
    if (jsonDepth(text) > kMostJsonDepth)
        fail(std::string(what) + " " + excerpt(text) + " nests deeper than " +
             std::to_string(kMostJsonDepth) + " levels");
    // JSON errors are turned into ScriptFailure, the one type parseScript catches. A number such
    // as 1e999 is well-formed but does not fit a double, hence the second handler.
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        fail(std::string(what) + " " + excerpt(text) +
             " is not a JSON value (strings need quotes; the error is at character " +
             std::to_string(e.byte) + ")");
    } catch (const json::out_of_range&) {
        fail(std::string(what) + " " + excerpt(text) + " holds a number out of range");
    }
}

// Reads one parameter's argument from w and moves w past it. An absent optional one comes back
// with given not set, so handlers can tell it from an empty text.
ScriptArg read(Words& w, const Param& p, const CommandRow& row) {
    ScriptArg a;
    if (w.done()) {
        if (p.optional) return a;
        fail(std::string(row.name) + " needs " + p.name + " (" + usageOf(row) + ")");
    }
    a.given = true;
    const std::string where = std::string(row.name) + " " + p.name;
    a.quoted = w.quotedNext();
    // Text and Json take the rest of the line, so such a parameter has to be the last in its row;
    // a required one after it would find nothing.
    a.text = p.kind == ArgKind::Text || p.kind == ArgKind::Json ? w.rest() : w.next();
    switch (p.kind) {
        case ArgKind::Word:
            break;
        // The parsed path is dropped and the text kept. This proves the form and the first part,
        // not that the object or field exists when the command runs.
        case ArgKind::Path: {
            std::string why;
            if (!parsePath(a.text, why)) fail(where + " " + excerpt(a.text) + ": " + why);
            break;
        }
        // Without a leading quote the text is taken as it stands, including any quotes further on.
        case ArgKind::Text:
            // A quoted value is a JSON string: "Zoe \"Q\"", "42" (text, not a number).
            if (a.quoted) {
                json s = parseJsonValue(a.text, where.c_str());
                if (!s.is_string()) fail(where + " " + excerpt(a.text) + " is not one text");
                a.text = s.get<std::string>();
            }
            break;
        case ArgKind::Json:
            a.json = parseJsonValue(a.text, where.c_str());
            break;
        case ArgKind::Whole: {
            const char* b = a.text.data();
            const char* e = b + a.text.size();
            // The parse must use up the whole word: "12x" stops at the x and is refused. With a
            // range of 1 to 10, "11" parses but fails the limit, and a value too big for the type
            // sets ec.
            auto [end, ec] = std::from_chars(b, e, a.whole);
            if (a.text.empty() || end != e || ec != std::errc() || a.whole < p.wholeLo ||
                a.whole > p.wholeHi)
                fail(where + " must be a whole number from " + std::to_string(p.wholeLo) + " to " +
                     std::to_string(p.wholeHi) + ", not " + excerpt(a.text));
            break;
        }
        case ArgKind::Number: {
            const char* b = a.text.data();
            const char* e = b + a.text.size();
            // from_chars accepts "inf" and "nan". The finite test is needed because a NaN compares
            // false with both limits and would pass them.
            auto [end, ec] = std::from_chars(b, e, a.number);
            if (a.text.empty() || end != e || ec != std::errc() || !std::isfinite(a.number) ||
                a.number < p.lo || a.number > p.hi)
                fail(where + " must be a number from " + formatNumber(p.lo) + " to " +
                     formatNumber(p.hi) + ", not " + excerpt(a.text));
            break;
        }
        case ArgKind::Choice: {
            // The parameter's name is also its list of values: "on|off" takes exactly "on" or
            // "off", case included, and is what usage and errors show.
            auto words = split(p.name, '|');
            if (std::find(words.begin(), words.end(), a.text) == words.end())
                fail(std::string(row.name) + " needs " + p.name + ", not " + excerpt(a.text));
            break;
        }
        case ArgKind::Compare: {
            static const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
            if (std::find(std::begin(kOps), std::end(kOps), a.text) == std::end(kOps))
                fail("unknown comparison " + excerpt(a.text) + " (use ==, !=, <, <=, >, >= or ~=)");
            break;
        }
        // Checked here but left as text, so the handler has to parse it again.
        case ArgKind::DateTime:
            if (!engine::DateTime::parseIso(a.text))
                fail(where + " " + excerpt(a.text) + " is not a date-time like " +
                     "2026-12-22T23:59:00");
            break;
    }
    return a;
}

// The row whose name is the most leading words of the line.
const CommandRow& findRow(std::string_view line, Words& w) {
    // The longest name wins whatever the table order: with rows "a" and "a b", the line "a b c"
    // picks "a b" and leaves w at "c". The returned row is kept by pointer in the command, so the
    // table must outlive it.
    const CommandRow* best = nullptr;
    size_t bestWords = 0;
    Words bestRest = w;
    for (const CommandRow& row : commandTable()) {
        auto names = split(row.name, ' ');
        Words probe = w;
        bool match = true;
        // A quoted word does not match a name, so quoting makes it an argument even if it spells a
        // command's second word.
        for (const std::string& n : names)
            if (probe.done() || probe.quotedNext() || probe.next() != n) {
                match = false;
                break;
            }
        if (match && names.size() > bestWords) {
            best = &row;
            bestWords = names.size();
            bestRest = probe;
        }
    }
    // If the first word starts some longer names, those are listed with their usage; otherwise it
    // is reported as unknown.
    if (!best) {
        Words probe = w;
        std::string first = probe.next();
        std::string family;
        for (const CommandRow& row : commandTable()) {
            auto names = split(row.name, ' ');
            if (names.size() > 1 && names[0] == first)
                family += (family.empty() ? "" : ", ") + usageOf(row);
        }
        if (!family.empty())
            fail(excerpt(trim(line)) + " is not a command; " + first + " commands are: " + family);
        fail("unknown command " + excerpt(first) + "; plimbo --help lists the commands");
    }
    w = bestRest;
    return *best;
}
}  // namespace

// Never returns. The checks in this code rely on that and go on as if the bad case were gone.
void fail(const std::string& message) {
    throw ScriptFailure(message);
}

ScriptCommand parseCommand(std::string_view line, int lineNumber) {
    Words w(line);
    ScriptCommand c;
    c.line = lineNumber;
    c.row = &findRow(line, w);
    // An absent optional argument still gets its entry, so args lines up with the row's params and
    // a handler can index by position.
    for (const Param& p : c.row->params)
        c.args.push_back(read(w, p, *c.row));
    if (!w.done())
        fail("unexpected " + excerpt(w.rest()) + " at the end of the line (" + usageOf(*c.row) +
             ")");
    return c;
}

// All or nothing: the result holds either the commands or the first error with its line, so a
// script with a mistake in its last line does not run at all.
ParsedScript parseScript(std::string_view text) {
    ParsedScript out;
    int n = 0;
    size_t at = 0;
    // Equality lets the last line through without a newline. A closing newline gives one more
    // empty line, which is skipped.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++n;
        size_t hash = std::string_view::npos;
        bool quoted = false;
        // A # inside quotes is part of the text; outside them it starts a comment even in the
        // middle of a word.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                hash = i;
                break;
            }
        }
        std::string cmd = trim(line.substr(0, hash));
        if (cmd.empty()) continue;
        try {
            out.commands.push_back(parseCommand(cmd, n));
        } catch (const ScriptFailure& e) {
            out.error = ScriptError{n, e.what()};
            out.commands.clear();
            return out;
        }
    }
    return out;
}

// Uses the same usage text as the error messages, in table order.
std::string commandHelp() {
    std::string out;
    for (const CommandRow& row : commandTable())
        out += helpEntry(usageOf(row), row.help, 27);
    return out;
}

// The kind is left at Param's own default.
Param word(const char* name) {
    return {.name = name};
}
Param optionalWord(const char* name) {
    return {.name = name, .optional = true};
}
Param text(const char* name) {
    return {.name = name, .kind = ArgKind::Text};
}
// Arguments are filled from left to right, so an optional one belongs after the required ones.
Param optionalText(const char* name) {
    return {.name = name, .kind = ArgKind::Text, .optional = true};
}
Param jsonValue(const char* name) {
    return {.name = name, .kind = ArgKind::Json};
}
// Both limits are allowed values, here and in number().
Param whole(const char* name, uint64_t lo, uint64_t hi) {
    return {.name = name, .kind = ArgKind::Whole, .wholeLo = lo, .wholeHi = hi};
}
Param number(const char* name, double lo, double hi) {
    return {.name = name, .kind = ArgKind::Number, .lo = lo, .hi = hi};
}
Param choice(const char* words) {
    return {.name = words, .kind = ArgKind::Choice};
}
Param comparison() {
    return {.name = "OP", .kind = ArgKind::Compare};
}
Param statePath() {
    return {.name = "PATH", .kind = ArgKind::Path};
}
Param dateTime() {
    return {.name = "ISO-DATETIME", .kind = ArgKind::DateTime};
}

}  // namespace app
