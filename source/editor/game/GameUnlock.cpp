/*
 * Watches the presses made while the game is hidden and switches it on once the last four match
 * the unlock order. Each press passes through pushSecretInputStep, which drops stale input, stores
 * the step, then tests first for the hint and then for the full match.
 */
#include "editor/game/GameModel.h"
#include "editor/game/GameProperties.h"
#include "editor/game/GameSpriteFiles.h"

// The unlock order is ms, HOST, ms, ms. It is only ever compared press by press.
int GameModel::unlockStep (int position) noexcept
{
    switch (position)
    {
        case 0: return 1;
        case 1: return 0;
        case 2: return 1;
        case 3: return 1;
        // Equals no stored step (0 or 1), so a position past the end never matches.
        default: return -1;
    }
}

// The last `count` stored presses equal the first `count` steps of the unlock order.
bool GameModel::lastStepsMatch (int count) const
{
    // Needs at least count stored steps, or first turns negative; the callers check the size
    // beforehand.
    const auto& steps = gameState.secretInputSteps;
    const int first = steps.size() - count;

    for (int i = 0; i < count; ++i)
        if (steps[first + i] != unlockStep (i))
            return false;

    return true;
}

void GameModel::pushSecretInputStep (int step)
{
    auto& s = gameState;
    const auto t = now();

    // The limit applies between neighbouring presses, not to the whole sequence.
    if (s.lastSecretInputMs != 0 && t - s.lastSecretInputMs > 2000)
        s.secretInputSteps.clearQuick();
    s.lastSecretInputMs = t;

    s.secretInputSteps.add (step);
    // A sliding window: 0, 1, 0, 1, 1 still unlocks, as the first 0 drops out.
    while (s.secretInputSteps.size() > unlockSequenceLength)
        s.secretInputSteps.remove (0);

    const int stored = s.secretInputSteps.size();

    if ((stored == 2 || stored == 3) && lastStepsMatch (2))
        env.windowProperties().set (GameKeys::traceHintEndMs, (juce::int64) (juce::uint32) (t + 1200));

    if (stored == unlockSequenceLength && lastStepsMatch (unlockSequenceLength))
        unlock();

    env.repaintWindow();
}

void GameModel::unlock()
{
    auto& props = env.windowProperties();
    props.set (GameKeys::traceHintEndMs, 0);
    loadMissingSprites();

    auto& s = gameState;
    s.secretModeActive = true;
    props.set (GameKeys::lastTimerSecretMode, true);
    env.setFastTimer (true);
    resetSecretFrameClock (props);

    // The story pages stay where they were left.
    s.titleScreenActive = true;
    s.scoreAttackMode = false;
    s.gameOver = false;
    s.endingActive = false;
    s.stageClearUntilMs = 0;
    s.gameOverLockUntilMs = 0;
}

void GameModel::loadMissingSprites()
{
    // Only null sprites are loaded, so a later unlock retries just those.
    for (const auto& file : gameSpriteFiles)
        if (auto& sprite = gameState.*file.sprite; sprite.isNull())
            sprite = env.loadSprite (file.fileName);
}
