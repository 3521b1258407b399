/*
 * Parses JSON text by recursive descent over a string_view with a single read offset, filling a
 * JsonValue tree in place. ParseJson drives a Parser through Document, which reads one value and
 * then allows only whitespace. Each kind of value has its own method, which advances the offset
 * past what it consumed. The first failure records its message and offset, and every caller
 * returns false up the chain. JsonValue's look-ups then read the finished tree, either leniently
 * with fallbacks or strictly with exceptions.
 */
#include "JsonReader.h"

#include <stdexcept>

namespace testkit {

namespace {

// Values nested deeper than this fail instead of recursing further, which bounds the recursion for
// any input.
constexpr int kMaxDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}

    bool Document(JsonValue &v) {
        if (!Value(v, 0))
            return false;
        Skip();
        return p_ == t_.size() || Fail("trailing characters");
    }

    std::string error;

private:
    bool Fail(const char *what) {
        // Only the first message is kept, so the innermost failure and its offset survive the more
        // general messages of callers, such as Object's "expected a key" after an unterminated
        // string.
        if (error.empty())
            error = std::string(what) + " at offset " + std::to_string(p_);
        return false;
    }
    void Skip() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t'))
            ++p_;
    }
    bool At(char c) {
        Skip();
        return p_ < t_.size() && t_[p_] == c;
    }
    // Matches the exact characters at the current offset without skipping whitespace first; Value
    // has already skipped it.
    bool Word(std::string_view w) {
        if (t_.substr(p_, w.size()) != w)
            return false;
        p_ += w.size();
        return true;
    }

    // depth is 0 at the top level and grows by one for each enclosing array or object, so 65
    // nested arrays are read and a 66th fails.
    bool Value(JsonValue &v, int depth) {
        if (depth > kMaxDepth)
            return Fail("nesting too deep");
        Skip();
        if (p_ >= t_.size())
            return Fail("unexpected end");
        const char c = t_[p_];
        if (c == '{')
            return Object(v, depth);
        if (c == '[')
            return Array(v, depth);
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return Number(v);
        if (Word("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.number = 1;
            return true;
        }
        if (Word("false")) {
            v.kind = JsonValue::Kind::Bool;
            return true;
        }
        // null leaves the value as it was passed in, and every caller passes a freshly
        // default-constructed value, so it stays Null.
        if (Word("null"))
            return true;
        return Fail("unexpected character");
    }

    bool Object(JsonValue &v, int depth) {
        v.kind = JsonValue::Kind::Object;
        ++p_;
        // At skips whitespace, so an empty object may contain spaces; a trailing comma, as in
        // {"a":1,}, falls to "expected a key".
        if (At('}'))
            return ++p_, true;
        for (;;) {
            std::string key;
            if (!At('"') || !String(key))
                return Fail("expected a key");
            if (!At(':'))
                return Fail("expected ':'");
            ++p_;
            JsonValue member;
            if (!Value(member, depth + 1))
                return false;
            v.members.emplace(std::move(key), std::move(member)); // the first of repeated keys counts
            if (At(',')) {
                ++p_;
                continue;
            }
            if (At('}'))
                return ++p_, true;
            return Fail("expected ',' or '}'");
        }
    }

    bool Array(JsonValue &v, int depth) {
        v.kind = JsonValue::Kind::Array;
        ++p_;
        if (At(']'))
            return ++p_, true;
        for (;;) {
            // The item is appended before it is parsed so it can be filled in place; a failure
            // leaves a partial item, but ParseJson discards the whole tree.
            v.items.emplace_back();
            if (!Value(v.items.back(), depth + 1))
                return false;
            if (At(',')) {
                ++p_;
                continue;
            }
            if (At(']'))
                return ++p_, true;
            return Fail("expected ',' or ']'");
        }
    }

    bool String(std::string &out) {
        ++p_; // the opening quote
        while (p_ < t_.size() && t_[p_] != '"') {
            char c = t_[p_++];
            if (c == '\\') {
                // A backslash as the last character breaks out of the loop, and the check after
                // the loop then reports an unterminated string.
                if (p_ >= t_.size())
                    break;
                // \u is not used by the vectors.
                constexpr std::string_view kEscaped = "ntrbf\"\\/", kMeant = "\n\t\r\b\f\"\\/";
                const size_t k = kEscaped.find(t_[p_++]);
                if (k == std::string_view::npos)
                    return Fail("unsupported escape");
                // The escape letter's position in kEscaped picks the character at the same
                // position in kMeant: 'n' at position 0 gives a newline.
                c = kMeant[k];
            }
            out += c;
        }
        if (p_ >= t_.size())
            return Fail("unterminated string");
        ++p_;
        return true;
    }

    bool Number(JsonValue &v) {
        v.kind = JsonValue::Kind::Number;
        const bool negative = t_[p_] == '-';
        if (negative)
            ++p_;
        const size_t start = p_;
        // Accumulated as a magnitude; -2^63 is the one value whose magnitude is above INT64_MAX.
        const uint64_t limit = uint64_t(INT64_MAX) + (negative ? 1 : 0);
        uint64_t n = 0;
        while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') {
            const auto digit = uint64_t(t_[p_] - '0');
            // This is n * 10 + digit <= limit rearranged so it cannot overflow. For
            // 9223372036854775808 the last step has n = 922337203685477580 and (limit - 8) / 10 =
            // 922337203685477579, so it fails. With a leading minus the limit is one higher, and
            // the same digits give -2^63.
            if (n > (limit - digit) / 10)
                return Fail("number too large");
            n = n * 10 + digit;
            ++p_;
        }
        if (p_ == start)
            return Fail("expected digits");
        if (p_ < t_.size() && (t_[p_] == '.' || t_[p_] == 'e' || t_[p_] == 'E'))
            return Fail("only integers are read");
        // 0 - n is computed in unsigned arithmetic before the conversion, so the most negative
        // value is reached without signed overflow.
        v.number = negative ? int64_t(0 - n) : int64_t(n);
        return true;
    }

    std::string_view t_;
    size_t p_ = 0;
};

} // namespace

const JsonValue *JsonValue::Find(std::string_view key) const {
    auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

// Unlike the strict Int(), a boolean member here gives the fallback rather than its 0 or 1.
int64_t JsonValue::Int(std::string_view key, int64_t fallback) const {
    const JsonValue *v = Find(key);
    return v && v->kind == Kind::Number ? v->number : fallback;
}

const JsonValue &JsonValue::operator[](std::string_view key) const {
    const JsonValue *v = Find(key);
    if (!v)
        throw std::runtime_error("missing field " + std::string(key));
    return *v;
}

int64_t JsonValue::Int() const {
    if (kind != Kind::Number && kind != Kind::Bool)
        throw std::runtime_error("not a number");
    return number;
}

// out is cleared before parsing and again on failure, so a failed parse never leaves a partial
// tree behind.
std::string ParseJson(std::string_view text, JsonValue &out) {
    out = JsonValue{};
    Parser parser(text);
    if (!parser.Document(out)) {
        out = JsonValue{};
        return parser.error;
    }
    return {};
}

JsonValue ParseJsonOrThrow(std::string_view text) {
    JsonValue v;
    const std::string error = ParseJson(text, v);
    if (!error.empty())
        throw std::runtime_error("JSON: " + error);
    return v;
}

} // namespace testkit
