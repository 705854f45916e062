/*
 * Drives the game model through its hidden press sequence on a scripted clock and checks what
 * unlocking, the visual cue and power-on change. The plain tests build their own environment and
 * model for each case, advance the clock and then push a step, because the model judges presses by
 * their timing. The fixture tests first dirty the state or the stored properties, then unlock or
 * power on, and compare what was reset with what was kept. Step values are read from the model, so
 * the cases follow a changed sequence as long as steps stay 0 or 1.
 */
#include "GameTestSupport.h"

#include <vector>

namespace
{
// Presses the given steps with the given gaps before each (ms); returns the counter value
// at each press.
std::vector<juce::uint32> press (ScriptedGameEnvironment& env, GameModel& game, const std::vector<int>& steps,
                                 const std::vector<juce::uint32>& gaps)
{
    std::vector<juce::uint32> times;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        // The clock moves before the press, so gaps[0] is the wait ahead of the first press.
        // Presses beyond the end of the gap list use 100 ms, which lets callers pass an empty
        // list.
        env.advance (i < gaps.size() ? gaps[i] : 100);
        times.push_back (env.msCounter);
        game.pushSecretInputStep (steps[i]);
    }
    return times;
}

std::vector<int> unlockOrder()
{
    std::vector<int> order;
    for (int i = 0; i < GameModel::unlockSequenceLength; ++i)
        order.push_back (GameModel::unlockStep (i));
    return order;
}

juce::int64 cueEnd (ScriptedGameEnvironment& env)
{
    // A cue that was never stored and one reset to 0 both read as 0.
    return (juce::int64) env.properties.getWithDefault (GameKeys::traceHintEndMs, 0);
}
} // namespace

TEST (GameUnlock, EachPressMustFollowThePreviousWithinTwoSeconds)
{
    struct Case
    {
        juce::uint32 gapBeforeLastPress;
        bool unlocks;
    };

    // The limit is inclusive: 2000 ms still counts, 2001 ms does not.
    for (const auto& c : { Case { 1999, true }, Case { 2000, true }, Case { 2001, false } })
    {
        SCOPED_TRACE (c.gapBeforeLastPress);
        ScriptedGameEnvironment env;
        GameModel game (env);

        // In the 1999 case the four presses span 1999 + 2000 + 1999 = 5998 ms and still unlock, so
        // the limit applies between neighbours and not to the whole sequence.
        press (env, game, unlockOrder(), { 500, 1999, 2000, c.gapBeforeLastPress });

        EXPECT_EQ (game.isRunning(), c.unlocks);
        if (! c.unlocks)
        {
            EXPECT_EQ (game.state().secretInputSteps, juce::Array<int> ({ GameModel::unlockStep (3) }))
                << "the late press starts a fresh sequence";
        }
    }
}

TEST (GameUnlock, OnlyTheLastFourPressesCountAndOrderMatters)
{
    const auto order = unlockOrder();

    struct Case
    {
        const char* name;
        std::vector<int> steps;
        int unlocksAtPress; // 0 = never
    };

    // Subtracting from 1 flips a step between 0 and 1. The fifth press then pushes the wrong one
    // out of the window, leaving exactly the unlock order.
    std::vector<int> wrongFirst { 1 - order[0] };
    wrongFirst.insert (wrongFirst.end(), order.begin(), order.end());
    // This case needs an unlock order that differs from its own reverse; a palindrome would unlock
    // at press 4.
    std::vector<int> reversed (order.rbegin(), order.rend());
    std::vector<int> lastChanged = order;
    lastChanged[3] = 1 - lastChanged[3];
    // Six presses run past the four-step window, so the size bound below is exercised as well.
    std::vector<int> allHost (6, 0);

    for (const auto& c : { Case { "the order itself", order, 4 }, Case { "after a wrong press", wrongFirst, 5 },
                           Case { "reversed", reversed, 0 }, Case { "last step wrong", lastChanged, 0 },
                           Case { "HOST only", allHost, 0 } })
    {
        SCOPED_TRACE (c.name);
        ScriptedGameEnvironment env;
        GameModel game (env);

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            // One press per call, so the state can be checked after every step; 300 ms stays well
            // inside the time limit.
            press (env, game, { c.steps[i] }, { 300 });
            EXPECT_LE (game.state().secretInputSteps.size(), 4);
            EXPECT_EQ (game.isRunning(), c.unlocksAtPress != 0 && (int) i + 1 >= c.unlocksAtPress) << "press " << i + 1;
        }
    }
}

TEST (GameUnlock, TheCueStartsWithTheSecondMatchingPressAndLasts1200ms)
{
    const int a = GameModel::unlockStep (0), b = GameModel::unlockStep (1);

    struct Case
    {
        const char* name;
        std::vector<int> steps;
        int cuePress; // 1-based press whose time + 1200 is the cue's end; 0 = no cue
    };

    // The second and last cases both end in a, b. With three presses stored the cue starts, with
    // four it does not, so the match alone is not enough.
    for (const auto& c : { Case { "two matching presses", { a, b }, 2 },
                           Case { "a wrong press before them", { 1 - a, a, b }, 3 },
                           Case { "a breaking press keeps the running cue", { a, b, 1 - GameModel::unlockStep (2) }, 2 },
                           Case { "one press", { a }, 0 },
                           Case { "four stored presses never cue", { 1 - a, 1 - a, a, b }, 0 } })
    {
        SCOPED_TRACE (c.name);
        ScriptedGameEnvironment env;
        GameModel game (env);
        const auto times = press (env, game, c.steps, {});

        // The zero check also guards the index, since 0 - 1 would wrap to a huge size_t. In the
        // breaking-press case the expected end stays at the second press + 1200, although a third
        // press follows 100 ms later.
        EXPECT_EQ (cueEnd (env), c.cuePress == 0 ? 0 : (juce::int64) times[(size_t) c.cuePress - 1] + 1200);
        EXPECT_FALSE (game.isRunning());
    }
}

TEST_F (GameTest, UnlockingLoadsTheSpritesOnceAndShowsTheTitleAtTheFastRate)
{
    // These starting values differ from the ones expected after unlocking, except the story state,
    // which must come through unchanged.
    setSecretIntroState (env.properties, true, 1);
    s().gameOver = true;
    s().stageClearUntilMs = 5;
    s().gameOverLockUntilMs = 7;
    env.properties.set (GameKeys::lastTickMs, 1234.0);

    unlock();

    const juce::StringArray expectedSprites { "HGX_Grovebit.png", "HGX_HarshBat.png", "HGX_HarshBat_Boss.png",
                                              "HGX_MudSlime.png", "HGX_MudSlime_Boss.png", "HGX_PhaseGhost.png",
                                              "HGX_PhaseRift_Boss.png", "HGX_ClipHead.png", "HGX_MonoCrusher.png",
                                              "HGX_MonoCrusher_Boss.png", "HGX_LatencyLeech.png", "HGX_NoiseMite.png",
                                              "HGX_BadMixCore.png" };
    // The comparison covers order and duplicates, so loading a sprite twice or in another position
    // fails here.
    EXPECT_EQ (env.spritesLoaded, expectedSprites);
    EXPECT_TRUE (s().heroSprite.isValid());
    EXPECT_TRUE (s().badMixCoreSprite.isValid());

    EXPECT_TRUE (env.fastTimer);
    EXPECT_TRUE ((bool) env.properties[GameKeys::lastTimerSecretMode]);
    EXPECT_EQ ((double) env.properties[GameKeys::lastTickMs], -1.0);
    EXPECT_EQ (cueEnd (env), 0);
    EXPECT_TRUE (s().titleScreenActive);
    EXPECT_FALSE (s().scoreAttackMode);
    EXPECT_FALSE (s().gameOver);
    EXPECT_EQ (s().stageClearUntilMs, 0u);
    EXPECT_EQ (s().gameOverLockUntilMs, 0u);
    EXPECT_TRUE (getSecretIntroActive (env.properties)) << "story pages stay where they were";
    EXPECT_EQ (getSecretIntroPage (env.properties), 1);

    // Power on, then the sequence again: the sprites are already there.
    game.powerTurnedOn();
    unlock();
    // The list was not cleared after the first unlock, so any reload would push its size above 13.
    EXPECT_EQ (env.spritesLoaded.size(), expectedSprites.size());
}

TEST_F (GameTest, PowerOnEndsTheGameAndKeepsWhatTheNextRunResets)
{
    startStory();
    game.mouseUp ({ 10, 10 }); // a click in play fires
    tickEvery (8.0, 3);
    // Each value here differs from what a reset would leave, so the checks below can tell a reset
    // field from an untouched one.
    s().lives = 3;
    s().stageIndex = 2;
    s().bossActive = true;
    s().bossHp = 2;
    s().bossShotX.add (0.5f);
    s().bossShotY.add (0.5f);
    s().bossAltShotX.add (0.5f);
    s().bossAltShotY.add (0.5f);
    s().lastBossShotMs = 99;
    setSecretIntroState (env.properties, true, 2);

    game.powerTurnedOn();

    EXPECT_FALSE (game.isRunning());
    EXPECT_FALSE (env.fastTimer);
    EXPECT_FALSE ((bool) env.properties[GameKeys::lastTimerSecretMode]);
    EXPECT_EQ ((double) env.properties[GameKeys::lastTickMs], -1.0);
    // With no steps and no press time left over, the next unlock needs the whole sequence again.
    EXPECT_TRUE (s().secretInputSteps.isEmpty());
    EXPECT_EQ (s().lastSecretInputMs, 0u);
    EXPECT_EQ (s().heroY, 0.5f);
    EXPECT_EQ (s().enemyX, 1.05f);
    EXPECT_EQ (s().enemyY, 0.5f);
    EXPECT_FALSE (s().bossActive);
    EXPECT_EQ (s().bossHp, 5);
    EXPECT_TRUE (s().heroShotX.isEmpty());
    EXPECT_TRUE (s().bossShotX.isEmpty());
    EXPECT_EQ (s().lastBossShotMs, 0u);
    // Left for the next run start.
    EXPECT_EQ (s().lives, 3);
    EXPECT_EQ (s().stageIndex, 2);
    // Power-on empties the ordinary boss shots but not the alternate ones, so the entry added
    // above is still there.
    EXPECT_EQ (s().bossAltShotX.size(), 1);

    unlock();
    EXPECT_TRUE (s().titleScreenActive);
    EXPECT_TRUE (getSecretIntroActive (env.properties));
    EXPECT_EQ (getSecretIntroPage (env.properties), 2);
}

// Kept on purpose: a sprite that fails to load stays null (the drawing falls back to its
// shapes), the game runs regardless, and the next unlock tries that one again.
TEST_F (GameTest, AMissingSpriteStaysNullAndIsTriedAgain)
{
    env.missingSprites = { "HGX_ClipHead.png" };
    unlock();
    EXPECT_TRUE (s().clipHeadSprite.isNull());
    // This sprite comes after the missing one in the load order, so one failure does not stop the
    // rest.
    EXPECT_TRUE (s().monoCrusherSprite.isValid());

    game.powerTurnedOn();
    env.missingSprites.clear();
    // Emptied so that the list holds the second unlock's loads alone.
    env.spritesLoaded.clear();
    unlock();
    // Sprites that loaded the first time survive power-on and are skipped, leaving one name.
    EXPECT_EQ (env.spritesLoaded, juce::StringArray ({ "HGX_ClipHead.png" }));
    EXPECT_TRUE (s().clipHeadSprite.isValid());
}
