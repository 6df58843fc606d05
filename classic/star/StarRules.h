#pragma once
// StarRules: the numbers of the Star arena as plain functions, so the screens, the manager and
// the tests read one source: level targets, wave and boss counts, health and damage scaling,
// the endless and challenge grades, the timer label and the endless best-rank estimate.

#include <string>

#include "classic/star/StarTypes.h"

namespace Classic::StarRules {

struct Grade {
    std::string grade;
    int reward = 0;  ///< revive coins (endless) or weapon-progress points (challenge)
    bool operator==(const Grade&) const = default;
};

/// Score target of a level: wave x 1000 - 500 in endless, else 3500.
int TotalScores(STAR_MODES mode, int wave);
/// Enemies in a wave: [first, last] inclusive (5..9; endless wave/2 + 5 .. wave/2 + 8).
struct Range {
    int first = 0;
    int last = 0;
};
Range WaveSize(STAR_MODES mode, int wave);
/// Bosses per boss call: 1, endless wave/10 + 1.
int BossesPerCall(STAR_MODES mode, int wave);
/// Health of a fresh life of an item with base `health`.
float ItemHealth(STAR_MODES mode, int wave, float health, bool ally, bool boss,
                 float alliesHealthBonus);
/// Damage of one contact hit of an enemy with base `damage`.
float MeleeDamage(STAR_MODES mode, int wave, float damage);
/// Attack reach: 11 boss, 8 ranged, 2 melee.
float DistanceMax(bool boss, ATTACK_TYPE attack);

/// The endless grade and coins of a final score.
Grade EndlessGrade(int score);
/// The challenge grade and weapon-progress points of the remaining health and bosses killed.
Grade ChallengeGrade(float health, int bosses);

/// "m:ss" of the whole seconds of `seconds`, red in the last ten seconds.
std::string TimerLabel(double seconds);
/// The endless best-rank estimate of a stored best score.
int EndlessRankEstimate(int best);

}  // namespace Classic::StarRules
