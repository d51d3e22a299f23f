#include "platform/core/json_read.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {
using json = nlohmann::json;

constexpr size_t kPointerExcerpt = 120;
constexpr size_t kReasonExcerpt = 200;
constexpr size_t kTokenExcerpt = 40;

std::string pointerSegment(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Builds the value as nlohmann's own DOM parser would, with the checks on top.
class Builder final : public nlohmann::json_sax<json> {
  public:
    explicit Builder(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    json root;
    std::string error;

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        // One look into the object both finds a duplicate and makes the member's slot; a key
        // that is already there is left in k.
        Open& top = stack_.back();
        auto [it, added] = top.value->get_ref<json::object_t&>().try_emplace(std::move(k));
        if (!added) {
            error = "at " + pointer(k) + ": duplicate key \"" + excerpt(k) + "\"";
            return false;
        }
        top.member = &it->second;
        top.key = &it->first;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) override {
        std::string reason;
        if (ex.id == 406) {
            reason = "number " + excerpt(token, kTokenExcerpt) + " is out of range";
        } else {
            // nlohmann says "[json.exception.parse_error.101] parse error at line 1, column 9:
            // syntax error ..."; the place is said once, below.
            std::string_view what = ex.what();
            size_t at = what.find("parse error");
            size_t colon = at == what.npos ? what.npos : what.find(": ", at);
            reason = colon == what.npos ? std::string(what) : std::string(what.substr(colon + 2));
        }
        error = lineAndColumn(position) + ": " + excerpt(reason, kReasonExcerpt);
        return false;
    }

  private:
    // Where each open value sits is kept as a key in its parent's map (whose keys stay put) or
    // an index, and spelt out only for a message.
    struct Open {
        json* value;
        const std::string* inKey;          // its key in the parent object, or
        size_t inIndex;                    // its place in the parent array
        json* member = nullptr;            // in an object: the slot of the member being read
        const std::string* key = nullptr;  // and its key
    };

    std::string lineAndColumn(size_t offset) const {
        offset = std::min(offset, text_.size());
        std::string_view before = text_.substr(0, offset);
        size_t line = size_t(std::count(before.begin(), before.end(), '\n')) + 1;
        size_t lineStart = before.rfind('\n');
        size_t column = lineStart == before.npos ? offset : offset - lineStart - 1;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    static std::string segment(const std::string* key, size_t index) {
        return key ? pointerSegment(*key) : std::to_string(index);
    }

    // The next value's key in the innermost open object, or its index in the open array.
    std::pair<const std::string*, size_t> next() const {
        const Open& top = stack_.back();
        if (top.value->is_array()) return {nullptr, top.value->size()};
        return {top.key, 0};
    }

    std::string pointer(std::string_view last) const {
        std::string p;
        for (size_t i = 1; i < stack_.size(); ++i)
            p += "/" + segment(stack_[i].inKey, stack_[i].inIndex);
        p += "/" + pointerSegment(last);
        return excerpt(p, kPointerExcerpt);
    }

    json* place(json&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Open& top = stack_.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(v));
            return &top.value->back();
        }
        *top.member = std::move(v);
        return top.member;
    }

    template <class V>
    bool put(V&& v) {
        place(json(std::forward<V>(v)));
        return true;
    }

    bool open(json&& container) {
        auto [key, index] = stack_.empty() ? std::pair<const std::string*, size_t>{} : next();
        if (int(stack_.size()) >= maxDepth_) {
            error = "at " + pointer(key ? *key : std::to_string(index)) +
                    ": values nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        json* where = place(std::move(container));
        stack_.push_back({where, key, index});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    std::string_view text_;
    int maxDepth_;
    std::vector<Open> stack_;
};

// Cuts at most max bytes from the front (or, with fromEnd, the back) without splitting a UTF-8
// sequence.
std::string_view cut(std::string_view s, size_t max, bool fromEnd) {
    if (s.size() <= max) return s;
    if (!fromEnd) {
        size_t n = max;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
        return s.substr(0, n);
    }
    size_t start = s.size() - max;
    while (start < s.size() && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
        ++start;
    return s.substr(start);
}

void appendShown(std::string& out, std::string_view s) {
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
}

std::string compact(const json& v) {
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Stops once out is past max: every level adds a bracket first, so this recurses at most about
// max levels deep whatever the value's depth.
void writeBounded(const json& v, std::string& out, size_t max) {
    if (out.size() > max) return;
    if (v.is_array() || v.is_object()) {
        out += v.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (out.size() > max) return;
            if (!first) out += ',';
            first = false;
            if (v.is_object()) out += compact(std::string(cut(it.key(), max, false))) + ":";
            writeBounded(*it, out, max);
        }
        out += v.is_array() ? ']' : '}';
        return;
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        out += compact(std::string(cut(s, max + 1, false)));
        return;
    }
    out += compact(v);
}

}  // namespace

json parseJson(std::string_view text, int maxDepth) {
    Builder b(text, maxDepth);
    if (!json::sax_parse(text.begin(), text.end(), &b)) throw JsonError(b.error);
    return std::move(b.root);
}

int jsonDepth(const json& value) {
    int deepest = 0;
    std::vector<std::pair<const json*, int>> todo{{&value, 0}};
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& e : *v)
            todo.push_back({&e, depth + 1});
    }
    return deepest;
}

std::string excerpt(std::string_view text, size_t max) {
    std::string out;
    if (text.size() <= max) {
        appendShown(out, text);
        return out;
    }
    size_t head = max * 2 / 3;
    appendShown(out, cut(text, head, false));
    out += "...";
    appendShown(out, cut(text, max - head, true));
    return out;
}

std::string jsonExcerpt(const json& value, size_t max) {
    std::string out;
    writeBounded(value, out, max);
    if (out.size() <= max) return out;
    return std::string(cut(out, max, false)) + "...";
}

}  // namespace engine
