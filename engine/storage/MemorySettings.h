#pragma once
// Settings kept in memory only: the store tests hand to game services. Same contract as the SQLite
// store (typed values, defaults, wrong-type reads answer the default); nothing survives the object.

#include <map>
#include <string>
#include <variant>

#include "engine/storage/Settings.h"

namespace engine {

class MemorySettings final : public Settings {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Flush() override {}

    /// Number of keys held; lets a test see that nothing else was written.
    std::size_t KeyCount() const { return values_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    template <class T>
    const T* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
