#pragma once
// The outcome of reading, importing or writing a model: a value, or the text of what went wrong.
// Readers and the import return it instead of throwing, so a bad file never unwinds into game code.

#include <optional>
#include <string>
#include <utility>

namespace Frangor {

template <typename T>
class VoxResult {
public:
    static VoxResult Ok(T value) {
        VoxResult result;
        result.value_.emplace(std::move(value));
        return result;
    }
    static VoxResult Fail(std::string message) {
        VoxResult result;
        result.error_ = std::move(message);
        return result;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// Only when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    /// Empty when ok(); otherwise one line saying what is wrong and where.
    const std::string& error() const { return error_; }

private:
    VoxResult() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace Frangor
