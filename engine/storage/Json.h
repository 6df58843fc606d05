#pragma once
// JSON of plain records: a struct becomes an object whose keys are its field names, in field
// order, and back. Services that store records in settings (unlock lists, progress) use it.
//
//   struct SandboxSelected { std::string name; bool unlocked = false; };
//   ENGINE_JSON_RECORD(SandboxSelected, name, unlocked)     // same namespace as the struct
//   std::string text = engine::ToJson(record);              // {"name":"x","unlocked":true}
//   engine::JsonResult<SandboxSelected> parsed = engine::FromJson<SandboxSelected>(text);
//   if (!parsed) engine::Log::Warning(parsed.error);
//
// Fields may be numbers, bools, strings, std::vector and std::map of them, and other
// records. Parsing needs every field present; nothing here throws to the caller.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// Declares the JSON form of a record: field names as keys, written in the order listed.
#define ENGINE_JSON_RECORD(Type, ...)                                                             \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
    }                                                                                             \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))                \
    }

namespace engine {

/// A parsed value, or the reason there is none.
template <class T>
struct JsonResult {
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    T& operator*() { return *value; }
    const T* operator->() const { return &*value; }
};

/// Compact JSON of `value`. Text that is not valid UTF-8 is written with replacement characters
/// instead of failing.
template <class T>
std::string ToJson(const T& value) {
    const nlohmann::ordered_json json = value;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// Parses `text` as a `T`. On malformed text, a missing field or a field of the wrong type the
/// result is empty and `error` says what went wrong and where.
template <class T>
JsonResult<T> FromJson(std::string_view text) {
    JsonResult<T> result;
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        result.error = std::string("malformed JSON: ") + e.what();
        return result;
    }
    try {
        result.value = json.get<T>();
    } catch (const nlohmann::json::exception& e) {
        result.error = std::string("JSON does not match the record: ") + e.what();
    }
    return result;
}

}  // namespace engine
