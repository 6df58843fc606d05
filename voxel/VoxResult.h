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
    /// A well-formed input that costs more than a budget allows (too many cells, too many
    /// vertices): refused like a bad one, but callers may report it more mildly.
    static VoxResult OverBudget(std::string message) {
        VoxResult result = Fail(std::move(message));
        result.overBudget_ = true;
        return result;
    }
    /// Re-types a failure, keeping its text and kind.
    template <typename U>
    static VoxResult FailLike(const VoxResult<U>& other) {
        return other.overBudget() ? OverBudget(other.error()) : Fail(other.error());
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// Only when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    /// Empty when ok(); otherwise one line saying what is wrong and where.
    const std::string& error() const { return error_; }
    bool overBudget() const { return overBudget_; }

private:
    VoxResult() = default;
    std::optional<T> value_;
    std::string error_;
    bool overBudget_ = false;
};

}  // namespace Frangor
