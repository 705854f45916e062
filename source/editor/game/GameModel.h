#pragma once

#include "editor/game/GameEnvironment.h"
#include "editor/game/GameState.h"

// The hidden shooter's rules. It owns a GameState and advances it; the drawing reads
// state() and draws it. Everything runs on the message thread, with clocks, randomness,
// window size, property set and settings file taken from the GameEnvironment, so the game
// needs no component and no display.
//
// How the window drives it (one call each):
//   HOST / ms button while the power is off  -> pushSecretInputStep (0 HOST, 1 ms)
//   UI loop, game running and power on        -> powerTurnedOn()     (game ends)
//   UI loop, game running                     -> tick()              (every 8 ms)
//   mouse move / release while running       -> mouseMove / mouseUp (window pixels)
//   window opens                              -> readRecords (the settings file)
// isRunning() says whether the game mode is on (the face then stops taking clicks except
// on the power switch, and the timer runs at 8 ms: wantsFastTimer()).
//
// What the drawing finds besides state(): the story-page state, the LOOP banner and the
// unlock cue's end on the window's property set (GameProperties.h), the stage numbers in
// GameStageTables.h, and lastBossPhase() for the last boss.
//
// Where the rules live:
//   game/GameModel.cpp    tick frame, frame factor, the update step's order, power-on end
//   game/GameUnlock.cpp   unlock input
//   game/GameRuns.cpp     run start, title and page flow, mouse, Score Attack records
//   game/GameStages.cpp   stage progress, enemy weaving, bosses, volleys, boss defeat
//   game/GameShots.cpp    firing, shot motion, capsules, hit tests, damage and escapes
class GameModel
{
public:
    explicit GameModel (GameEnvironment& environment);

    // The state, for the drawing.
    const GameState& state() const noexcept { return gameState; }
    // The state for setting up a situation directly (tests, tools).
    GameState& editState() noexcept { return gameState; }

    //==============================================================================
    // Window

    // Reads the unlock flag and the eight Score Attack records; absent keys keep their
    // defaults. Nothing happens without a settings file.
    void readRecords (const juce::PropertiesFile* settings);

    //==============================================================================
    // Face, power off

    // One press of HOST (0) or ms (1). Four presses in the unlock order, each within
    // 2000 ms of the previous one, start the game on its title screen; the second matching
    // press starts the face's 1.2 s unlock cue.
    void pushSecretInputStep (int step);

    //==============================================================================
    // UI loop

    bool isRunning() const noexcept { return gameState.secretModeActive; }
    bool wantsFastTimer() const noexcept { return gameState.secretModeActive; }

    // One game tick: the Score Attack result (once per run), the frame clock and, unless the
    // game is over, the update step; then a repaint. The update step also runs behind the
    // title and behind the ending, where it is not shown.
    void tick();

    // The power was turned on while the game runs: the game ends, the face returns.
    void powerTurnedOn();

    //==============================================================================
    // Mouse, in window pixels

    // Steers the hero (the window shows the plain arrow cursor meanwhile).
    void mouseMove (juce::Point<int> position);
    // Title boxes, story pages, firing, and the return to the title after game over or the
    // ending.
    void mouseUp (juce::Point<int> position);

    //==============================================================================
    // Runs

    // A fresh run at stage index 0 (story or Score Attack, as scoreAttackMode says).
    void startGameRun();
    // Back to the title after game over or the ending.
    void returnToTitle();
    // One click's worth of hero shots.
    void fire();

    // The order of presses that unlocks the game (0 HOST, 1 ms).
    static constexpr int unlockSequenceLength = 4;
    static int unlockStep (int position) noexcept;

    // The last stage's boss phase for the given hit points: 1 from 121 up, 2 from 61 up, else 3.
    static int lastBossPhase (int bossHp) noexcept;

private:
    // Ticks (GameModel.cpp)
    juce::uint32 now() const;
    float randomEnemyHeight();
    double advanceFrameClock();
    void runUpdateStep (double k);

    // Unlock (GameUnlock.cpp)
    bool lastStepsMatch (int count) const;
    void unlock();
    void loadMissingSprites();

    // Runs (GameRuns.cpp)
    void resetPlayField();
    void resetBosses();
    void clearHostileShots();
    void takeScoreAttackResult();
    void writeRecords();
    void titleClick (juce::Point<int> position);

    // Stages and bosses (GameStages.cpp)
    void advanceStage (double k);
    void runEnemyPhase (double k);
    void weaveEnemy();
    void runBossPhase();
    void moveBosses (double seconds);
    void fireBossVolleys();
    void fireLastBoss();
    void defeatBoss (juce::Point<float> burstPosition);
    void writeUnlockFlag();

    // Shots, capsules and hits (GameShots.cpp)
    void advanceHeroShots (double k);
    void advanceHostileShots (double k);
    void moveMainShot (float& x, float& y, int i);
    void moveSecondShot (float& x, float& y, int i);
    void advanceCapsule (double k);
    void pickUpCapsule();
    void dropCapsule (int kind, float x, float y);
    void rollEnemyDrop (float y);
    void rollBossDrop();
    void hitTargets();
    bool hitEnemy (int shot);
    bool hitBosses (int shot);
    void hitHero();
    void takeDamage();
    bool useGuardCharge (juce::uint32 now);
    void loseLife (juce::uint32 now);
    void enemyEscaped();
    float scoreAttackFactor (double perLoop, double cap) const;

    GameEnvironment& env;
    GameState gameState;

    JUCE_DECLARE_NON_COPYABLE (GameModel)
};
