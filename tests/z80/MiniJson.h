// A minimal JSON reader for the processor test vectors: objects, arrays, integers, strings, true, false,
// null. Throws std::runtime_error with the offset on malformed input (tests only).
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace minijson {

// One JSON node: kind says which member holds its content. Number and Bool both use number (true
// is 1, false 0), String uses text, Array uses items, and Object uses fields.
struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    int64_t number = 0;
    std::string text;
    std::vector<Value> items;
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, Value, std::less<>> fields;

    // Throws instead of inserting, so a field missing from a test vector fails loudly.
    const Value &operator[](std::string_view key) const {
        auto it = fields.find(key);
        if (it == fields.end())
            throw std::runtime_error("missing field " + std::string(key));
        return it->second;
    }
    bool Has(std::string_view key) const { return fields.find(key) != fields.end(); }
    int64_t Int() const {
        if (kind != Kind::Number && kind != Kind::Bool)
            throw std::runtime_error("not a number");
        return number;
    }
};

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // The whole input must be one value plus whitespace: "1 2" fails with trailing characters at
    // offset 2.
    Value Parse() {
        Value v = ParseValue();
        SkipSpace();
        if (pos_ != text_.size())
            Fail("trailing characters");
        return v;
    }

private:
    [[noreturn]] void Fail(const char *what) const {
        throw std::runtime_error(std::string("JSON: ") + what + " at offset " + std::to_string(pos_));
    }
    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Skips whitespace first, so callers always see the next significant character, and fails at
    // the end of input.
    char Peek() {
        SkipSpace();
        if (pos_ >= text_.size())
            Fail("unexpected end");
        return text_[pos_];
    }
    void Expect(char c) {
        if (Peek() != c)
            Fail("unexpected character");
        ++pos_;
    }
    // Skips no whitespace and checks no word boundary. It relies on ParseValue's Peek having
    // skipped already, and "trueX" parses true, after which the top-level check rejects the X.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }
    std::string ParseString() {
        Expect('"');
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c == '\\') {
                if (pos_ >= text_.size())
                    Fail("bad escape");
                c = text_[pos_++];
                if (c == 'n')
                    c = '\n';
                else if (c == 't')
                    c = '\t';
                else if (c != '"' && c != '\\' && c != '/')
                    Fail("unsupported escape");
            }
            out += c;
        }
        if (pos_ >= text_.size())
            Fail("unterminated string");
        ++pos_;
        return out;
    }
    Value ParseValue() {
        Value v;
        const char c = Peek();
        if (c == '{') {
            v.kind = Value::Kind::Object;
            ++pos_;
            if (Peek() == '}')
                return ++pos_, v;
            for (;;) {
                std::string key = ParseString();
                Expect(':');
                // emplace keeps the first of duplicate keys: {"a":1,"a":2} yields a = 1.
                v.fields.emplace(std::move(key), ParseValue());
                // A trailing comma fails: after ',' the loop expects a quoted key, so {"a":1,}
                // stops at the brace.
                if (Peek() == ',') {
                    ++pos_;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Value::Kind::Array;
            ++pos_;
            if (Peek() == ']')
                return ++pos_, v;
            for (;;) {
                v.items.push_back(ParseValue());
                // For [1,] the next ParseValue meets ']' and fails as an unexpected character.
                if (Peek() == ',') {
                    ++pos_;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Value::Kind::String;
            v.text = ParseString();
            return v;
        }
        if (Literal("true"))
            return v.kind = Value::Kind::Bool, v.number = 1, v;
        if (Literal("false"))
            return v.kind = Value::Kind::Bool, v;
        if (Literal("null"))
            return v;
        bool negative = false;
        // The digits must follow the minus sign directly: "- 1" fails.
        if (c == '-')
            negative = true, ++pos_;
        if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9')
            Fail("unexpected character");
        int64_t n = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            // The guard is conservative: after 18 digits of 9223372036854775807, n is
            // 922337203685477580, above 922337203685477579, so INT64_MAX itself is rejected.
            if (n > (INT64_MAX - 9) / 10)
                Fail("number too large");
            n = n * 10 + (text_[pos_++] - '0');
        }
        // Fractions and exponents are rejected, not truncated: "1.5" fails at offset 1.
        if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E'))
            Fail("only integers are supported");
        v.kind = Value::Kind::Number;
        v.number = negative ? -n : n;
        return v;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// Parses a whole document in one call; the parser holds a view, so text must outlive the call
// only.
inline Value Parse(std::string_view text) {
    return Parser(text).Parse();
}

} // namespace minijson
