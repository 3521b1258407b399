// A small JSON reader for the processor test vectors: objects, arrays, integers, strings, true, false and
// null. Malformed input gives an error text (or an exception from ParseJsonOrThrow), never a crash: nesting
// is limited, numbers must fit 64 bits, and fractions, exponents and \u escapes are refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    int64_t number = 0; // numbers, and true as 1
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue, std::less<>> members;

    // Lenient look-ups: null or the fallback when the member is missing.
    const JsonValue *Find(std::string_view key) const;
    int64_t Int(std::string_view key, int64_t fallback = 0) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }

    // Strict look-ups: std::runtime_error when the member is missing or not a number (or boolean).
    const JsonValue &operator[](std::string_view key) const;
    int64_t Int() const;
};

// Parses text into out; an empty string on success, else what is wrong and where.
std::string ParseJson(std::string_view text, JsonValue &out);
// The same, throwing std::runtime_error on malformed input.
JsonValue ParseJsonOrThrow(std::string_view text);

} // namespace testkit
