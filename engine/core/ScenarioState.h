#pragma once
// What the running scene says about itself, as flat keys: a score, a health, the units alive,
// the debris in flight. A scene adds one small publisher when it is built and keeps the token;
// scripted sessions (their `expect` lines and JSON report) and tests call Collect() to read the
// keys as they are at that moment. Publishers run only when asked, so publishing costs nothing
// per frame. Main thread only.
//
//   struct Score final : engine::ComponentOf<Score> {
//       engine::ScenarioState::Token token;
//       void OnCreated() override {
//           token = engine::ScenarioState::Of(OwnerEngine()).Add([this](auto& state) {
//               state.Set("score", points);
//           });
//       }
//   };

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Engine;

class ScenarioState {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;
    using Keys = std::map<std::string, Value>;
    using Publisher = std::function<void(ScenarioState&)>;

    /// Removes its publisher when destroyed (or reset); harmless after the state is gone. A copy
    /// (a component copied with its object) starts empty: the copy publishes on its own.
    class Token {
    public:
        Token() = default;
        ~Token() { Reset(); }
        Token(Token&& other) noexcept = default;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) {}
        Token& operator=(const Token& other) {
            if (this != &other) Reset();
            return *this;
        }
        void Reset();
        bool Active() const { return !table_.expired(); }

    private:
        friend class ScenarioState;
        std::weak_ptr<std::vector<std::pair<int, Publisher>>> table_;
        int id_ = 0;
    };

    /// The engine's state, made on first use.
    static ScenarioState& Of(Engine& engine);

    /// Adds a publisher; it runs at every Collect() while the token lives.
    [[nodiscard]] Token Add(Publisher publisher);

    // For publishers: sets a key of the collection being made.
    void Set(const std::string& key, bool value) { keys_[key] = value; }
    void Set(const std::string& key, int value) { keys_[key] = std::int64_t{value}; }
    void Set(const std::string& key, std::int64_t value) { keys_[key] = value; }
    void Set(const std::string& key, std::size_t value) {
        keys_[key] = static_cast<std::int64_t>(value);
    }
    void Set(const std::string& key, double value) { keys_[key] = value; }
    void Set(const std::string& key, float value) { keys_[key] = static_cast<double>(value); }
    void Set(const std::string& key, std::string value) { keys_[key] = std::move(value); }
    void Set(const std::string& key, const char* value) { keys_[key] = std::string(value); }

    /// Runs every publisher, in the order added, and returns the keys they set.
    Keys Collect();
    /// A value as text: true/false, integers plainly, other numbers with up to 9 digits.
    static std::string ToText(const Value& value);

private:
    std::shared_ptr<std::vector<std::pair<int, Publisher>>> publishers_ =
        std::make_shared<std::vector<std::pair<int, Publisher>>>();
    int nextId_ = 1;
    Keys keys_;
};

}  // namespace engine
