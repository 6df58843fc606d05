/*
 * Collects key/value facts on request from publishers that come and go. Add hands out a token tied
 * to one table entry; Collect runs the entries, each writing through Set into the shared keys_
 * map, and returns the result.
 */
#include "engine/core/ScenarioState.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"

namespace engine {

ScenarioState::Token& ScenarioState::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        Reset();
        table_ = std::move(other.table_);
        id_ = other.id_;
        other.table_.reset();
    }
    return *this;
}

void ScenarioState::Token::Reset() {
    // The token holds the table weakly, so lock() fails once the state is gone and nothing is
    // erased.
    if (auto table = table_.lock())
        std::erase_if(*table, [this](const auto& entry) { return entry.first == id_; });
    table_.reset();
}

ScenarioState& ScenarioState::Of(Engine& engine) {
    if (ScenarioState* state = engine.Service<ScenarioState>()) return *state;
    return engine.SetService(std::make_unique<ScenarioState>());
}

ScenarioState::Token ScenarioState::Add(Publisher publisher) {
    Token token;
    token.table_ = publishers_;
    token.id_ = nextId_++;
    publishers_->emplace_back(token.id_, std::move(publisher));
    return token;
}

ScenarioState::Keys ScenarioState::Collect() {
    keys_.clear();
    // A copy: a publisher may drop its own token.
    const auto publishers = *publishers_;
    for (const auto& entry : publishers)
        entry.second(*this);
    // Moving hands the map over without a copy; the clear() at the next call makes keys_ usable
    // again.
    return std::move(keys_);
}

std::string ScenarioState::ToText(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&value)) {
        char text[40];
        // Nine significant digits: 0.1 gives "0.1", 1234567890.0 gives "1.23456789e+09".
        std::snprintf(text, sizeof text, "%.9g", *d);
        return text;
    }
    return std::get<std::string>(value);
}

}  // namespace engine
