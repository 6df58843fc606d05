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
// records. A record declared with ENGINE_JSON_RECORD needs every field present and of its type;
// one declared with ENGINE_JSON_RECORD_WITH_DEFAULTS keeps the field's default when the key is
// missing or holds another type (stored data written by an older or newer build still reads), so
// only text that is not JSON fails. Nothing here throws to the caller.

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

/// Like ENGINE_JSON_RECORD, but reading keeps a field's default where its key is missing or its
/// value is of another type, and a value that is not an object gives the default record.
#define ENGINE_JSON_RECORD_WITH_DEFAULTS(Type, ...)                                               \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
    }                                                                                             \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_FROM_OR_KEEP, __VA_ARGS__))          \
    }
#define ENGINE_JSON_FROM_OR_KEEP(field) \
    ::engine::detail::ReadOrKeep(nlohmann_json_j, #field, nlohmann_json_t.field);

namespace engine {

namespace detail {
/// Sets `field` from `json[key]` when the key is there and converts; otherwise leaves it.
template <class F>
void ReadOrKeep(const nlohmann::ordered_json& json, const char* key, F& field) {
    if (!json.is_object()) return;
    const auto found = json.find(key);
    if (found == json.end()) return;
    try {
        F value = found->template get<F>();
        field = std::move(value);
    } catch (const nlohmann::json::exception&) {
        // Another type under the key: the default stands.
    }
}
}  // namespace detail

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
