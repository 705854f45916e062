/*
 * Sends clicks, mouse moves and ticks to a GameModel on a scripted clock, and follows it from the
 * title through the story pages and a run to game over or the ending. Results are read from the
 * game state, from the environment's properties, which hold the story pages, and from its repaint
 * counter. Times and random draws are set by the tests, so limits can be checked to the
 * millisecond. Tests that loop over cases involving a fresh title or ending build a new
 * environment each time.
 */
#include "GameTestSupport.h"

// Title boxes at 960 x 523: both 320 px wide around x = 480; START 56 px high around
// y = 262 (261.5 rounded away from zero), SCORE ATTACK around y = 324 (324.26).
TEST (GameTitle, ClicksOnTheModeSelectBoxes)
{
    enum Outcome
    {
        nothing,
        storyPages,
        scoreAttackRun
    };

    struct Case
    {
        int x, y;
        bool unlocked;
        Outcome outcome;
    };

    // A box includes its first pixel and excludes the one after its last. START covers x 320 to
    // 639 and y 262 - 28 = 234 to 289, so x 640 misses. Rows 290 to 295 are a gap, and SCORE
    // ATTACK covers 296 to 351. While locked, a click on its place does nothing.
    const Case cases[] = {
        { 480, 262, false, storyPages },     { 320, 234, false, storyPages },     { 639, 289, false, storyPages },
        { 319, 262, false, nothing },        { 640, 262, false, nothing },        { 480, 233, false, nothing },
        { 480, 290, true, nothing },         { 480, 296, true, scoreAttackRun }, { 320, 351, true, scoreAttackRun },
        { 480, 352, true, nothing },         { 480, 324, false, nothing },        { 10, 10, true, nothing },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y) + (c.unlocked ? " unlocked" : ""));
        ScriptedGameEnvironment env;
        GameModel game (env);
        pressUnlockOrder (game);
        game.editState().scoreAttackUnlocked = c.unlocked;
        // Taken after the unlock, so repaints caused by the key presses don't count.
        const int repaintsBefore = env.repaints;

        game.mouseUp ({ c.x, c.y });

        const auto& s = game.state();
        EXPECT_EQ (getSecretIntroActive (env.properties), c.outcome == storyPages);
        // The title stays active while the story pages are open; only the start of a run ends it.
        EXPECT_EQ (s.titleScreenActive, c.outcome != scoreAttackRun);
        EXPECT_EQ (s.scoreAttackMode, c.outcome == scoreAttackRun);
        EXPECT_EQ (env.repaints > repaintsBefore, c.outcome != nothing);
        if (c.outcome == scoreAttackRun)
        {
            EXPECT_EQ (s.runStartMs, env.msCounter);
            EXPECT_EQ (s.lives, 5);
        }
    }
}

TEST_F (GameTest, TheStoryPagesLeadIntoAStoryRun)
{
    unlock();
    game.mouseUp ({ 480, 262 });
    ASSERT_TRUE (getSecretIntroActive (env.properties));

    // Pages 0 and 1 turn to the next one, and the click on page 2 starts the run.
    for (int page = 0; page < 3; ++page)
    {
        EXPECT_EQ (getSecretIntroPage (env.properties), page);
        EXPECT_TRUE (s().titleScreenActive);
        env.advance (500);
        game.mouseUp ({ 5, 500 }); // anywhere
    }

    EXPECT_FALSE (s().titleScreenActive);
    EXPECT_FALSE (s().scoreAttackMode);
    EXPECT_FALSE (getSecretIntroActive (env.properties));
    EXPECT_EQ (getSecretIntroPage (env.properties), 0);
    EXPECT_EQ (s().runStartMs, 0u) << "story runs have no run clock";
    // The clock has not moved since the last click, so the stage banner starts at the very moment
    // of that click.
    EXPECT_EQ (s().stageIntroStartMs, env.msCounter);
}

TEST_F (GameTest, ARunStartsFromAFreshField)
{
    unlock();
    // A reference to the live state, so the checks after startGameRun see the new values through
    // it.
    auto& st = s();
    // The mode has to survive the start of the run: it is why the run clock is expected to start
    // below, while a story run leaves it at 0.
    st.scoreAttackMode = true;
    st.gameOver = true;
    st.killCount = 33;
    st.bonusPoints = 12;
    st.scoreAttackLoop = 4;
    st.resultTimeSec = 9;
    st.stageIndex = 9;
    st.stageIntroIndex = 3;
    st.bossActive = true;
    st.bossHp = 1;
    st.twinBossHp = 0;
    st.enemyHp = 2;
    st.lives = 1;
    st.lastHitMs = 5;
    st.powerUpActive = true;
    st.powerUpKind = powerUpHeal;
    st.powerUpX = st.powerUpY = 0.3f;
    st.bossPowerUpDropped = st.threeWayActive = true;
    st.fiveWayUntilMs = st.threeWayUntilMs = st.guardTextUntilMs = st.stageClearUntilMs = 77;
    st.healTextUntilMs = st.bossBurstUntilMs = 77;
    st.guardCharges = 1;
    st.endingActive = true;
    st.defeatedBossKind = 4;
    st.bossBurstX = st.bossBurstY = 0.1f;
    // Puts something into all six shot arrays, so finding them empty later proves that each was
    // cleared.
    for (auto* a : { &st.heroShotX, &st.heroShotY, &st.bossShotX, &st.bossShotY, &st.bossAltShotX, &st.bossAltShotY })
        a->add (0.4f);
    st.lastBossShotMs = st.lastTwinShotMs = 66;
    st.stage10IntroStartMs = st.stage10PhaseBreakEndMs = 55;
    st.stage10LastPhase = 2;
    st.bossX = st.bossY = st.twinBossX = st.twinBossY = 0.2f;
    st.heroY = 0.7f;

    // Scripts the random draw for the enemy's height: 0.15 + 0.7 * 0.25 = 0.325.
    env.floats = { 0.25f };
    game.startGameRun();

    EXPECT_FALSE (st.gameOver);
    EXPECT_EQ (st.killCount + st.bonusPoints + st.resultTimeSec, 0);
    EXPECT_EQ (st.scoreAttackLoop, 1);
    EXPECT_EQ (st.runStartMs, env.msCounter);
    EXPECT_EQ (st.stageIntroIndex, 0);
    EXPECT_EQ (st.stageIntroStartMs, env.msCounter);
    EXPECT_FALSE (st.bossActive);
    EXPECT_EQ (st.bossHp, 5);
    EXPECT_EQ (st.twinBossHp, 5);
    EXPECT_EQ (st.stageIndex, 0);
    EXPECT_EQ (st.enemyHp, 1);
    EXPECT_EQ (st.lives, 5);
    EXPECT_EQ (st.lastHitMs, 0u);
    EXPECT_FALSE (st.powerUpActive);
    EXPECT_EQ (st.powerUpKind, powerUpNone);
    EXPECT_EQ (st.powerUpX, 1.05f);
    EXPECT_EQ (st.powerUpY, 0.5f);
    EXPECT_FALSE (st.bossPowerUpDropped || st.threeWayActive || st.endingActive);
    // None of these times can be negative, so a sum of 0 means that each one is 0.
    EXPECT_EQ (st.fiveWayUntilMs + st.threeWayUntilMs + st.guardTextUntilMs + st.stageClearUntilMs
                   + st.healTextUntilMs + st.bossBurstUntilMs,
               0u);
    EXPECT_EQ (st.guardCharges, 0);
    EXPECT_EQ (st.defeatedBossKind, -1);
    EXPECT_EQ (juce::Point<float> (st.bossBurstX, st.bossBurstY), juce::Point<float> (0.88f, 0.5f));
    for (auto* a : { &st.heroShotX, &st.heroShotY, &st.bossShotX, &st.bossShotY, &st.bossAltShotX, &st.bossAltShotY })
        EXPECT_TRUE (a->isEmpty());
    EXPECT_EQ (st.lastBossShotMs + st.lastTwinShotMs + st.stage10IntroStartMs + st.stage10PhaseBreakEndMs, 0u);
    EXPECT_EQ (st.stage10LastPhase, 0);
    EXPECT_EQ (juce::Point<float> (st.bossX, st.bossY), juce::Point<float> (0.88f, 0.5f));
    EXPECT_EQ (juce::Point<float> (st.twinBossX, st.twinBossY), juce::Point<float> (0.76f, 0.5f));
    EXPECT_EQ (st.enemyX, 1.05f);
    EXPECT_FLOAT_EQ (st.enemyY, 0.15f + 0.7f * 0.25f);
    EXPECT_EQ (st.heroY, 0.5f);

    // The height draw never reaches 0.85 even for a draw of 1.
    env.floats = { 1.0f };
    game.startGameRun();
    // A draw of 1 would give 0.15 + 0.7 = 0.85, the excluded upper end, so the result must stop
    // just below it.
    EXPECT_LT (st.enemyY, 0.85f);
    EXPECT_NEAR (st.enemyY, 0.85f, 1e-6f);
}

TEST_F (GameTest, GameOverIgnoresClicksForTwoSeconds)
{
    startStory();
    s().lives = 1;
    // With one life and no guard charge, a single escaped enemy ends the run.
    s().guardCharges = 0;
    s().enemyX = -0.079f; // escapes on the next tick
    tickEvery (8.0);
    ASSERT_TRUE (s().gameOver);
    const auto overAt = env.msCounter;
    EXPECT_EQ (s().gameOverLockUntilMs, overAt + 2000);

    const int repaints = env.repaints;
    // The last locked millisecond. The lock ends exactly at 2000 ms, where the same click returns
    // to the title.
    env.msCounter = overAt + 1999;
    game.mouseUp ({ 480, 262 });
    EXPECT_TRUE (s().gameOver);
    EXPECT_EQ (env.repaints, repaints) << "an ignored click repaints nothing";

    env.msCounter = overAt + 2000;
    game.mouseUp ({ 480, 262 });
    EXPECT_FALSE (s().gameOver);
    EXPECT_TRUE (s().titleScreenActive);
    // Losing a story run does not open Score Attack; reaching the ending does, as the next test
    // checks.
    EXPECT_FALSE (s().scoreAttackUnlocked);
    EXPECT_GT (env.repaints, repaints);
}

TEST_F (GameTest, TheEndingIgnoresClicksFor24SecondsThenOpensScoreAttack)
{
    struct Case
    {
        juce::uint32 clearUntil; // the ending started 1100 ms before this
        juce::uint32 clickAt;
        bool returns;
    };

    const juce::uint32 start = 500000;
    // The start is worked out as clearUntil - 1100, here 500000, so a click after 23999 ms is
    // ignored and one after 24000 ms counts. With clearUntil 1099 that subtraction would drop
    // below zero, and the click at 2000 is accepted though the stage cleared only 901 ms earlier.
    for (const auto& c : { Case { start + 1100, start + 23999, false }, Case { start + 1100, start + 24000, true },
                           Case { 1099, 2000, true } /* no usable start: no lock */ })
    {
        SCOPED_TRACE (c.clickAt);
        ScriptedGameEnvironment e;
        GameModel g (e);
        pressUnlockOrder (g);
        auto& st = g.editState();
        st.titleScreenActive = false;
        st.endingActive = true;
        st.stageIndex = 9;
        st.stageClearUntilMs = c.clearUntil;
        // These values are unlike the defaults, so the checks below can tell which fields the
        // return resets and which it leaves alone.
        st.runStartMs = 42;
        st.scoreAttackLoop = 3;
        st.stageIntroIndex = 8;
        st.killCount = 100;

        e.msCounter = c.clickAt;
        g.mouseUp ({ 100, 100 });

        EXPECT_EQ (st.titleScreenActive, c.returns);
        EXPECT_EQ (st.endingActive, ! c.returns);
        EXPECT_EQ (st.scoreAttackUnlocked, c.returns);
        if (c.returns)
        {
            EXPECT_EQ (st.killCount, 0);
            EXPECT_EQ (st.stageIndex, 0);
            // The title uses a fixed height, whereas the start of a run draws a random one.
            EXPECT_EQ (st.enemyY, 0.5f);
            EXPECT_EQ (e.unscriptedDraws, 0) << "no random height on the way back to the title";
            // Left as they were.
            EXPECT_EQ (st.runStartMs, 42u);
            EXPECT_EQ (st.scoreAttackLoop, 3);
            EXPECT_EQ (st.stageIntroIndex, 8);
        }
    }
}

// Kept on purpose: the update step runs behind the title and behind the ending, but not
// on the game-over screen.
TEST_F (GameTest, TheUpdateStepRunsBehindTheTitleAndTheEnding)
{
    unlock();
    ASSERT_TRUE (s().titleScreenActive);
    const float x = s().enemyX;
    tickEvery (8.0, 10);
    EXPECT_LT (s().enemyX, x) << "behind the title";

    // On the last stage the update step fills an intro start of 0 with the current time, which
    // serves here as the trace that it ran.
    s().endingActive = true;
    s().stageIndex = 9;
    s().stage10IntroStartMs = 0;
    tickEvery (8.0);
    EXPECT_EQ (s().stage10IntroStartMs, env.msCounter) << "behind the ending";

    s().endingActive = false;
    // Only the game-over flag stops the step, so the ending is switched off first and the stage
    // put back to one with a moving enemy.
    s().gameOver = true;
    s().stageIndex = 0;
    const float frozen = s().enemyX;
    tickEvery (8.0, 5);
    EXPECT_EQ (s().enemyX, frozen) << "nothing moves after game over";
}

TEST_F (GameTest, TheFrameFactorFollowsTheHighResolutionClockWithinLimits)
{
    startStory();
    s().heroY = 0.15f; // the shot passes far from the enemy
    game.fire();
    ASSERT_EQ (s().heroShotX.size(), 1);

    // Gives the shot's movement in units of 0.015, its step at factor 1, so the result is the
    // frame factor itself.
    const auto stepOf = [this] (double gapMs)
    {
        const float before = s().heroShotX[0];
        tickEvery (gapMs);
        return (s().heroShotX[0] - before) / 0.015;
    };

    // The first tick has no earlier one to measure from and uses factor 1, although a gap of 30 ms
    // would otherwise give 1.8.
    EXPECT_NEAR (stepOf (30.0), 1.0, 1e-4) << "the first tick after the unlock";

    struct Case
    {
        double gapMs, k;
    };
    // The factor is the gap divided by 8.333 ms, one frame at 120 Hz, held between 0.75 and 1.8:
    // 10 ms gives 1.2, 4 ms would give 0.48 and is raised to 0.75, and 30 ms would give 3.6 and is
    // cut to 1.8. All steps together move the shot by about 0.16, so it stays in the array.
    for (const auto& c : { Case { 8.333333333333334, 1.0 }, Case { 4.0, 0.75 }, Case { 6.25, 0.75 },
                           Case { 10.0, 1.2 }, Case { 12.5, 1.5 }, Case { 15.0, 1.8 }, Case { 30.0, 1.8 } })
        EXPECT_NEAR (stepOf (c.gapMs), c.k, 1e-4) << c.gapMs;

    resetSecretFrameClock (env.properties);
    EXPECT_NEAR (stepOf (30.0), 1.0, 1e-4) << "after a reset";
}

TEST_F (GameTest, MovingTheMouseSteersTheHeroWithinItsBand)
{
    startStory();
    struct Case
    {
        int y;
        bool squeezed;
        float heroY;
    };
    // The height is y / 523, held within 0.15 to 0.85, or within 0.38 to 0.62 with the boss active
    // on stage index 4. So y 100 gives 0.191 and is raised to 0.38, while 262 lies inside the
    // narrow band and passes unchanged.
    for (const auto& c : { Case { 261, false, 261.0f / 523.0f }, Case { 0, false, 0.15f }, Case { 523, false, 0.85f },
                           Case { 100, true, 0.38f }, Case { 500, true, 0.62f }, Case { 262, true, 262.0f / 523.0f } })
    {
        s().bossActive = c.squeezed;
        s().stageIndex = c.squeezed ? 4 : 0;
        game.mouseMove ({ 300, c.y });
        EXPECT_FLOAT_EQ (s().heroY, c.heroY) << c.y;
    }
}
