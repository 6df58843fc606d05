/*
 * Computes the numbers of a Star match from the arguments alone, keeping no state. Goals, wave
 * sizes, boss counts, health and melee damage grow with the wave only in ENDLESS.
 */
#include "classic/star/StarRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/NumberText.h"

namespace Classic::StarRules {

int TotalScores(STAR_MODES mode, int wave) {
    return mode == STAR_MODES::ENDLESS ? wave * 1000 - 500 : 3500;
}

Range WaveSize(STAR_MODES mode, int wave) {
    if (mode == STAR_MODES::ENDLESS) return {wave / 2 + 5, wave / 2 + 8};
    return {5, 9};
}

int BossesPerCall(STAR_MODES mode, int wave) {
    return mode == STAR_MODES::ENDLESS ? wave / 10 + 1 : 1;
}

float ItemHealth(STAR_MODES mode, int wave, float health, bool ally, bool boss,
                 float alliesHealthBonus) {
    if (mode != STAR_MODES::ENDLESS) return health;
    if (ally) return health * (1.0f + alliesHealthBonus);
    const float perWave = boss ? 0.02f : 0.05f;
    // Growth is linear on the base, not compounded: at wave 11, 100 health becomes 150, or 120 for
    // a boss.
    return health + health * static_cast<float>(wave - 1) * perWave;
}

float MeleeDamage(STAR_MODES mode, int wave, float damage) {
    if (mode != STAR_MODES::ENDLESS) return damage;
    // Integer division raises damage every third wave: waves 1 and 2 add nothing, 3 to 5 add 10%.
    return damage + damage * static_cast<float>(wave / 3) * 0.1f;
}

float DistanceMax(bool boss, ATTACK_TYPE attack) {
    if (boss) return 11.0f;
    return attack == ATTACK_TYPE::RANGE ? 8.0f : 2.0f;
}

// The bounds above zero equal the ENDLESS TotalScores of waves 5, 10, 15, 20, 30 and 40. They are
// strict, so exactly 4500 still grades D.
Grade EndlessGrade(int score) {
    if (score > 39500) return {"SSS", 12};
    if (score > 29500) return {"SS", 9};
    if (score > 19500) return {"S", 7};
    if (score > 14500) return {"A", 5};
    if (score > 9500) return {"B", 4};
    if (score > 4500) return {"C", 3};
    if (score > 0) return {"D", 2};
    return {"D", 0};
}

Grade ChallengeGrade(float health, int bosses) {
    // Tested first, so low health gives D whatever the boss count.
    if (health < 60.0f) return {"D", 30};
    if (bosses >= 6) return {"SSS", 150};
    if (bosses == 5) return {"SS", 120};
    if (bosses == 4) return {"S", 100};
    if (bosses == 3) return {"A", 70};
    if (bosses == 2) return {"B", 50};
    return {"C", 30};
}

std::string TimerLabel(double seconds) {
    const std::string text = engine::numbers::MinutesSeconds(seconds);
    const int s = std::max(0, engine::numbers::Truncate(seconds));
    // Seconds are truncated, so 9.9 already shows red.
    if (s < 60 && s % 60 < 10) return "<color=#ff0000>" + text + "</color>";
    return text;
}

int EndlessRankEstimate(int best) {
    if (best <= 0) return 99999;
    // A best of 50000 gives 50001; from 500000 up the rank stays 1.
    return std::min(std::max((500000 - best) / 9, 0), 99999) + 1;
}

}  // namespace Classic::StarRules
