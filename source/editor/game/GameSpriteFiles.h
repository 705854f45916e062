/*
 * Ties picture members of GameState to file names in one compile-time table, so loading code can
 * loop over it. A picture missing from the table is not reached by such a loop.
 */
#pragma once

#include "GameState.h"

// The game's pictures: each sprite of the state with the embedded file it is loaded from.
struct GameSpriteFile
{
    // Pointer to a member, not an image: it is applied to a GameState object, as in state.*sprite.
    juce::Image GameState::*sprite;
    const char* fileName;
};

inline constexpr GameSpriteFile gameSpriteFiles[] {
    { &GameState::heroSprite, "HGX_Grovebit.png" },
    { &GameState::harshBatSprite, "HGX_HarshBat.png" },
    { &GameState::harshBatBossSprite, "HGX_HarshBat_Boss.png" },
    { &GameState::mudSlimeSprite, "HGX_MudSlime.png" },
    { &GameState::mudSlimeBossSprite, "HGX_MudSlime_Boss.png" },
    { &GameState::phaseGhostSprite, "HGX_PhaseGhost.png" },
    { &GameState::phaseRiftBossSprite, "HGX_PhaseRift_Boss.png" },
    { &GameState::clipHeadSprite, "HGX_ClipHead.png" },
    { &GameState::monoCrusherSprite, "HGX_MonoCrusher.png" },
    { &GameState::monoCrusherBossSprite, "HGX_MonoCrusher_Boss.png" },
    { &GameState::latencyLeechSprite, "HGX_LatencyLeech.png" },
    { &GameState::noiseMiteSprite, "HGX_NoiseMite.png" },
    { &GameState::badMixCoreSprite, "HGX_BadMixCore.png" },
};
