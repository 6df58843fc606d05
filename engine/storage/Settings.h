#pragma once
// Key-value stored settings: ints, floats and strings by key, with defaults. Game services (the
// data managers, the daily rewards, the progress stores) read and write through this interface;
// the program uses SqliteSettings, tests use MemorySettings. Main thread only.
//
// A key holds one value of one type. Writing a key replaces its value and its type. Reading a key
// with the wrong type (GetInt on a string) answers the default, as reading a missing key does.

#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    virtual ~Settings() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    /// True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    /// Removes one key; a missing key is not an error.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Makes every write so far durable on disk (a no-op for stores that have no disk).
    virtual void Flush() = 0;
};

}  // namespace engine
