/*
 * Checks the ten stages of the game tick by tick: how regular enemies move, when a boss comes,
 * where it goes, what it fires and what its defeat changes. A test writes the wanted situation
 * straight into the game state, sets the scripted clocks, runs a tick and compares the result with
 * values worked out here a second time. Motion follows the high-resolution clock, while shot
 * intervals, pauses and banners count on the millisecond counter, so a test can move one without
 * the other. The last tests play whole runs, in which the stages must follow one another without
 * their index being set.
 */
#include "GameTestSupport.h"

#include "editor/game/GameStageTables.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Turns a growing clock value into a square wave by the whole part of v: 12.7 floors to 12 and
// gives ifEven, 13.1 gives ifOdd. A negative odd number leaves a remainder of -1, which is not
// zero either, so it still counts as odd.
double even (double v, double ifEven, double ifOdd)
{
    return ((long long) std::floor (v)) % 2 == 0 ? ifEven : ifOdd;
}
} // namespace

// Runs one tick at exactly the given high-resolution time, at frame factor 1.
class StageTest : public GameTest
{
protected:
    void SetUp() override { startStory(); }

    void tickAtHiRes (double hiResMs)
    {
        env.msCounter += 8;
        env.hiResMs = hiResMs;
        // The high-resolution time is set outright and may leap ahead or go back, as it does to
        // 1000 in the Score Attack speed test. Resetting the frame clock keeps that leap out of
        // the frame factor, which would otherwise scale the moves.
        resetSecretFrameClock (env.properties);
        game.tick();
    }

    // For tests that need exact moves per tick but no particular time.
    void tickAtFactorOne() { tickAtHiRes (env.hiResMs + 8.0); }
};

TEST_F (StageTest, EachStageCallsItsBossAfterTenMoreKills)
{
    for (int stage = 0; stage <= 8; ++stage)
    {
        SCOPED_TRACE (stage);
        s().stageIndex = stage;
        // One kill short of the boss: stage 0 waits at 9 and calls it at 10, stage 8 at 89 and 90.
        // From the second round on the previous boss is still active here, so the first tick must
        // also switch it off.
        s().killCount = 10 * (stage + 1) - 1;
        tickEvery (8.0);
        EXPECT_FALSE (s().bossActive);

        s().killCount += 1;
        tickEvery (8.0);
        EXPECT_TRUE (s().bossActive);
        // The X and Y lists are parallel, one entry per shot, so they are emptied together.
        // Volleys left from earlier rounds would stay in play and could reach the hero.
        s().bossShotX.clearQuick();
        s().bossShotY.clearQuick();
        s().bossAltShotX.clearQuick();
        s().bossAltShotY.clearQuick();
    }
}

TEST_F (StageTest, TheLastStageIsEmptyForItsFirst3600ms)
{
    s().stageIndex = 9;
    // No kills at all: here time alone brings the boss, counted from the first tick that runs in
    // the stage.
    s().killCount = 0;
    tickEvery (8.0);
    const auto start = s().stage10IntroStartMs;
    EXPECT_EQ (start, env.msCounter);
    EXPECT_EQ (juce::Point<float> (s().enemyX, s().enemyY), juce::Point<float> (1.2f, -0.3f)) << "no regular enemy";

    env.msCounter = start + 3599;
    game.tick();
    EXPECT_FALSE (s().bossActive);
    env.msCounter = start + 3600;
    game.tick();
    EXPECT_TRUE (s().bossActive);
    // The start is noted once. If later ticks noted it again, the 3600 ms would never run out.
    EXPECT_EQ (s().stage10IntroStartMs, start);
}

TEST_F (StageTest, OneSampleOfEachEnemyMotion)
{
    using Weave = std::function<double (double x, double y, double K, double T)>;
    // A weave gives the y expected after one tick, from the x after the step to the left, the y
    // before the tick, the kill count K and the scaled time T. Where there are limits they come
    // last, so no wobble can carry the enemy out of its band.
    const Weave straight = [] (double, double y, double, double) { return y; };
    const Weave w1 = [] (double x, double y, double, double T)
    { return juce::jlimit (0.1, 0.9, y + 0.0016 * std::sin (7.5 * T + 9 * x)); };
    // Ignores T: the wave depends on the distance from 1.05 and on the kills, so each further kill
    // shifts the curve by 1.7.
    const Weave w2 = [] (double x, double y, double K, double)
    { return juce::jlimit (0.15, 0.85, y + 0.0032 * std::sin (9 * (1.05 - x) + 1.7 * K)); };
    const Weave w3 = [] (double x, double y, double K, double T)
    { return juce::jlimit (0.12, 0.88, y + 0.0055 * std::sin (0.7 * K + 3.1 * T + 21 * x) + 0.002 * std::sin (8.4 * T + 1.3 * K)); };
    const Weave w4 = [] (double x, double y, double K, double T)
    {
        // On top of two sine waves the enemy hops by 0.01 up or down. The sign turns when 10 T
        // passes a whole number, about every 56 ms at the stage 3 scale of 0.0018.
        return juce::jlimit (0.1, 0.9, y + 0.0048 * std::sin (5 * T + 17 * x) + 0.0028 * std::sin (11.5 * T + 1.9 * K)
                                           + even (10 * T, 0.01, -0.01));
    };
    const Weave w5 = [] (double x, double y, double K, double T)
    {
        // The pull to the centre must use the old y, before the waves are added: 0.47 becomes 0.47
        // + 0.03 * 0.042 = 0.47126 and then gets its ripples.
        y += (0.5 - y) * 0.042;
        y += 0.0022 * std::sin (4.8 * T + 11 * x);
        y += 0.0013 * std::sin (9.5 * T + 0.8 * K);
        return juce::jlimit (0.24, 0.76, y);
    };
    const Weave w6 = [] (double x, double y, double K, double T)
    {
        const double target = 0.5 + 0.16 * std::sin (1.65 * T + 0.33 * K);
        // Closes 2 percent of the gap to a target that itself drifts around the centre. The wave
        // in the bracket is scaled by the same 0.02, so its 0.05 adds at most 0.001.
        y += (0.05 * std::sin (4.2 * T + 8 * x) + target - y) * 0.02;
        y += 0.0016 * std::sin (9 * T + 22 * x);
        return juce::jlimit (0.14, 0.86, y);
    };
    const Weave w7 = [] (double x, double y, double, double T)
    { return juce::jlimit (0.12, 0.88, y + 0.0048 * std::sin (6.8 * T + 24 * x) + even (13 * T, 0.008, -0.008)); };
    const Weave w8 = [] (double x, double y, double K, double T)
    {
        y += (0.5 - y) * 0.028;
        y += 0.002 * std::sin (4.6 * T + 10 * x);
        y += 0.0014 * std::sin (8.9 * T + 0.7 * K);
        return juce::jlimit (0.22, 0.78, y);
    };
    const Weave w9 = [] (double x, double y, double K, double T)
    {
        const double target = 0.5 + 0.13 * std::sin (1.55 * T + 0.29 * K);
        y += (0.04 * std::sin (4.1 * T + 8.5 * x) + target - y) * 0.024;
        y += 0.0018 * std::sin (9.4 * T + 23 * x);
        return juce::jlimit (0.14, 0.86, y);
    };
    // Builds a weave for a given m, the kills made within the stage. The remainder m % 3 shifts
    // the hop by whole steps: 7 shifts it by one and so swaps its sign, 9 leaves it as it is.
    const auto w10 = [] (int m)
    {
        return Weave ([m] (double x, double y, double K, double T)
                      {
                          return juce::jlimit (0.12, 0.88, y + 0.0042 * std::sin (6.4 * T + 22 * x)
                                                               + 0.0022 * std::sin (12.6 * T + 1.4 * K)
                                                               + even (11 * T + (m % 3), 0.007, -0.007));
                      });
    };

    struct Case
    {
        // The speed is the step to the left at frame factor 1. Rows with a timeScale of 0 use a
        // weave that does not read T.
        int stage, kills;
        double speed, timeScale;
        Weave weave;
        double surge; // extra move to the left on this sample
    };

    const double hiRes = 1234567.0;
    // The kill counts stay below the 10 * (stage + 1) that would call the boss. The two stage 5
    // rows lie on either side of the surge switch: 6 * 1234567 * 0.0011 is 8148.14, so 55 kills
    // give 8161.89, which is odd and adds nothing, and 56 give 8162.14, which is even and adds
    // 0.0018. In stage 7 the last digit of the kills picks the motion, and 76 and 79 share one.
    const Case cases[] = {
        { 0, 3, 0.0065, 0, straight, 0 },
        { 1, 15, 0.0038, 0, w2, 0 },
        { 2, 25, 0.0048, 0.0015, w3, 0 },
        { 3, 35, 0.0058, 0.0018, w4, 0 },
        { 4, 45, 0.0042, 0.00135, w5, 0 },
        { 5, 55, 0.0046, 0.0011, w6, even (6 * hiRes * 0.0011 + 0.25 * 55, 0.0018, 0) },
        { 5, 56, 0.0046, 0.0011, w6, even (6 * hiRes * 0.0011 + 0.25 * 56, 0.0018, 0) },
        { 6, 65, 0.0038, 0, w2, 0 },
        { 7, 70, 0.0065, 0.0013, w1, 0 },
        { 7, 71, 0.0038, 0.0013, w2, 0 },
        { 7, 72, 0.0048, 0.0013, w3, 0 },
        { 7, 73, 0.0058, 0.0013, w4, 0 },
        { 7, 74, 0.0046, 0.0013, w6, 0 },
        { 7, 75, 0.0054, 0.0013, w7, 0 },
        { 7, 76, 0.0042, 0.0013, w5, 0 },
        { 7, 79, 0.0042, 0.0013, w5, 0 },
        { 8, 81, 0.0051, 0.00122, w8, 0 },
        { 8, 83, 0.0055, 0.00122, w9, 0 },
        { 8, 84, 0.0055, 0.00122, w9, 0.0013 },
        { 8, 87, 0.0059, 0.00122, w10 (7), 0 },
        { 8, 89, 0.0059, 0.00122, w10 (9), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stage) + " with " + juce::String (c.kills) + " kills");
        s().stageIndex = c.stage;
        s().killCount = c.kills;
        // Set again for each row, because the tick moves the enemy and its new y is built from the
        // old one.
        s().enemyX = 0.6f;
        s().enemyY = 0.47f;

        tickAtHiRes (hiRes);

        // The weave reads x after the normal step but before the surge. With 84 kills it sees 0.6
        // - 0.0055 = 0.5945, while the enemy ends at 0.5932.
        const double x = 0.6f - c.speed;
        EXPECT_NEAR (s().enemyY, c.weave (x, 0.47f, c.kills, hiRes * c.timeScale), 1e-5);
        EXPECT_NEAR (s().enemyX, x - c.surge, 1e-6);
    }
}

TEST_F (StageTest, ScoreAttackLoopsSpeedTheEnemiesUp)
{
    struct Case
    {
        int loop;
        double factor;
    };
    // The speed grows by 8 percent per loop up to loop 5, and loop 9 shows that it stops there. In
    // loop 4 the step is 0.0065 * 1.24 = 0.00806, which takes the enemy from 0.6 to 0.59194.
    for (const auto& c : { Case { 1, 1.0 }, Case { 2, 1.08 }, Case { 4, 1.24 }, Case { 5, 1.32 }, Case { 9, 1.32 } })
    {
        s().scoreAttackMode = true;
        s().scoreAttackLoop = c.loop;
        // Stage 0 flies straight and has no surge, so the change in x shows the speed factor
        // alone.
        s().stageIndex = 0;
        s().killCount = 0;
        s().enemyX = 0.6f;
        tickAtHiRes (1000.0);
        EXPECT_NEAR (s().enemyX, 0.6 - 0.0065 * c.factor, 1e-6) << c.loop;
    }
}

TEST_F (StageTest, OneSampleOfEachBossPath)
{
    const double hiRes = 987654.0, tau = hiRes * 0.001;
    const double y0 = 0.45; // previous y for the smoothed paths

    struct Case
    {
        int stage;
        double x, y;
    };

    // Stage 8 smooths in two steps, and the second starts from the result of the first: 0.45 is
    // pulled to 0.451 and from there covers 8.5 percent of the way to a moving target. Stages 5
    // and 9 take a single step straight from y0, so they fit into the table.
    const double y8 = [&]
    {
        const double pulled = y0 + (0.5 - y0) * 0.02;
        return juce::jlimit (0.2, 0.8, pulled + (0.03 * std::sin (3.2 * tau) + 0.5 + 0.075 * std::sin (0.96 * tau) - pulled) * 0.085
                                           + 0.0015 * std::sin (8.4 * tau));
    }();

    const Case cases[] = {
        { 0, 0.88, 0.5 + 0.18 * std::sin (2 * tau) },
        { 1, 0.865 + 0.02 * std::sin (0.65 * tau), 0.52 + 0.08 * std::sin (1.1 * tau) },
        { 2, 0.86 + 0.02 * std::sin (1.35 * tau), 0.5 + 0.11 * std::sin (1.9 * tau) + 0.035 * std::sin (4.7 * tau) },
        { 3, 0.855 + 0.014 * std::sin (2.8 * tau), 0.5 + 0.09 * std::sin (1.45 * tau) + even (12 * tau, 0.022, -0.022) },
        { 4, 0.862 + 0.01 * std::sin (0.85 * tau), 0.5 + 0.055 * std::sin (0.95 * tau) },
        { 5, 0.858 + 0.012 * std::sin (0.9 * tau),
          juce::jlimit (0.16, 0.84, y0 + (0.045 * std::sin (3.8 * tau) + 0.5 + 0.1 * std::sin (1.15 * tau) - y0) * 0.12) },
        { 6, 0.848 + 0.018 * std::sin (3.2 * tau) + 0.008 * std::sin (8.4 * tau),
          0.5 + 0.095 * std::sin (2.3 * tau) + 0.03 * std::sin (9.1 * tau) },
        { 7, 0.735 + 0.014 * std::sin (2.8 * tau), 0.4 + 0.09 * std::sin (1.45 * tau) + even (12 * tau, 0.018, -0.018) },
        { 8, 0.854 + 0.01 * std::sin (0.82 * tau), y8 },
        { 9, 0.835 + 0.008 * std::sin (0.42 * tau),
          juce::jlimit (0.3, 0.7, y0 + (0.018 * std::sin (2.1 * tau) + 0.5 + 0.04 * std::sin (0.68 * tau) - y0) * 0.055) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage);
        enterBossPhase (c.stage);
        // Plays the part of the y from the tick before. The rows of stages 5, 8 and 9 build on it,
        // and the other rows must come out the same whatever it is.
        s().bossY = (float) y0;
        tickAtHiRes (hiRes);
        ASSERT_TRUE (s().bossActive);
        EXPECT_NEAR (s().bossX, c.x, 1e-5);
        EXPECT_NEAR (s().bossY, c.y, 1e-5);
        if (c.stage == 7)
        {
            // The twin has a path of its own around y 0.6, with phase shifts that keep it out of
            // step with the main boss around 0.4.
            EXPECT_NEAR (s().twinBossX, 0.865 + 0.02 * std::sin (1.35 * tau + 0.8), 1e-5);
            EXPECT_NEAR (s().twinBossY, 0.6 + 0.1 * std::sin (1.9 * tau + 0.4) + 0.03 * std::sin (4.7 * tau + 1.1), 1e-5);
        }
    }

    // Beaten twins wait off screen.
    enterBossPhase (7);
    s().bossHp = 0;
    s().twinBossHp = 0;
    tickAtHiRes (hiRes);
    EXPECT_EQ (juce::Point<float> (s().bossX, s().bossY), juce::Point<float> (-0.3f, -0.3f));
    EXPECT_EQ (juce::Point<float> (s().twinBossX, s().twinBossY), juce::Point<float> (-0.3f, -0.3f));
}

TEST_F (StageTest, TheSqueezeStageHoldsTheHeroInTheMiddle)
{
    enterBossPhase (4);
    // Replaces the 0.15 set by enterBossPhase. One tick must bring the hero exactly to the edge of
    // the allowed band, so the check is for equality; a gradual push would fail it.
    s().heroY = 0.2f;
    tickEvery (8.0);
    EXPECT_EQ (s().heroY, 0.38f);
}

TEST_F (StageTest, BossVolleysPerStage)
{
    struct Case
    {
        int stage;
        juce::uint32 intervalMs;
        int mainShots, secondShots;
    };

    // Stage 8 alternates: a five-shot volley into the second set when (now / 1700) mod 3 = 2.
    const Case cases[] = {
        { 0, 900, 1, 0 },  { 1, 700, 3, 0 },  { 2, 320, 6, 0 },  { 3, 480, 1, 0 }, { 4, 980, 2, 0 },
        { 5, 980, 3, 0 },  { 6, 1150, 5, 0 }, { 7, 2100, 2, 3 }, { 8, 1700, 7, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage);
        enterBossPhase (c.stage);
        // At the counter value used here a last shot at 0 is long past, so both timers are due on
        // the first tick.
        s().lastBossShotMs = 0;
        s().lastTwinShotMs = 0;
        for (auto* a : { &s().bossShotX, &s().bossShotY, &s().bossAltShotX, &s().bossAltShotY })
            a->clearQuick();
        env.msCounter = 1700u * 3000u; // (now / 1700) mod 3 = 0

        // A step of 0 keeps the counter exactly on the multiple of 1700. In stage 8 the second
        // volley then falls on turn 3001, whose remainder is 1, so it is again a seven-shot one
        // and the count doubles to 14.
        tickEvery (0.0);
        const auto firedAt = env.msCounter;
        EXPECT_EQ (s().lastBossShotMs, firedAt);
        EXPECT_EQ (s().bossShotX.size(), c.mainShots);
        EXPECT_EQ (s().bossAltShotX.size(), c.secondShots);
        // Phases belong to the last boss, so the others must leave this field at 0.
        EXPECT_EQ (s().stage10LastPhase, 0);

        env.msCounter = firedAt + c.intervalMs - 1;
        game.tick();
        EXPECT_EQ (s().bossShotX.size(), c.mainShots) << "not before the interval";

        env.msCounter = firedAt + c.intervalMs;
        game.tick();
        // The exact double also needs the first volley to be still on screen, so no shot of it may
        // be lost during these ticks.
        EXPECT_EQ (s().bossShotX.size(), 2 * c.mainShots) << "again after the interval";
    }

    enterBossPhase (8);
    for (auto* a : { &s().bossShotX, &s().bossShotY, &s().bossAltShotX, &s().bossAltShotY })
        a->clearQuick();
    s().lastBossShotMs = 0;
    env.msCounter = 1700u * 3002u;
    game.tick();
    EXPECT_EQ (s().bossShotX.size(), 0);
    EXPECT_EQ (s().bossAltShotX.size(), 5);
}

TEST_F (StageTest, VolleyShotsStartAtTheirOffsetsFromTheBoss)
{
    // Stage 0 shots only move 0.01 to the left per frame, so one tick after the volley they
    // sit at the boss's position plus the offset, less that move.
    enterBossPhase (0);
    tickAtFactorOne();
    ASSERT_EQ (s().bossShotX.size(), 1);
    EXPECT_NEAR (s().bossShotX[0], s().bossX - 0.03 - 0.01, 1e-6);
    EXPECT_NEAR (s().bossShotY[0], s().bossY, 1e-6);

    // Stage 4's pair opens symmetrically around the boss before they are steered into their lanes.
    enterBossPhase (4);
    // The stage 0 shot would otherwise still be first in the lists and take the index of the upper
    // shot.
    s().bossShotX.clearQuick();
    s().bossShotY.clearQuick();
    s().lastBossShotMs = 0;
    tickAtFactorOne();
    ASSERT_EQ (s().bossShotX.size(), 2);
    // The steering reads x after this tick's move, so the sine terms below use the moved x as
    // well.
    const double x = s().bossX - 0.05 - 0.0068;
    EXPECT_NEAR (s().bossShotX[0], x, 1e-6);
    EXPECT_NEAR (s().bossShotX[1], x, 1e-6);
    const double upper = s().bossY - 0.21, lower = s().bossY + 0.21;
    const double w0 = std::sin (10 * x), w1 = std::sin (10 * x + 0.7);
    // The side of 0.5 on which a shot starts picks its lane. With the boss at 0.5 the upper shot
    // starts at 0.29, heads for a lane near 0.43 and covers 4.8 percent of the gap, which takes it
    // to about 0.2967.
    const double upperLane = upper < 0.5 ? 0.43 + 0.015 * w0 : 0.57 - 0.015 * w0;
    const double lowerLane = lower < 0.5 ? 0.43 + 0.015 * w1 : 0.57 - 0.015 * w1;
    EXPECT_NEAR (s().bossShotY[0], upper + (upperLane - upper) * 0.048, 1e-5);
    EXPECT_NEAR (s().bossShotY[1], lower + (lowerLane - lower) * 0.048, 1e-5);
}

TEST_F (StageTest, TheTwinKeepsFiringAfterTheMainBossIsBeaten)
{
    enterBossPhase (7);
    s().bossHp = 0;
    tickEvery (8.0);
    const auto firstVolley = env.msCounter;
    EXPECT_TRUE (s().bossActive) << "the stage runs on";
    EXPECT_EQ (s().bossShotX.size(), 0) << "the beaten main boss is silent";
    EXPECT_EQ (s().bossAltShotX.size(), 3);

    // The twin fires every 2600 ms, against 2100 ms for the main boss, so each needs its own
    // last-shot time.
    env.msCounter = firstVolley + 2599;
    game.tick();
    EXPECT_EQ (s().bossAltShotX.size(), 3);
    env.msCounter = firstVolley + 2600;
    game.tick();
    EXPECT_EQ (s().bossAltShotX.size(), 6);
}

TEST_F (StageTest, TheLastBossChangesPhaseWithAPauseAndACapsule)
{
    struct Case
    {
        int hpBefore, hpAfter, lives;
        bool capsuleOnScreen;
        int capsule;
    };

    // A single lost point crosses each border. At 60 a hero with four lives gets the healing
    // capsule and one with five the three-way shot. A capsule already on screen stays as it is,
    // even with three lives.
    for (const auto& c : { Case { 121, 120, 5, false, powerUpThreeWay }, Case { 61, 60, 4, false, powerUpHeal },
                           Case { 61, 60, 5, false, powerUpThreeWay }, Case { 121, 120, 3, true, powerUpFiveWay } })
    {
        SCOPED_TRACE (juce::String (c.hpBefore) + " -> " + juce::String (c.hpAfter));
        enterBossPhase (9);
        // Phase 0 stands for none noted yet: the first tick takes over the phase of hpBefore
        // without treating it as a change.
        s().stage10LastPhase = 0;
        s().stage10PhaseBreakEndMs = 0;
        s().lastBossShotMs = 0;
        s().bossHp = c.hpBefore;
        s().lives = c.lives;
        s().powerUpActive = c.capsuleOnScreen;
        s().powerUpKind = c.capsuleOnScreen ? powerUpFiveWay : powerUpNone;
        s().powerUpX = 0.6f;
        // Far from the hero, whom enterBossPhase puts at y 0.15, so the capsule is not picked up
        // while the test watches it.
        s().powerUpY = 0.9f;
        tickEvery (8.0);
        EXPECT_EQ (s().stage10LastPhase, GameModel::lastBossPhase (c.hpBefore)) << "no pause on the first tick";
        EXPECT_EQ (s().stage10PhaseBreakEndMs, 0u);
        ASSERT_GT (s().bossShotX.size() + s().bossAltShotX.size(), 0);

        // The loss is written into the state, so the tick has to find the phase change from the
        // hit points and the stored phase, not from a hit.
        s().bossHp = c.hpAfter;
        tickEvery (8.0);
        const auto changedAt = env.msCounter;
        EXPECT_EQ (s().stage10LastPhase, GameModel::lastBossPhase (c.hpAfter));
        EXPECT_EQ (s().stage10PhaseBreakEndMs, changedAt + 1150);
        EXPECT_EQ (s().bossShotX.size() + s().bossAltShotX.size(), 0) << "every hostile shot is cleared";
        // The change counts as a shot, so the wait for the next volley starts here too.
        EXPECT_EQ (s().lastBossShotMs, changedAt);
        EXPECT_TRUE (s().powerUpActive);
        EXPECT_EQ (s().powerUpKind, c.capsule);
        if (! c.capsuleOnScreen)
        {
            EXPECT_NEAR (s().powerUpY, s().bossY, 1e-6);
        }

        env.msCounter = changedAt + 1149;
        game.tick();
        EXPECT_EQ (s().bossShotX.size() + s().bossAltShotX.size(), 0) << "silent during the pause";
        env.msCounter = changedAt + 1150;
        game.tick();
        EXPECT_GT (s().bossShotX.size() + s().bossAltShotX.size(), 0);
        s().powerUpActive = false;
    }
}

TEST_F (StageTest, LastBossVolleysByPhase)
{
    struct Case
    {
        int hp;
        juce::uint32 now;
        int mainShots, secondShots;
    };

    // Each time is a whole multiple of 1900, 1100 or 780 ms, so the turn number is plain: 1900 *
    // 4003 is turn 4003, which fires into the second set, while turn 4000 fires into the first.
    const Case cases[] = {
        { 150, 1900u * 4000u, 9, 0 },      { 150, 1900u * 4003u, 0, 4 },
        { 100, 1100u * 3000u, 9, 0 },      { 100, 1100u * 3002u, 0, 4 },
        { 30, 780u * 4000u, 10, 0 },       { 30, 780u * 4001u, 0, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hp) + " at " + juce::String (c.now));
        enterBossPhase (9);
        s().bossHp = c.hp;
        // With the stored phase already matching the hit points the tick sees no change. A change
        // would clear the shots and start the pause.
        s().stage10LastPhase = GameModel::lastBossPhase (c.hp);
        s().stage10PhaseBreakEndMs = 0;
        s().lastBossShotMs = 0;
        for (auto* a : { &s().bossShotX, &s().bossShotY, &s().bossAltShotX, &s().bossAltShotY })
            a->clearQuick();
        env.msCounter = c.now;
        // The cases turn the clock back, from 7605700 to 3300000 between the second and the third.
        // The start noted by enterBossPhase would then lie in the future and an unsigned
        // difference would wrap, so it is set again from the new time.
        s().stage10IntroStartMs = c.now - 3600;
        game.tick();
        EXPECT_EQ (s().bossShotX.size(), c.mainShots);
        EXPECT_EQ (s().bossAltShotX.size(), c.secondShots);
    }
}

//==============================================================================
// Defeats: a hero shot placed where the boss will be after this tick's moves.
class BossDefeatTest : public StageTest
{
protected:
    // Ticks once with a hero shot that reaches the main boss (or the twin) on this tick.
    void shootBoss (bool twin = false)
    {
        // Runs the same tick twice from the same state: once to learn where the boss will be, then
        // again with the shot in place. The position stays in bossBefore for the checks on the
        // burst.
        const double hiRes = env.hiResMs + 8.0;
        // Boss paths that depend only on the clock: find the position by a dry tick.
        const auto saved = s();
        tickAtHiRes (hiRes);
        const float bx = twin ? s().twinBossX : s().bossX, by = twin ? s().twinBossY : s().bossY;
        // The saved state is a full copy, so this also takes back the boss's y, on which stages 5,
        // 8 and 9 build, and the shots and timers that the dry tick changed.
        s() = saved;
        s().heroShotX.add (bx - 0.015f);
        s().heroShotY.add (by);
        bossBefore = { bx, by };
        env.hiResMs = hiRes - 8.0; // the same tick again
        // The second tick adds the 8 again, so both see the same counter and the same volleys fall
        // due.
        env.msCounter -= 8;
        // Queued only now, because the dry tick might have used it up. A first draw of 0 gives the
        // enemy y of 0.15 that the hand-over test expects.
        env.floats = { 0.0f };
        tickAtHiRes (hiRes);
    }

    juce::Point<float> bossBefore;
};

TEST_F (BossDefeatTest, EachBossHandsOverToTheNextStage)
{
    for (int stage = 0; stage <= 8; ++stage)
    {
        SCOPED_TRACE (stage);
        enterBossPhase (stage);
        s().bossHp = 1;
        // With the twin already down, one hit on the main boss ends stage 7 too, so the same steps
        // fit all nine stages.
        s().twinBossHp = 0;
        s().heroShotX.clearQuick();
        s().heroShotY.clearQuick();
        s().powerUpActive = true; // no drop roll
        s().powerUpX = 0.5f;
        s().powerUpY = 0.95f;
        s().bonusPoints = 7;
        // A hostile shot away from the hero, so that the empty lists checked below show a real
        // clearing.
        s().bossAltShotX.add (0.5f);
        s().bossAltShotY.add (0.95f);

        shootBoss();
        const auto t = env.msCounter;

        // The kills still stand at 10 * (stage + 1), but the next stage asks for ten more, and the
        // last one for its waiting time.
        EXPECT_FALSE (s().bossActive);
        EXPECT_EQ (s().bonusPoints, 7 + GameStageTables::bossBonus[(size_t) stage]);
        EXPECT_EQ (s().defeatedBossKind, stage);
        EXPECT_EQ (s().bossBurstUntilMs, t + 700);
        EXPECT_EQ (juce::Point<float> (s().bossBurstX, s().bossBurstY), bossBefore)
            << "the burst shows where the boss was, not where it was parked";
        EXPECT_EQ (s().stageIndex, stage + 1);
        EXPECT_EQ (s().stageIntroIndex, stage + 1);
        EXPECT_EQ (s().stageIntroStartMs, t);
        EXPECT_EQ (s().stageClearUntilMs, t + 1100);
        EXPECT_EQ (s().bossHp, GameStageTables::bossHitPoints[(size_t) stage + 1]);
        EXPECT_EQ (s().twinBossHp, 5);
        EXPECT_FALSE (s().endingActive);
        EXPECT_TRUE (s().bossShotX.isEmpty() && s().bossAltShotX.isEmpty());
        EXPECT_EQ (s().lastBossShotMs + s().lastTwinShotMs, 0u);
        EXPECT_EQ (juce::Point<float> (s().bossX, s().bossY), juce::Point<float> (0.88f, 0.5f));
        EXPECT_EQ (juce::Point<float> (s().twinBossX, s().twinBossY), juce::Point<float> (0.76f, 0.5f));
        EXPECT_EQ (s().enemyX, 1.05f);
        EXPECT_FLOAT_EQ (s().enemyY, 0.15f);
    }
}

TEST_F (BossDefeatTest, OnTheTwinStageBothMustFall)
{
    enterBossPhase (7);
    s().bossHp = 1;
    s().twinBossHp = 1;
    s().powerUpActive = true;
    s().powerUpY = 0.95f;
    shootBoss (false);
    EXPECT_EQ (s().bossHp, 0);
    EXPECT_TRUE (s().bossActive) << "the twin still stands";
    EXPECT_EQ (s().stageIndex, 7);
    EXPECT_EQ (juce::Point<float> (s().bossX, s().bossY), juce::Point<float> (-0.3f, -0.3f));

    // The first hit has parked the main boss off screen, so the aim now follows the twin, and this
    // hit alone moves the stage on.
    shootBoss (true);
    EXPECT_EQ (s().stageIndex, 8);
    EXPECT_EQ (juce::Point<float> (s().bossBurstX, s().bossBurstY), bossBefore) << "the burst is at the twin";
}

TEST_F (BossDefeatTest, BeatingTheLastBossInTheStoryStartsTheEndingAndOpensScoreAttackAtOnce)
{
    enterBossPhase (9);
    s().bossHp = 1;
    // Starts from a value other than 0, so that the check below proves the reset.
    s().stage10LastPhase = 3;
    shootBoss();
    const auto t = env.msCounter;

    EXPECT_TRUE (s().endingActive);
    // No stage follows, so the index stays, and the hit points go to 5 as they do at the start of
    // a new Score Attack loop.
    EXPECT_EQ (s().stageIndex, 9);
    EXPECT_EQ (s().bossHp, 5);
    EXPECT_EQ (s().stageClearUntilMs, t + 1100);
    EXPECT_TRUE (s().scoreAttackUnlocked);
    EXPECT_EQ (s().stage10LastPhase, 0);
    EXPECT_TRUE (env.reopenSettings()->getBoolValue (GameKeys::scoreAttackUnlocked, false))
        << "written to the settings file at once, before the ending is over";

    // The update step carries on behind the ending: the last stage starts over there.
    tickEvery (8.0);
    EXPECT_EQ (s().stage10IntroStartMs, env.msCounter);
}

TEST_F (BossDefeatTest, BeatingTheLastBossInScoreAttackStartsTheNextLoop)
{
    s().scoreAttackMode = true;
    enterBossPhase (9);
    s().bossHp = 1;
    // Time and not kills calls this boss, so any count will do. The kills move into the bonus when
    // their own count goes back to 0: 1000 + 300 + 37 = 1337.
    s().killCount = 37;
    s().bonusPoints = 1000;
    // Past 2^31 ms of uptime the banner's end must still compare as a later time.
    env.msCounter = 0x80000000u + 5000u;
    // The counter has leapt since enterBossPhase noted the start, so it is placed again, far
    // enough back for the 3600 ms to be over.
    s().stage10IntroStartMs = env.msCounter - 4000;
    shootBoss();
    const auto t = env.msCounter;

    EXPECT_EQ (s().scoreAttackLoop, 2);
    EXPECT_EQ (s().bonusPoints, 1000 + 300 + 37);
    EXPECT_EQ (s().killCount, 0);
    EXPECT_EQ (s().stageIndex, 0);
    EXPECT_EQ (s().stageIntroIndex, 0);
    EXPECT_EQ (s().stageIntroStartMs, t);
    EXPECT_EQ (s().bossHp, 5);
    EXPECT_EQ (s().enemyHp, 1);
    EXPECT_EQ (s().stageClearUntilMs, 0u);
    EXPECT_FALSE (s().endingActive);
    EXPECT_FALSE (s().scoreAttackUnlocked) << "nothing is written in Score Attack";

    const auto banner = getLoopBanner (env.properties);
    EXPECT_EQ (banner.loop, 2);
    EXPECT_EQ (banner.endMs, t + 2600);
    EXPECT_GT (banner.endMs, t);
    // The stored end is 2147491256 here. Held as a signed 32-bit number it would come back
    // negative.
    EXPECT_GT ((juce::int64) env.properties[GameKeys::loopIntroEndMs], 0);
}

TEST (GameInstances, TwoGamesKeepTheirOwnLastStage)
{
    // Each game has its own clocks and properties, so the second could disturb the first only
    // through data that all games share, such as a static variable.
    ScriptedGameEnvironment envA, envB;
    GameModel a (envA), b (envB);
    pressUnlockOrder (a);
    pressUnlockOrder (b);

    a.editState().titleScreenActive = false;
    a.editState().stageIndex = 9;
    a.editState().bossHp = 100;
    a.editState().heroY = 0.15f;
    envA.advance (8);
    a.tick();
    const auto startA = a.state().stage10IntroStartMs;
    envA.advance (3600);
    a.tick();
    ASSERT_TRUE (a.state().bossActive);
    // A phase other than 0 is needed here, or a reset caused by the other game would not show.
    ASSERT_EQ (a.state().stage10LastPhase, 2);

    // The other window plays a boss on an earlier stage and starts a run.
    b.editState().stageIndex = 2;
    b.editState().killCount = 30;
    envB.advance (8);
    b.tick();
    ASSERT_TRUE (b.state().bossActive);
    b.startGameRun();
    envB.advance (8);
    b.tick();

    EXPECT_EQ (a.state().stage10IntroStartMs, startA);
    EXPECT_EQ (a.state().stage10LastPhase, 2);
}

// A whole run, with a sharpshooter's aim: every tick one shot is placed where it meets the
// target on that tick. The stages follow in order, each boss hands over to the next, and the
// last one ends the story or starts the next Score Attack loop.
class WholeRunTest : public GameTest
{
protected:
    // Plays until the given condition holds; returns the stage order seen on the banners.
    std::vector<int> playUntil (const std::function<bool()>& done, int maxTicks = 20000)
    {
        // The banner showing at the start is the first entry. Later ones are added only when the
        // index changes, so a long stage appears once and a return to 0 after 9 appears again.
        std::vector<int> stages { s().stageIntroIndex };
        // The limit ends a run that gets stuck, after less than three minutes of game time, so
        // callers must check their condition again afterwards.
        for (int tick = 0; tick < maxTicks && ! done(); ++tick)
        {
            s().lives = 5; // this run is about the stages, not about surviving
            s().heroY = 0.85f;
            s().heroShotX.clearQuick();
            s().heroShotY.clearQuick();

            // An active boss without hit points means that the main boss of the twin stage is
            // down, so the aim moves to the twin.
            const bool aimAtTwin = s().bossActive && s().bossHp <= 0;
            const float x = s().bossActive ? (aimAtTwin ? s().twinBossX : s().bossX) : s().enemyX;
            const float y = s().bossActive ? (aimAtTwin ? s().twinBossY : s().bossY) : s().enemyY;
            // Targets beyond the right edge get no shot, among them the enemy parked at x 1.2
            // while the last stage is still empty.
            if (x < 1.0f)
            {
                s().heroShotX.add (x - 0.015f);
                s().heroShotY.add (y);
            }

            // The counter rounds each step to 8 ms while the other clock takes 8.33, so it falls
            // behind by 1 ms every three ticks, and the 3600 ms wait of the last stage takes 450
            // ticks.
            tickEvery (8.333333333333334);
            EXPECT_FALSE (s().gameOver);
            if (s().stageIntroIndex != stages.back())
                stages.push_back (s().stageIntroIndex);
        }
        return stages;
    }
};

TEST_F (WholeRunTest, TheStoryRunsThroughTheTenStagesToTheEnding)
{
    startStory();
    const auto stages = playUntil ([this] { return s().endingActive; });

    ASSERT_TRUE (s().endingActive);
    EXPECT_EQ (stages, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    // Ten kills in each of the first nine stages; the last stage has no regular enemy to add more.
    EXPECT_EQ (s().killCount, 90);
    int bonuses = 0;
    for (int bonus : GameStageTables::bossBonus)
        bonuses += bonus;
    EXPECT_GE (s().bonusPoints, bonuses);
    EXPECT_EQ ((s().bonusPoints - bonuses) % 2, 0) << "the rest are capsules at 2 points each";
    EXPECT_EQ (s().defeatedBossKind, 9);
    EXPECT_TRUE (s().scoreAttackUnlocked);
    EXPECT_TRUE (env.reopenSettings()->getBoolValue (GameKeys::scoreAttackUnlocked, false));
}

TEST_F (WholeRunTest, ScoreAttackLoopsBackToTheFirstStage)
{
    startScoreAttack();
    const auto stages = playUntil ([this] { return s().scoreAttackLoop == 2; });

    ASSERT_EQ (s().scoreAttackLoop, 2);
    EXPECT_EQ (stages, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 }));
    EXPECT_FALSE (s().endingActive);
    EXPECT_EQ (s().stageIndex, 0);
    EXPECT_EQ (s().killCount, 0);
    EXPECT_GE (s().bonusPoints, 90 + 1320) << "the loop's kills are banked";
    // The helper opened the mode only in the game state, so the file must still read as locked.
    EXPECT_FALSE (env.reopenSettings()->getBoolValue (GameKeys::scoreAttackUnlocked, false));
}
