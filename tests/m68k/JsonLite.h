// A minimal JSON reader for the processor test vectors: objects, arrays, integers, strings, true/false/
// null. Malformed input gives an error text, never a crash.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    int64_t number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    const JsonValue* Find(const std::string& key) const {
        auto it = members.find(key);
        return it == members.end() ? nullptr : &it->second;
    }
    int64_t Int(const std::string& key, int64_t fallback = 0) const {
        const JsonValue* v = Find(key);
        return v && v->kind == Kind::Number ? v->number : fallback;
    }
};

// Parses text into out; returns an empty string on success, else a description of the fault.
std::string ParseJson(const std::string& text, JsonValue& out);
