/*
 * Drives the game one timer tick at a time and ends it when the power comes on. A tick settles the
 * Score Attack result, measures the time since the last tick as a factor k, and passes k to the
 * moving parts of the update step. The state lives in gameState, while the time of the last tick
 * is kept in the window's property set.
 */
#include "editor/game/GameModel.h"
#include "editor/game/GameProperties.h"

GameModel::GameModel (GameEnvironment& environment) : env (environment)
{
}

juce::uint32 GameModel::now() const
{
    return env.millisecondCounter();
}

// Every new enemy height of a run: somewhere between 0.15 and 0.85.
float GameModel::randomEnemyHeight()
{
    // The cap keeps the result from passing 0.85 even if the source returns 1 or more.
    return 0.15f + 0.7f * std::min (env.nextRandomFloat(), 0.9999999f);
}

void GameModel::readRecords (const juce::PropertiesFile* settings)
{
    if (settings == nullptr)
        return;

    auto& s = gameState;
    s.scoreAttackUnlocked = settings->getBoolValue (GameKeys::scoreAttackUnlocked, false);
    s.lastScore = settings->getIntValue (GameKeys::lastScore, 0);
    s.bestScore = settings->getIntValue (GameKeys::bestScore, 0);
    s.lastLoop = settings->getIntValue (GameKeys::lastLoop, 1);
    s.bestLoop = settings->getIntValue (GameKeys::bestLoop, 1);
    s.lastStage = settings->getIntValue (GameKeys::lastStage, 1);
    s.bestStage = settings->getIntValue (GameKeys::bestStage, 1);
    s.lastTimeSec = settings->getIntValue (GameKeys::lastTimeSec, 0);
    s.bestTimeSec = settings->getIntValue (GameKeys::bestTimeSec, 0);
}

void GameModel::tick()
{
    takeScoreAttackResult();
    // Measured even when no update step follows, which keeps the stored tick time current.
    const double k = advanceFrameClock();

    // The ending keeps running even with gameOver set.
    if (gameState.endingActive || ! gameState.gameOver)
    {
        runUpdateStep (k);
        env.repaintWindow();
    }
    else if (gameState.scoreAttackMode)
    {
        env.repaintWindow(); // the result screen animates
    }
}

// Moves are scaled by the time since the last tick in 120 Hz frames, limited to
// 0.75..1.8 frames so a stalled timer never makes anything jump far; 1 on the first tick.
double GameModel::advanceFrameClock()
{
    auto& props = env.windowProperties();
    const double last = props.getWithDefault (GameKeys::lastTickMs, -1.0);
    const double current = env.highResolutionMs();
    props.set (GameKeys::lastTickMs, current);

    if (last < 0.0)
        return 1.0;

    // One frame is 8.33 ms, so an 8 ms tick gives 0.96, and a 50 ms stall would give 6 but is held
    // to 1.8.
    return juce::jlimit (0.75, 1.8, (current - last) / 8.333333333333334);
}

// Everything moves before the hit tests, so they see this tick's positions.
void GameModel::runUpdateStep (double k)
{
    advanceStage (k);
    advanceHeroShots (k);
    advanceHostileShots (k);
    advanceCapsule (k);
    hitTargets();
    hitHero();
}

void GameModel::powerTurnedOn()
{
    auto& s = gameState;
    // With the steps cleared, the unlock order has to be entered again from its first press.
    s.secretInputSteps.clearQuick();
    s.lastSecretInputMs = 0;
    s.secretModeActive = false;

    auto& props = env.windowProperties();
    props.set (GameKeys::lastTimerSecretMode, false);
    env.setFastTimer (false);
    resetSecretFrameClock (props);

    s.enemyY = 0.5f;
    s.heroY = 0.5f;
    s.enemyX = 1.05f;
    s.gameOver = false;
    s.bossActive = false;
    s.bossHp = 5;
    s.heroShotX.clearQuick();
    s.heroShotY.clearQuick();
    s.bossShotX.clearQuick();
    s.bossShotY.clearQuick();
    s.lastBossShotMs = 0;
    env.repaintWindow();
}
