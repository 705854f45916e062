#pragma once

#include <array>

// The ten stages' numbers. Index 7 has a second (twin) boss; index 9 is the last stage,
// whose boss changes its radius and fire interval with its phase (see GameStages.cpp).
namespace GameStageTables
{
inline constexpr int stageCount = 10;

// Boss hit points when the stage starts (a run starts the first boss at 5).
inline constexpr std::array<int, stageCount> bossHitPoints { 5, 9, 9, 11, 48, 15, 17, 19, 21, 180 };
inline constexpr int twinBossHitPoints = 5;

// Distance in pixels within which a hero shot hits the boss (index 9: phase 1).
inline constexpr std::array<float, stageCount> bossHitRadius { 42, 42, 42, 42, 42, 42, 42, 42, 88, 80 };
inline constexpr std::array<float, 3> lastBossHitRadius { 80, 94, 108 };

// Time between boss volleys in ms (index 9: phase 1).
inline constexpr std::array<int, stageCount> volleyIntervalMs { 900, 700, 320, 480, 980, 980, 1150, 2100, 1700, 1900 };
inline constexpr std::array<int, 3> lastBossVolleyIntervalMs { 1900, 1100, 780 };
inline constexpr int twinVolleyIntervalMs = 2600;

// Points for beating the stage's boss.
inline constexpr std::array<int, stageCount> bossBonus { 20, 40, 60, 80, 120, 140, 160, 180, 220, 300 };

// Regular enemy speed in width per 120 Hz frame, stages 0..6 (7 and 8 vary with the kills,
// 9 has no regular enemy).
inline constexpr std::array<float, 7> enemySpeed { 0.0065f, 0.0038f, 0.0048f, 0.0058f, 0.0042f, 0.0046f, 0.0038f };

} // namespace GameStageTables
