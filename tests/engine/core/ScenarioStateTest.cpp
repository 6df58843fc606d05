// Published scene state: publishers run when collected, and go with their token (a copied token
// publishes nothing).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ScenarioState.h"

namespace engine {
namespace {

TEST(ScenarioState, PublishersRunAtCollectAndGoWithTheirToken) {
    Engine engine;
    ScenarioState& state = ScenarioState::Of(engine);
    EXPECT_EQ(&ScenarioState::Of(engine), &state);
    int score = 3;
    ScenarioState::Token scoreToken = state.Add([&](ScenarioState& s) { s.Set("score", score); });
    ScenarioState::Token other = state.Add([](ScenarioState& s) {
        s.Set("alive", true);
        s.Set("health", 0.25f);
        s.Set("phase", "fight");
    });
    score = 7;  // read when collected, not when added
    ScenarioState::Keys keys = state.Collect();
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(ScenarioState::ToText(keys["score"]), "7");
    EXPECT_EQ(ScenarioState::ToText(keys["alive"]), "true");
    EXPECT_EQ(ScenarioState::ToText(keys["health"]), "0.25");
    EXPECT_EQ(ScenarioState::ToText(keys["phase"]), "fight");

    // A copy (a component copied with its object) holds nothing; dropping it changes nothing.
    {
        ScenarioState::Token copy = other;
        EXPECT_FALSE(copy.Active());
    }
    EXPECT_EQ(state.Collect().size(), 4u);
    other.Reset();
    keys = state.Collect();
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys.count("score"));
    // Moved tokens keep their publisher; the one moved from holds nothing.
    ScenarioState::Token moved = std::move(scoreToken);
    EXPECT_FALSE(scoreToken.Active());
    EXPECT_EQ(state.Collect().size(), 1u);
    moved = ScenarioState::Token();
    EXPECT_TRUE(state.Collect().empty());
}

}  // namespace
}  // namespace engine
