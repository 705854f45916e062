#pragma once

// What the player reads about each stage: its label and the name of its enemy. Stage index 9
// is the last stage; any index past it reads as the last stage, any index below 0 as the first.
namespace GameStageNames
{
inline constexpr int lastStageIndex = 9;

inline constexpr const char* labels[lastStageIndex + 1] {
    "STAGE 1", "STAGE 2", "STAGE 3", "STAGE 4", "STAGE 5",
    "STAGE 6", "STAGE 7", "STAGE 8", "STAGE 9", "LAST STAGE"
};

inline constexpr const char* names[lastStageIndex + 1] {
    "HARSH BAT", "MUDDY SLIME", "PHASE GHOST", "CLIP HEAD", "MONO CRUSHER",
    "LATENCY LEECH", "NOISE MITE", "TWIN DISTORTION", "FUSION CORE", "BAD MIX CORE"
};

inline constexpr int clampedIndex (int stageIndex)
{
    return stageIndex < 0 ? 0 : (stageIndex > lastStageIndex ? lastStageIndex : stageIndex);
}
} // namespace GameStageNames
