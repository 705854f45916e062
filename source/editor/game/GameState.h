#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// The hidden shooter's whole state: plain data, advanced by GameModel and read by the
// drawing. Nothing here does anything; the rules live in GameModel (game/*.cpp).
//
// Units:
// - Positions are fractions of the editor window: x of its width, y of its height. The hero
//   sits at a fixed x of 110 window pixels; only its centre y (heroY) moves.
// - Times ending in "Ms" are juce::Time::getMillisecondCounter() values (unsigned 32-bit
//   milliseconds); 0 means "none". Compare them as unsigned 32-bit counts (now < end,
//   now - start) so that they survive the counter's wrap.
// - Shot lists are parallel arrays (x in one, y in the other), oldest first, newest last.
//
// Besides this struct the game keeps a few values in the editor's property set, where the
// face and the drawing read them (see GameProperties.h): the story-page state, the frame
// clock, the unlock cue's end, the Score Attack LOOP banner and the timer mode.

// What a capsule gives when the hero picks it up.
enum PowerUpKind : int
{
    powerUpNone = 0,
    powerUpThreeWay = 3, // three shots per click for 7 s
    powerUpFiveWay = 5,  // five shots per click for 6 s
    powerUpHeal = 9      // one life back
};

struct GameState
{
    //==============================================================================
    // Sprites, null until the first unlock loads them; the drawing falls back to shapes
    // for any that stay null.
    juce::Image heroSprite, harshBatSprite, harshBatBossSprite, mudSlimeSprite, mudSlimeBossSprite,
        phaseGhostSprite, phaseRiftBossSprite, clipHeadSprite, monoCrusherSprite, monoCrusherBossSprite,
        latencyLeechSprite, noiseMiteSprite, badMixCoreSprite;

    //==============================================================================
    // Unlock input and game mode
    juce::Array<int> secretInputSteps; // last presses while the power is off: 0 HOST, 1 ms; at most 4
    bool secretModeActive = false;     // the game runs over the face
    juce::uint32 lastSecretInputMs = 0; // time of the last press

    //==============================================================================
    // Screens and run mode
    bool titleScreenActive = true;    // title (mode select or story pages) instead of play
    bool scoreAttackUnlocked = false; // SCORE ATTACK offered on the title (story beaten once)
    bool scoreAttackMode = false;     // the current run is Score Attack
    int scoreAttackLoop = 1;          // Score Attack loop number, from 1
    bool gameOver = false;            // lives ran out
    juce::uint32 gameOverLockUntilMs = 0; // clicks on the game-over screen ignored until
    bool endingActive = false;        // story ending showing (the update step runs on behind it)
    juce::uint32 runStartMs = 0;      // start of a Score Attack run; 0 in story runs
    int resultTimeSec = 0;            // Score Attack run time, set once at game over

    //==============================================================================
    // Hero and the single regular enemy
    float heroY = 0.5f;               // hero centre y
    float enemyX = 1.05f, enemyY = 0.5f;
    int enemyHp = 1;                  // 1, or 2 after a kill on stage index 4

    //==============================================================================
    // Stage progress
    int stageIndex = 0;               // 0..9; 0 is shown as stage 1, 9 is the last stage
    int stageIntroIndex = -1;         // stage whose banner shows (when equal to stageIndex)
    juce::uint32 stageIntroStartMs = 0; // start of that banner
    juce::uint32 stageClearUntilMs = 0; // end of the STAGE CLEAR banner (defeat + 1100); during
                                        // the ending, the ending's time base (start + 1100)
    int killCount = 0;                // regular enemies destroyed (story: whole run; Score Attack:
                                      // this loop); also one point each
    int bonusPoints = 0;              // every other point; score = bonusPoints + killCount

    //==============================================================================
    // Bosses
    bool bossActive = false;          // the stage is in its boss phase
    float bossX = 0.88f, bossY = 0.5f;
    int bossHp = 5;
    float twinBossX = 0.76f, twinBossY = 0.5f; // second boss of stage index 7
    int twinBossHp = 5;
    bool bossPowerUpDropped = false;  // this boss has dropped its capsule
    int defeatedBossKind = -1;        // stage index of the last boss beaten; -1 none
    float bossBurstX = 0.88f, bossBurstY = 0.5f; // where the defeat burst shows
    juce::uint32 bossBurstUntilMs = 0;

    // Last stage (index 9). Each game keeps its own, so two open windows never disturb
    // each other's last boss.
    juce::uint32 stage10IntroStartMs = 0;     // start of the last stage; 0 = not started
    int stage10LastPhase = 0;                 // last boss phase 1..3; 0 = none yet
    juce::uint32 stage10PhaseBreakEndMs = 0;  // end of the fire pause after a phase change

    //==============================================================================
    // Shots
    juce::Array<float> heroShotX, heroShotY;        // at most 24
    juce::Array<float> bossShotX, bossShotY;        // main hostile set
    juce::Array<float> bossAltShotX, bossAltShotY;  // second hostile set
    juce::uint32 lastBossShotMs = 0;                // last boss volley; 0 = fire at once
    juce::uint32 lastTwinShotMs = 0;                // last twin volley

    //==============================================================================
    // Lives, shield, capsule and fire modes
    int lives = 5;                    // 0..5
    juce::uint32 lastHitMs = 0;       // last hit taken; hits within 500 ms after it cost nothing
    int guardCharges = 0;             // each absorbs one hit or one escape
    juce::uint32 guardTextUntilMs = 0;
    juce::uint32 healTextUntilMs = 0;
    bool powerUpActive = false;       // the one capsule on screen
    int powerUpKind = powerUpNone;    // PowerUpKind
    float powerUpX = 1.05f, powerUpY = 0.5f;
    bool threeWayActive = false;
    juce::uint32 threeWayUntilMs = 0;
    juce::uint32 fiveWayUntilMs = 0;  // 5WAY active while now < this

    //==============================================================================
    // Score Attack records, mirrors of the settings file's keys
    int lastScore = 0, bestScore = 0;
    int lastLoop = 1, bestLoop = 1;
    int lastStage = 1, bestStage = 1;
    int lastTimeSec = 0, bestTimeSec = 0;
    bool newRecord = false;           // the last Score Attack run beat bestScore
};
