/*
 * Checks the rules for shots, capsules, hits and damage by setting the shared game state by hand,
 * running one or two ticks and comparing the state afterwards. A fixture starts a story run with
 * the enemy parked out of the way, and its tick helper makes each frame count as exactly one
 * nominal step, so expected positions can be written as plain sums. Positions are fractions of the
 * field, and pixel distances are turned into them by dividing by the field's width or height.
 * Random results come from queues in the test environment that must be filled before the tick.
 * Loops over case tables reuse one state, so each round must reset whatever an earlier one
 * changed.
 */
#include "GameTestSupport.h"

#include <cmath>
#include <functional>

namespace
{
// The hero's x as a fraction of a 960 px wide field. Tests add one tick's movement to it, so that
// an object arrives at the hero during the tick and not before.
constexpr float heroX960 = 110.0f / 960.0f;
}

class ShotTest : public GameTest
{
protected:
    void SetUp() override
    {
        startStory();
        s().heroY = 0.5f;
        // Just beyond the right edge and low down, so the enemy meets neither the hero nor a shot
        // unless a test moves it.
        s().enemyX = 1.05f;
        s().enemyY = 0.9f;
    }

    // Runs one tick with a movement factor of 1. The frame clock is reset because the factor
    // otherwise follows the measured gap, where 8.333 ms counts as one step. The clock moves by a
    // whole 8 ms, so a test can work out the tick's time beforehand as msCounter + 8.
    void tickAtFactorOne()
    {
        env.advance (8.0);
        resetSecretFrameClock (env.properties);
        game.tick();
    }

    // Empties both coordinates of all three shot sets together. X and y are parallel lists, so
    // clearing only one would pair coordinates of different shots.
    void clearShots()
    {
        for (auto* a : { &s().heroShotX, &s().heroShotY, &s().bossShotX, &s().bossShotY, &s().bossAltShotX, &s().bossAltShotY })
            a->clearQuick();
    }
};

TEST_F (ShotTest, FiringKeepsAtMost24ShotsAndSpreadsWithinTheField)
{
    enum Mode
    {
        single,
        threeWay,
        fiveWay
    };

    struct Case
    {
        // Decides how many shots are added: one, three or five. The new y values are listed in the
        // order they join the list, the centre shot first.
        Mode mode;
        int shotsBefore;
        float heroY;
        int shotsAfter, oldestKept; // index (in the old list) of the oldest shot kept
        std::vector<float> newYs;
    };

    // The limit drops the oldest shots to make room: with 24 in flight, a three-way volley removes
    // three and the old index 3 becomes the first. The outer shots are clamped to 0.08 and 0.92:
    // from 0.9 the lower one would be at 0.945 and ends at 0.92, and from 0.15 the upper one would
    // be at 0.07 and ends at 0.08.
    const Case cases[] = {
        { single, 0, 0.5f, 1, 0, { 0.5f } },
        { single, 23, 0.5f, 24, 0, { 0.5f } },
        { single, 24, 0.5f, 24, 1, { 0.5f } },
        { threeWay, 24, 0.5f, 24, 3, { 0.5f, 0.455f, 0.545f } },
        { threeWay, 0, 0.9f, 3, 0, { 0.9f, 0.855f, 0.92f } },
        { fiveWay, 24, 0.15f, 24, 5, { 0.15f, 0.08f, 0.11f, 0.19f, 0.23f } },
        { fiveWay, 19, 0.85f, 24, 0, { 0.85f, 0.77f, 0.81f, 0.89f, 0.92f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.mode) + " with " + juce::String (c.shotsBefore));
        clearShots();
        for (int i = 0; i < c.shotsBefore; ++i)
        {
            // Each old shot gets its own x, so the first one left in the list shows how many were
            // dropped.
            s().heroShotX.add (0.2f + 0.01f * (float) i);
            s().heroShotY.add (0.3f);
        }
        s().threeWayActive = c.mode == threeWay;
        // One millisecond in the future is enough for the mode to count as running; zero means it
        // is off.
        s().fiveWayUntilMs = c.mode == fiveWay ? env.msCounter + 1 : 0;
        s().heroY = c.heroY;

        game.fire();

        ASSERT_EQ (s().heroShotX.size(), c.shotsAfter);
        ASSERT_EQ (s().heroShotY.size(), c.shotsAfter);
        // Also the index of the first new shot, since new shots go at the end. With 24 after a
        // three-way volley it is 21.
        const int kept = c.shotsAfter - (int) c.newYs.size();
        if (kept > 0)
        {
            EXPECT_FLOAT_EQ (s().heroShotX[0], 0.2f + 0.01f * (float) c.oldestKept);
        }
        for (size_t j = 0; j < c.newYs.size(); ++j)
        {
            // New shots start 30 px ahead of the hero, who stands at 110 px.
            EXPECT_FLOAT_EQ (s().heroShotX[kept + (int) j], 140.0f / 960.0f);
            EXPECT_NEAR (s().heroShotY[kept + (int) j], c.newYs[j], 1e-6);
        }
    }

    // 5WAY ends at its time even while its end is set.
    clearShots();
    s().fiveWayUntilMs = env.msCounter;
    game.fire();
    EXPECT_EQ (s().heroShotX.size(), 1);
}

TEST_F (ShotTest, HeroShotsFlyRightAndLeaveThePlayField)
{
    // The first shot moves by 0.015 and stays; the second reaches 1.085 and is removed.
    s().heroShotX.addArray ({ 0.5f, 1.07f });
    s().heroShotY.addArray ({ 0.2f, 0.2f });
    tickAtFactorOne();
    ASSERT_EQ (s().heroShotX.size(), 1);
    EXPECT_FLOAT_EQ (s().heroShotX[0], 0.515f);
}

// Each motion is modelled a second time here in double precision and compared with what the game
// does in one tick. In all of them x moves first and the waves use the new x, so swapping the two
// steps in the game would fail the test.
TEST_F (ShotTest, OneSampleOfEachHostileShotMotion)
{
    using Motion = std::function<juce::Point<double> (double x, double y, int i, double hero)>;
    const auto left = [] (double speed) { return Motion ([speed] (double x, double y, int, double) { return juce::Point<double> (x - speed, y); }); };

    struct Case
    {
        int stage;
        bool mainSet;
        // The last boss's values sit on both sides of the phase limits: 121 still has the first
        // phase's motion and 120 the second's, 61 still the second's and 60 the third's.
        int bossHp; // picks the last boss's phase on stage 9
        Motion motion;
    };

    // Pushes odd shots down and even ones up, so neighbours in the list drift apart.
    const auto side = [] (int i) { return i % 2 == 1 ? 1.0 : -1.0; };
    // Model of the last boss's main set, which ignores the hero. Each shot is pulled towards a
    // lane of its own given by its index: shot 4 has the middle lane at 0.5, shot 0 the one at
    // 0.292.
    const auto lastMain = [] (double speed, double amp, double pull, double jitter)
    {
        return Motion ([=] (double x, double y, int i, double)
                       {
                           x -= speed;
                           const double lane = 0.5 + 0.052 * (i - 4);
                           y += (amp * std::sin (14 * x + 0.9 * i) + lane - y) * pull;
                           // Added after the pull and from the same moved x, so the jitter itself
                           // is not damped in this step.
                           y += jitter * std::sin (31 * x + 1.4 * i);
                           return juce::Point<double> (x, y);
                       });
    };
    // Model of the last boss's second set, which leans towards the hero's height instead of a
    // lane.
    const auto lastSecond = [] (double speed, double amp, double pull)
    {
        return Motion ([=] (double x, double y, int i, double hero)
                       {
                           x -= speed;
                           y += amp * std::sin (20 * x + 1.7 * i);
                           // The pull works on the y that already contains the wave; the order
                           // matters for the result.
                           y += (hero - y) * pull;
                           return juce::Point<double> (x, y);
                       });
    };

    const Case cases[] = {
        { 0, true, 5, left (0.01) },
        { 1, true, 5, [] (double x, double y, int i, double h) { x -= 0.007; y += (0.02 * std::sin (13 * x + 0.8 * i) + h - y) * 0.022 + 0.0012; return juce::Point<double> (x, y); } },
        { 3, true, 5, [=] (double x, double y, int i, double h) { x -= 0.0089; y += (0.03 * std::sin (18 * x + 1.1 * i) + h - y) * 0.05 + side (i) * 0.0018; return juce::Point<double> (x, y); } },
        { 4, true, 5, [] (double x, double y, int i, double) { x -= 0.0068; const double w = std::sin (10 * x + 0.7 * i); const double lane = y < 0.5 ? 0.43 + 0.015 * w : 0.57 - 0.015 * w; y += (lane - y) * 0.048; return juce::Point<double> (x, y); } },
        { 5, true, 5, [] (double x, double y, int i, double h) { x -= 0.0064; y += (0.014 * std::sin (12 * x + 1.3 * i) + h - y) * 0.028; return juce::Point<double> (x, y); } },
        { 6, true, 5, [=] (double x, double y, int i, double) { x -= 0.0086; y += 0.0038 * std::sin (28 * x + 1.6 * i) + side (i) * 0.0016; return juce::Point<double> (x, y); } },
        { 7, true, 5, [=] (double x, double y, int i, double h) { x -= 0.0089; y += (0.028 * std::sin (18 * x + 1.1 * i) + h - y) * 0.048 + side (i) * 0.0016; return juce::Point<double> (x, y); } },
        { 8, true, 5, [] (double x, double y, int i, double h) { x -= 0.0058; const double target = h + juce::jlimit (-0.12, 0.12, (y - h) * 0.6); y += (0.05 * std::sin (22 * x + 1.35 * i) + target - y) * 0.055; y += 0.0024 * std::sin (44 * x + 2.1 * i); return juce::Point<double> (x, y); } },
        { 9, true, 150, lastMain (0.0068, 0.012, 0.024, 0.0012) },
        { 9, true, 120, lastMain (0.0073, 0.014, 0.028, 0.0015) },
        { 9, true, 60, lastMain (0.0078, 0.016, 0.032, 0.0018) },
        { 0, false, 5, left (0.008) },
        { 6, false, 5, left (0.008) },
        { 7, false, 5, [] (double x, double y, int i, double) { x -= 0.0086; y += 0.004 * std::sin (24 * x + 1.5 * i); if (((long long) std::floor (100 * x)) % 4 == 0) y += i % 2 == 0 ? 0.006 : -0.006; return juce::Point<double> (x, y); } },
        { 8, false, 5, [] (double x, double y, int i, double h) { x -= 0.007; y += (0.12 * std::sin (15 * x + 1.35 * i) * 0.48 + h - y) * 0.028; y += 0.0018 * std::sin (34 * x + 2 * i); return juce::Point<double> (x, y); } },
        { 9, false, 121, lastSecond (0.0105, 0.0024, 0.01) },
        { 9, false, 61, lastSecond (0.0113, 0.0028, 0.012) },
        { 9, false, 1, lastSecond (0.0122, 0.0032, 0.014) },
    };

    // Two shots, so that both parities of i are seen; the second lands where floor(100x) mod 4
    // is 0 on the twin stage's second set (x = 0.605 after its move).
    const float xs[] = { 0.633f, 0.6136f };
    // One shot above and one below both the hero at 0.4 and the middle at 0.5, so homing pulls
    // them in opposite directions and stage 4 sends them to different lanes. The second also
    // reaches the clamp of stage 8: (0.62 - 0.4) * 0.6 = 0.132 is cut to 0.12.
    const float ys[] = { 0.3f, 0.62f };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stage) + (c.mainSet ? " main" : " second") + " hp " + juce::String (c.bossHp));
        clearShots();
        s().stageIndex = c.stage;
        s().killCount = 0; // enemy phase: no boss volleys join the lists
        // The tick moves the clock by 8 ms before the game runs, so this start equals the time the
        // tick sees.
        s().stage10IntroStartMs = env.msCounter + 8;
        s().bossHp = c.bossHp;
        // Must match the hero height passed to the motion below.
        s().heroY = 0.4f;
        auto& sx = c.mainSet ? s().bossShotX : s().bossAltShotX;
        auto& sy = c.mainSet ? s().bossShotY : s().bossAltShotY;
        sx.addArray (xs, 2);
        sy.addArray (ys, 2);

        tickAtFactorOne();

        ASSERT_EQ (sx.size(), 2);
        for (int i = 0; i < 2; ++i)
        {
            const auto expected = c.motion (xs[i], ys[i], i, 0.4);
            // The game stores floats while the model uses doubles, hence the tolerance.
            EXPECT_NEAR (sx[i], expected.x, 1e-5) << "shot " << i;
            EXPECT_NEAR (sy[i], expected.y, 1e-5) << "shot " << i;
        }
    }
}

// Shows the order in which random numbers are used: the list is walked from its end, one int per
// shot, and a bool only for a shot that jitters. Changing the walk or the number of draws would
// give the rolls to the wrong shots.
TEST_F (ShotTest, StageTwoShotsJitterOnScriptedRollsNewestFirst)
{
    s().stageIndex = 2;
    s().killCount = 20;
    s().bossShotX.addArray ({ 0.6f, 0.6f, 0.6f });
    s().bossShotY.addArray ({ 0.3f, 0.3f, 0.3f });
    // A roll of 7 jitters and 8 does not, which fixes the limit between them. The bool then gives
    // the direction: true adds 0.01 to y, false subtracts it.
    env.ints = { 7, 8, 0 };  // newest: jitters; middle: no; oldest: jitters
    env.bools = { true, false };

    tickAtFactorOne();

    // The wave is taken at the x after the move, as in the other motions.
    const double x = 0.6f - 0.0088;
    const auto wave = [&] (int i) { return 0.3f + 0.0042 * std::sin (25 * x + 1.7 * i); };
    EXPECT_NEAR (s().bossShotY[2], wave (2) + 0.01, 1e-5);
    EXPECT_NEAR (s().bossShotY[1], wave (1), 1e-5);
    EXPECT_NEAR (s().bossShotY[0], wave (0) - 0.01, 1e-5);
    // Every scripted number must be used up; one left over would mean a draw was skipped.
    EXPECT_TRUE (env.ints.empty() && env.bools.empty());
}

TEST_F (ShotTest, FrameFactorAndScoreAttackLoopsScaleHostileShots)
{
    struct Case
    {
        double gapMs; // after a first tick
        int loop;     // 0 = story
        double expectedX;
    };

    // Stage 0 main shot: 0.01 per frame; k = 1.5 at 12.5 ms; loops add 3 % each, up to 12 %.
    const Case cases[] = {
        { 12.5, 0, 0.6 - 0.015 },
        { 8.333333333333334, 2, 0.6 - 0.01 * 1.03 },
        { 12.5, 5, 0.6 - 0.015 * 1.12 },
        { 12.5, 9, 0.6 - 0.015 * 1.12 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.loop);
        clearShots();
        s().stageIndex = 0;
        s().killCount = 0;
        s().scoreAttackMode = c.loop > 0;
        s().scoreAttackLoop = std::max (1, c.loop);
        // Gives the frame clock a starting point from which the next tick measures its gap. The
        // shot is added afterwards, so it moves just once.
        tickAtFactorOne();
        s().bossShotX.add (0.6f);
        s().bossShotY.add (0.3f);
        tickEvery (c.gapMs);
        EXPECT_NEAR (s().bossShotX[0], c.expectedX, 1e-6);
    }
}

TEST_F (ShotTest, HostileShotsLeaveTheField)
{
    // One shot passes the left edge, one the top and one the bottom; the last is below the field
    // but still within the margin. These shots fly straight, so the survivor's y can be compared
    // exactly.
    s().bossShotX.addArray ({ -0.071f, 0.5f, 0.5f, 0.5f });
    s().bossShotY.addArray ({ 0.5f, -0.121f, 1.121f, 1.11f });
    tickAtFactorOne();
    EXPECT_EQ (s().bossShotY, juce::Array<float> ({ 1.11f }));
}

//==============================================================================
TEST_F (ShotTest, CapsulesAreWorthTwoPointsAndOneGuardCharge)
{
    struct Case
    {
        int kind;
        int livesBefore;
        bool threeWayBefore;
        bool fiveWayBefore;
        int livesAfter;
        bool threeWayAfter, fiveWayAfter;
    };

    // A heal at five lives adds no life but still pays the points and the guard charge. It leaves
    // a running fire mode alone, whereas the three-way and five-way capsules each end the other
    // mode.
    for (const auto& c : { Case { powerUpHeal, 5, false, false, 5, false, false },
                           Case { powerUpHeal, 2, true, false, 3, true, false },
                           Case { powerUpThreeWay, 4, false, true, 4, true, false },
                           Case { powerUpFiveWay, 4, true, false, 4, false, true } })
    {
        SCOPED_TRACE (c.kind);
        s().lives = c.livesBefore;
        s().guardCharges = 0;
        s().bonusPoints = 10;
        s().threeWayActive = c.threeWayBefore;
        s().threeWayUntilMs = c.threeWayBefore ? env.msCounter + 5000 : 0;
        s().fiveWayUntilMs = c.fiveWayBefore ? env.msCounter + 5000 : 0;
        s().healTextUntilMs = 0;
        s().powerUpActive = true;
        s().powerUpKind = c.kind;
        s().powerUpX = heroX960 + 0.0065f + 10.0f / 960.0f; // 10 px ahead of the hero after this tick
        s().powerUpY = 0.5f;

        tickAtFactorOne();
        // Read after the tick, because the new end times count from the tick's own time.
        const auto t = env.msCounter;

        EXPECT_FALSE (s().powerUpActive);
        EXPECT_EQ (s().powerUpKind, powerUpNone);
        EXPECT_EQ (s().bonusPoints, 12);
        EXPECT_EQ (s().guardCharges, 1);
        EXPECT_EQ (s().lives, c.livesAfter);
        EXPECT_EQ (s().threeWayActive, c.threeWayAfter);
        EXPECT_EQ (s().fiveWayUntilMs != 0, c.fiveWayAfter);
        if (c.kind == powerUpHeal)
        {
            EXPECT_EQ (s().healTextUntilMs, t + 700);
            EXPECT_EQ (s().guardTextUntilMs, t + 700);
        }
        if (c.kind == powerUpThreeWay)
        {
            EXPECT_EQ (s().threeWayUntilMs, t + 7000);
        }
        if (c.kind == powerUpFiveWay)
        {
            EXPECT_EQ (s().fiveWayUntilMs, t + 6000);
            // Taking five-way also clears the end time of three-way, not just its flag.
            EXPECT_EQ (s().threeWayUntilMs, 0u);
        }
    }
}

TEST_F (ShotTest, CapsulesDriftAwayAndFireModesRunOut)
{
    // Out of reach: the pick-up radius is 22 px.
    s().powerUpActive = true;
    s().powerUpKind = powerUpHeal;
    // After the tick's drift the capsule is 22.5 px from the hero, half a pixel too far.
    s().powerUpX = heroX960 + 0.0065f + 22.5f / 960.0f;
    s().powerUpY = 0.5f;
    tickAtFactorOne();
    EXPECT_TRUE (s().powerUpActive);

    // The drift of 0.0065 takes it to -0.0801, just past the edge at -0.08.
    s().powerUpX = -0.0735f - 0.0001f;
    tickAtFactorOne();
    EXPECT_FALSE (s().powerUpActive) << "lost at the left edge";
    EXPECT_EQ (s().powerUpKind, powerUpHeal) << "a lost capsule keeps its kind";

    // Score Attack loop 5 and later: 16 % faster.
    s().scoreAttackMode = true;
    s().scoreAttackLoop = 6;
    s().powerUpActive = true;
    s().powerUpX = 0.6f;
    s().powerUpY = 0.9f;
    tickAtFactorOne();
    EXPECT_NEAR (s().powerUpX, 0.6 - 0.0065 * 1.16, 1e-6);

    s().threeWayActive = true;
    // Three-way ends exactly at the next tick's time and five-way one millisecond later. So the
    // first tick ends only three-way, and the second clears five-way.
    s().threeWayUntilMs = env.msCounter + 8;
    s().fiveWayUntilMs = env.msCounter + 9;
    tickAtFactorOne();
    EXPECT_FALSE (s().threeWayActive);
    EXPECT_EQ (s().threeWayUntilMs, 0u);
    EXPECT_NE (s().fiveWayUntilMs, 0u);
    tickAtFactorOne();
    EXPECT_EQ (s().fiveWayUntilMs, 0u);
}

TEST_F (ShotTest, EnemyKillsDropCapsulesByTheRoll)
{
    struct Case
    {
        int stage, lives, roll, kind;
    };

    // The rolls sit on both sides of each limit. Up to stage 6, 17 gives three-way and 18
    // five-way, 22 five-way and 23 a heal, 27 a heal and 28 nothing, with heals only for a hero
    // low on lives. Stages 7 and 8 use wider ranges: roll 29 heals at four lives but gives
    // three-way at five, and nothing drops from 60 on.
    const Case cases[] = {
        { 0, 5, 17, powerUpThreeWay }, { 3, 5, 18, powerUpFiveWay },  { 6, 5, 22, powerUpFiveWay },
        { 2, 2, 23, powerUpHeal },     { 2, 3, 23, powerUpNone },     { 1, 2, 27, powerUpHeal },
        { 1, 2, 28, powerUpNone },     { 7, 4, 29, powerUpHeal },     { 7, 5, 29, powerUpThreeWay },
        { 8, 4, 30, powerUpThreeWay }, { 8, 1, 52, powerUpThreeWay }, { 7, 3, 53, powerUpFiveWay },
        { 8, 3, 59, powerUpFiveWay },  { 8, 3, 60, powerUpNone },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stage) + " lives " + juce::String (c.lives) + " roll " + juce::String (c.roll));
        clearShots();
        s().stageIndex = c.stage;
        // Kills and stage must agree, with ten kills per stage; stage 7 starts five further on.
        s().killCount = 10 * c.stage + (c.stage == 7 ? 5 : 0);
        s().lives = c.lives;
        s().lastHitMs = 0;
        s().powerUpActive = false;
        s().powerUpKind = powerUpNone;
        s().enemyHp = 1;
        s().enemyX = 0.5f;
        s().enemyY = 0.5f;
        // One tick's flight short of x = 0.5, so the shot is on the enemy when hits are checked.
        s().heroShotX.add (0.5f - 0.015f);
        s().heroShotY.add (0.5f);
        const int kills = s().killCount;
        // The destroyed enemy starts over at once and draws its new height from this.
        env.floats = { 0.5f };
        env.ints = { c.roll };

        tickAtFactorOne();

        EXPECT_EQ (s().killCount, kills + 1);
        EXPECT_TRUE (s().heroShotX.isEmpty());
        EXPECT_EQ (s().enemyX, 1.05f);
        EXPECT_EQ (s().powerUpActive, c.kind != powerUpNone);
        if (c.kind != powerUpNone)
        {
            EXPECT_EQ (s().powerUpKind, c.kind);
            // Exactly the starting x: a new capsule does not drift in the tick that drops it.
            EXPECT_EQ (s().powerUpX, 0.82f);
        }
        EXPECT_TRUE (env.ints.empty());
    }

    // No roll while a capsule is on screen.
    clearShots();
    s().stageIndex = 0;
    s().killCount = 0;
    s().powerUpActive = true;
    s().powerUpKind = powerUpHeal;
    s().powerUpX = 0.6f;
    s().powerUpY = 0.95f;
    s().enemyX = s().enemyY = 0.5f;
    s().heroShotX.add (0.5f - 0.015f);
    s().heroShotY.add (0.5f);
    // Would drop a capsule if it were drawn, so it must still be in the queue afterwards.
    env.ints = { 0 };
    tickAtFactorOne();
    EXPECT_EQ (s().killCount, 1);
    EXPECT_EQ (env.ints.size(), 1u);
}

TEST_F (ShotTest, ABossDropsOneCapsuleAtThreeHitPoints)
{
    struct Case
    {
        int lives, roll, kind;
    };

    // Bosses have limits of their own: 17 heals a hero with two lives but gives five-way at three,
    // 37 is still five-way and 38 is three-way. Each of these rolls drops something.
    for (const auto& c : { Case { 2, 17, powerUpHeal }, Case { 2, 18, powerUpFiveWay }, Case { 3, 17, powerUpFiveWay },
                           Case { 5, 37, powerUpFiveWay }, Case { 5, 38, powerUpThreeWay } })
    {
        SCOPED_TRACE (c.roll);
        enterBossPhase (1);
        s().bossHp = 3;
        s().lives = c.lives;
        s().bossPowerUpDropped = false;
        s().powerUpActive = false;
        env.ints = { c.roll };

        tickAtFactorOne();

        EXPECT_TRUE (s().powerUpActive);
        EXPECT_EQ (s().powerUpKind, c.kind);
        EXPECT_TRUE (s().bossPowerUpDropped);
        EXPECT_NEAR (s().powerUpY, s().bossY, 1e-6);

        // The boss still has three hit points here, so only the dropped flag prevents a second
        // capsule.
        s().powerUpActive = false;
        tickAtFactorOne();
        EXPECT_FALSE (s().powerUpActive) << "one capsule per boss";
    }
}

//==============================================================================
TEST_F (ShotTest, OneShotHitsPerTickNewestFirst)
{
    s().stageIndex = 4;
    s().killCount = 40;
    s().enemyHp = 2;
    s().enemyX = 0.5f;
    s().enemyY = 0.5f;
    // The older shot is level with the enemy and the newer one 5 px lower, so age and not
    // closeness decides which is used. The third shot is the newest of all but far off target, and
    // the search has to go past it.
    const float olderY = 0.5f, newerY = 0.5f + 5.0f / 523.0f; // both on target
    s().heroShotX.addArray ({ 0.5f - 0.015f, 0.5f - 0.015f, 0.2f });
    s().heroShotY.addArray ({ olderY, newerY, 0.2f });

    tickAtFactorOne();
    EXPECT_EQ (s().enemyHp, 1) << "a two-hit enemy flies on";
    EXPECT_EQ (s().killCount, 40);
    ASSERT_EQ (s().heroShotX.size(), 2) << "only one of the two shots on target is used";
    EXPECT_EQ (s().heroShotY[0], olderY) << "the newer one";
    EXPECT_FLOAT_EQ (s().heroShotX[1], 0.215f);

    // The next shot destroys it; later enemies of this stage have two hit points.
    s().heroShotX.set (0, s().enemyX - 0.015f);
    s().heroShotY.set (0, s().enemyY);
    env.floats = { 0.5f };
    tickAtFactorOne();
    EXPECT_EQ (s().killCount, 41);
    EXPECT_EQ (s().enemyHp, 2);
}

TEST_F (ShotTest, ShotsMissOutsideTheRadius)
{
    struct Case
    {
        float dxPx, dyPx;
        bool hits;
    };
    // The radius is 20 px. The last case has less than 20 px on each axis, but 12 and 16.1 px give
    // a distance of about 20.08 px, so the reach is a circle and not a box.
    for (const auto& c : { Case { 19.9f, 0, true }, Case { 20.1f, 0, false }, Case { 0, 19.9f, true }, Case { 12, 16.1f, false } })
    {
        clearShots();
        s().stageIndex = 0;
        s().killCount = 0;
        s().enemyX = 0.5f;
        s().enemyY = 0.5f;
        // The enemy moves 0.0065 to the left on this tick; the shot 0.015 to the right.
        s().heroShotX.add (0.5f - 0.0065f - 0.015f + c.dxPx / 960.0f);
        s().heroShotY.add (0.5f + c.dyPx / 523.0f);
        env.floats = { 0.5f };
        tickAtFactorOne();
        EXPECT_EQ (s().killCount, c.hits ? 1 : 0) << c.dxPx << ", " << c.dyPx;
    }
}

TEST_F (ShotTest, BetweenTheTwinsTheNearerTakesTheHit)
{
    // In a small window the twins come within reach of one shot.
    env.width = 200;
    env.height = 120;
    enterBossPhase (7);
    s().heroY = 0.85f;
    const double hiRes = env.hiResMs + 8;

    // Plays the coming tick once to learn where both bosses will be, then puts the state back. The
    // saved state does not contain the clock, so the real tick has to set the same time again.
    const auto positionsAt = [&]
    {
        env.hiResMs = hiRes;
        resetSecretFrameClock (env.properties);
        const auto saved = s();
        game.tick();
        const auto mainBoss = juce::Point<float> (s().bossX, s().bossY);
        const auto twinBoss = juce::Point<float> (s().twinBossX, s().twinBossY);
        s() = saved;
        return std::make_pair (mainBoss, twinBoss);
    };

    const auto [mainAt, twinAt] = positionsAt();

    for (const bool nearerTwin : { true, false })
    {
        SCOPED_TRACE (nearerTwin ? "nearer the twin" : "nearer the main boss");
        s().bossHp = 10;
        s().twinBossHp = 5;
        clearShots();
        // Four tenths of the way from one boss to the other, so the distances are in the ratio 4
        // to 6 and the nearer one is clear.
        const auto p = nearerTwin ? twinAt + (mainAt - twinAt) * 0.4f : mainAt + (twinAt - mainAt) * 0.4f;
        const float px = (mainAt.x - p.x) * 200.0f, py = (mainAt.y - p.y) * 120.0f;
        const float tx = (twinAt.x - p.x) * 200.0f, ty = (twinAt.y - p.y) * 120.0f;
        // Both bosses must be within the 42 px reach; otherwise the test would pass without any
        // choice between them.
        ASSERT_LT (px * px + py * py, 42.0f * 42.0f);
        ASSERT_LT (tx * tx + ty * ty, 42.0f * 42.0f);
        s().heroShotX.add (p.x - 0.015f);
        s().heroShotY.add (p.y);
        env.hiResMs = hiRes;
        resetSecretFrameClock (env.properties);
        game.tick();

        EXPECT_EQ (s().twinBossHp, nearerTwin ? 4 : 5);
        EXPECT_EQ (s().bossHp, nearerTwin ? 10 : 9);
    }
}

TEST_F (ShotTest, TheLastBossGrowsItsHitRadiusWithItsPhase)
{
    struct Case
    {
        int hp;
        float radius;
    };
    for (const auto& c : { Case { 150, 80 }, Case { 120, 94 }, Case { 60, 108 } })
    {
        // Half a pixel inside and outside the radius, which is 80, 94 or 108 px depending on the
        // phase.
        for (const float offset : { c.radius - 0.5f, c.radius + 0.5f })
        {
            SCOPED_TRACE (juce::String (c.hp) + " at " + juce::String (offset));
            enterBossPhase (9);
            s().bossHp = c.hp;
            // Keeps the stored phase in step with the hit points set by hand, so the tick does not
            // see a change of phase.
            s().stage10LastPhase = GameModel::lastBossPhase (c.hp);
            s().lastBossShotMs = env.msCounter + 8; // keep it from firing
            clearShots();
            const double hiRes = env.hiResMs + 8;
            // The state is saved before a trial tick and restored after it. The shot can then be
            // aimed at the boss's position in the real tick, which runs at the same time.
            const auto saved = s();
            env.hiResMs = hiRes;
            resetSecretFrameClock (env.properties);
            game.tick();
            const float bx = s().bossX, by = s().bossY;
            s() = saved;
            s().heroShotX.add (bx - 0.015f);
            // The offset is purely vertical, so it is divided by the field height of 523 px.
            s().heroShotY.add (by - offset / 523.0f);
            env.hiResMs = hiRes;
            resetSecretFrameClock (env.properties);
            game.tick();
            EXPECT_EQ (s().bossHp, offset < c.radius ? c.hp - 1 : c.hp);
        }
    }
}

//==============================================================================
TEST_F (ShotTest, DamageGuardEscapeAndProtection)
{
    struct Case
    {
        const char* name;
        // The second argument is the time the tick will have, not the time of the set-up, so that
        // protection can be tested to the millisecond.
        std::function<void (GameState&, juce::uint32 now)> setUp;
        int lives, guard;
        bool hitTimeIsNow; // else unchanged
    };

    const float enemyOnHero = heroX960 + 0.0065f;
    // Each of these starts one tick's movement away: the enemy by 0.0065, a main-set shot by 0.01
    // and a second-set shot by 0.008. The escaping enemy ends at -0.0801, just past the left edge.
    const auto contact = [=] (GameState& st) { st.enemyX = enemyOnHero; st.enemyY = 0.5f; };
    const auto mainShot = [] (GameState& st) { st.bossShotX.add (heroX960 + 0.01f); st.bossShotY.add (0.5f); };
    const auto secondShot = [] (GameState& st) { st.bossAltShotX.add (heroX960 + 0.008f); st.bossAltShotY.add (0.5f); };
    const auto escape = [] (GameState& st) { st.enemyX = -0.08f + 0.0065f - 0.0001f; };

    // Body contact, the main set and the second set can each cost a life in the same tick, so all
    // three together take five lives to two, while two shots of one set count once. Protection
    // lasts 499 ms and is over at 500. A guard charge is spent before a life: a hit on it still
    // sets the hit time, but an escape on it does not.
    const Case cases[] = {
        { "body contact", [=] (GameState& st, juce::uint32) { contact (st); }, 4, 0, true },
        { "main-set shot", [=] (GameState& st, juce::uint32) { mainShot (st); }, 4, 0, true },
        { "second-set shot", [=] (GameState& st, juce::uint32) { secondShot (st); }, 4, 0, true },
        { "contact and a shot of each set", [=] (GameState& st, juce::uint32) { contact (st); mainShot (st); secondShot (st); }, 2, 0, true },
        { "two main-set shots: one hit", [=] (GameState& st, juce::uint32) { mainShot (st); mainShot (st); }, 4, 0, true },
        { "within 500 ms", [=] (GameState& st, juce::uint32 t) { st.lastHitMs = t - 499; contact (st); mainShot (st); }, 5, 0, false },
        { "500 ms after", [=] (GameState& st, juce::uint32 t) { st.lastHitMs = t - 500; contact (st); }, 4, 0, true },
        { "guard takes the hit", [=] (GameState& st, juce::uint32) { st.guardCharges = 1; mainShot (st); }, 5, 0, true },
        { "guard and a second hit", [=] (GameState& st, juce::uint32) { st.guardCharges = 1; contact (st); mainShot (st); }, 4, 0, true },
        { "escape", [=] (GameState& st, juce::uint32) { escape (st); }, 4, 0, true },
        { "escape on a guard", [=] (GameState& st, juce::uint32 t) { st.guardCharges = 1; st.lastHitMs = t - 1000; escape (st); }, 5, 0, false },
        { "escape within 500 ms", [=] (GameState& st, juce::uint32 t) { st.lastHitMs = t - 499; escape (st); }, 5, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        clearShots();
        s().stageIndex = 0;
        s().killCount = 0;
        s().lives = 5;
        s().guardCharges = 0;
        s().guardTextUntilMs = 0;
        s().gameOver = false;
        s().heroY = 0.5f;
        s().enemyX = 1.05f;
        s().enemyY = 0.9f;
        const auto t = env.msCounter + 8;
        // Long past the protection time, so that only cases that set their own hit time are
        // protected.
        s().lastHitMs = t - 10000;
        c.setUp (s(), t);
        // Taken after the case's set-up, which may change both the hit time and the guard charges.
        const auto hitBefore = s().lastHitMs;
        const bool hadGuard = s().guardCharges > 0;
        env.floats = { 0.5f };

        tickAtFactorOne();
        // Confirms that the time given to the set-up was the tick's real time; the 499 and 500 ms
        // cases depend on it.
        ASSERT_EQ (env.msCounter, t);

        EXPECT_EQ (s().lives, c.lives);
        EXPECT_EQ (s().guardCharges, c.guard);
        EXPECT_EQ (s().lastHitMs, c.hitTimeIsNow ? t : hitBefore);
        if (hadGuard)
        {
            EXPECT_EQ (s().guardTextUntilMs, t + 700);
        }
        EXPECT_FALSE (s().gameOver);
    }
}

// Contact and a shot arrive in the same tick. The contact is handled first and takes the last
// life, so lives stop at 0 and the shot stays in its list.
TEST_F (ShotTest, TheLastLifeEndsTheRun)
{
    s().lives = 1;
    s().enemyX = heroX960 + 0.0065f;
    s().enemyY = 0.5f;
    s().bossShotX.add (heroX960 + 0.01f);
    s().bossShotY.add (0.5f);
    // The roll for the enemy's new height: 0.15 + 0.7 * 0.3 = 0.36.
    env.floats = { 0.3f };
    tickAtFactorOne();
    EXPECT_TRUE (s().gameOver);
    EXPECT_EQ (s().lives, 0);
    EXPECT_EQ (s().gameOverLockUntilMs, env.msCounter + 2000);
    EXPECT_EQ (s().bossShotX.size(), 1) << "shots do not hit after the game is over";
    EXPECT_FLOAT_EQ (s().enemyY, 0.15f + 0.7f * 0.3f) << "the enemy that touched the hero starts over";
    EXPECT_EQ (s().enemyX, 1.05f);
}
