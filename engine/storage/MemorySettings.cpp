/*
 * Keeps typed settings in one map from key to variant. The getters share Find, which gives a
 * pointer only when the key exists and holds the requested type; otherwise they return the
 * caller's default. The setters replace value and type together, so after SetFloat a GetInt on the
 * same key answers its default.
 */
#include "engine/storage/MemorySettings.h"

namespace engine {

template <class T>
const T* MemorySettings::Find(std::string_view key) const {
    // The map's transparent comparator allows a lookup by string_view without building a
    // std::string.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int MemorySettings::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void MemorySettings::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

float MemorySettings::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void MemorySettings::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

std::string MemorySettings::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void MemorySettings::SetString(std::string_view key, std::string_view value) {
    // The explicit std::string is needed: the variant does not convert from a string_view.
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

// Ignores the type, so it can be true for a key whose typed getter still returns the default.
bool MemorySettings::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void MemorySettings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemorySettings::DeleteAll() {
    values_.clear();
}

}  // namespace engine
