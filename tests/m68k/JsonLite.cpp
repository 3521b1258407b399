/*
 * Reads JSON by recursive descent. Parser keeps one cursor p_ into a borrowed string. Value skips
 * blanks and dispatches on the next character to Object, Array, String or Number, each of which
 * moves the cursor past what it consumed and recurses through Value at depth + 1. Only the first
 * failure's message and offset are kept. ParseJson clears the output, parses one value and then
 * accepts nothing but whitespace after it.
 */
#include "JsonLite.h"

namespace {

class Parser {
public:
    // Only a reference is kept, so the text must outlive the parser.
    explicit Parser(const std::string& t) : t_(t) {}

    bool Value(JsonValue& v, int depth) {
        // Depth rises by one per enclosing object or array, so a value nested below 64 of them
        // fails instead of recursing further.
        if (depth > 64) return Fail("nesting too deep");
        Skip();
        if (p_ >= t_.size()) return Fail("unexpected end");
        const char c = t_[p_];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(v);
        // compare matches only the literal's characters, so "trueX" gives true here and then fails
        // later, as trailing characters at the top level.
        if (t_.compare(p_, 4, "true") == 0) {
            v.kind = JsonValue::Kind::Bool;
            v.number = 1;
            p_ += 4;
            return true;
        }
        if (t_.compare(p_, 5, "false") == 0) {
            // false leaves number at 0, and null leaves the kind Null; both rely on v being
            // default-constructed.
            v.kind = JsonValue::Kind::Bool;
            p_ += 5;
            return true;
        }
        if (t_.compare(p_, 4, "null") == 0) {
            p_ += 4;
            return true;
        }
        return Fail("unexpected character");
    }

    // Only space, newline, carriage return and tab are skipped.
    void Skip() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
    }
    bool AtEnd() {
        Skip();
        return p_ == t_.size();
    }
    std::string error;

private:
    // Once set, error is not overwritten, so nested failures report the innermost position.
    bool Fail(const char* what) {
        if (error.empty()) error = std::string(what) + " at offset " + std::to_string(p_);
        return false;
    }
    bool Object(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::Object;
        ++p_;
        Skip();
        // Handles the empty object {} without entering the key loop.
        if (p_ < t_.size() && t_[p_] == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            Skip();
            std::string key;
            if (p_ >= t_.size() || t_[p_] != '"' || !String(key)) return Fail("expected a key");
            Skip();
            if (p_ >= t_.size() || t_[p_] != ':') return Fail("expected ':'");
            ++p_;
            // members[key] creates the entry and the value is parsed straight into it.
            if (!Value(v.members[key], depth + 1)) return false;
            Skip();
            // After a comma the loop demands a key, so {"a":1,} fails with "expected a key".
            if (p_ < t_.size() && t_[p_] == ',') {
                ++p_;
                continue;
            }
            if (p_ < t_.size() && t_[p_] == '}') {
                ++p_;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }
    bool Array(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::Array;
        ++p_;
        Skip();
        if (p_ < t_.size() && t_[p_] == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            // The item is added before it is parsed. A trailing comma, as in [1,], reaches Value
            // at ']' and fails as an unexpected character.
            v.items.emplace_back();
            if (!Value(v.items.back(), depth + 1)) return false;
            Skip();
            if (p_ < t_.size() && t_[p_] == ',') {
                ++p_;
                continue;
            }
            if (p_ < t_.size() && t_[p_] == ']') {
                ++p_;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }
    // Called with p_ on the opening quote. It appends to out and leaves p_ just past the closing
    // quote.
    bool String(std::string& out) {
        ++p_;
        while (p_ < t_.size() && t_[p_] != '"') {
            if (t_[p_] == '\\') {
                // A backslash as the last character ends the loop, and the string is then reported
                // unterminated.
                if (++p_ >= t_.size()) break;
                const char e = t_[p_];
                out += e == 'n' ? '\n' : (e == 't' ? '\t' : e);  // \uXXXX is not needed by the vectors
            } else {
                out += t_[p_];
            }
            ++p_;
        }
        if (p_ >= t_.size()) return Fail("unterminated string");
        ++p_;
        return true;
    }
    bool Number(JsonValue& v) {
        v.kind = JsonValue::Kind::Number;
        bool negative = false;
        if (t_[p_] == '-') {
            negative = true;
            ++p_;
        }
        const size_t start = p_;
        uint64_t n = 0;
        while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') {
            // The guard rejects n above (2^64 - 10) / 10 before multiplying, so n * 10 + 9 can
            // never wrap past 2^64 - 1.
            if (n > (UINT64_MAX - 9) / 10) return Fail("number too large");
            n = n * 10 + static_cast<uint64_t>(t_[p_] - '0');
            ++p_;
        }
        if (p_ == start) return Fail("expected digits");
        // A fraction or exponent after the digits fails instead of being left as trailing text.
        if (p_ < t_.size() && (t_[p_] == '.' || t_[p_] == 'e' || t_[p_] == 'E')) return Fail("fractions are not supported");
        v.number = negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
        return true;
    }

    const std::string& t_;
    size_t p_ = 0;
};

}  // namespace

std::string ParseJson(const std::string& text, JsonValue& out) {
    Parser parser(text);
    // Cleared first, so after a failure out holds only what was parsed before the error.
    out = JsonValue{};
    if (!parser.Value(out, 0)) return parser.error;
    // This message carries no offset, unlike the parser's own errors.
    if (!parser.AtEnd()) return "trailing characters";
    return {};
}
