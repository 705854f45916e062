/*
 * Moves shots and the power-up capsule, fires the hero's shots and settles hits on both sides.
 * Positions are fractions of the window, y growing downward; hit tests convert them to pixels, so
 * a hit radius stays the same in any window size. Each shot list is a pair of x and y arrays
 * matched by index, so both must change together. Within an update, movement comes before the hit
 * tests, and k scales a normal tick's movement, 1 being one full step. Damage to the hero goes
 * through useGuardCharge first and loseLife second, which ends the run at zero lives.
 */
#include "editor/game/GameModel.h"
#include "editor/game/GameStageTables.h"

#include <cmath>

namespace
{
// The hero's x is fixed and already in pixels, so it is used without scaling by the window width.
constexpr float heroPixelX = 110.0f;
constexpr int maxHeroShots = 24;

double sine (double v)
{
    return std::sin (v);
}

// The root is left out, so callers compare with squared radii: 484 stands for 22 pixels.
float squaredDistance (float ax, float ay, float bx, float by)
{
    const float dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

// Removing shifts later shots down one index, which is why the loops that remove while walking a
// list run from the end.
void removeShot (juce::Array<float>& xs, juce::Array<float>& ys, int index)
{
    xs.remove (index);
    ys.remove (index);
}

bool isLater (juce::uint32 now, juce::uint32 end)
{
    return now >= end;
}
} // namespace

// Score Attack speeds things up per loop: 1 + perLoop per loop after the first, up to cap.
float GameModel::scoreAttackFactor (double perLoop, double cap) const
{
    // With 0.03 and a cap of 1.12, loop 1 gives 1.0, loop 3 gives 1.06 and loop 5 onward 1.12.
    return (float) juce::jlimit (1.0, cap, 1.0 + perLoop * (gameState.scoreAttackLoop - 1));
}

//==============================================================================
// A click during play: one shot, or a spread of three or five, never more than 24 on screen.
void GameModel::fire()
{
    auto& s = gameState;
    const float x0 = 140.0f / (float) env.windowWidth();
    const auto t = now();
    const bool fiveWay = t < s.fiveWayUntilMs;
    const int spread = fiveWay ? 5 : (s.threeWayActive ? 3 : 1);

    // Makes room for the whole spread first: with five-way, the oldest shots at the front go until
    // 19 are left.
    while (s.heroShotX.size() > maxHeroShots - spread)
        removeShot (s.heroShotX, s.heroShotY, 0);

    const auto addShot = [&] (float y)
    {
        s.heroShotX.add (x0);
        s.heroShotY.add (y);
    };

    addShot (s.heroY);

    if (fiveWay)
    {
        // The outer shots are clamped: from a hero at 0.15 the top one would start at 0.07 and is
        // moved to 0.08.
        for (float dy : { -0.08f, -0.04f, 0.04f, 0.08f })
            addShot (juce::jlimit (0.08f, 0.92f, s.heroY + dy));
    }
    else if (s.threeWayActive)
    {
        for (float dy : { -0.045f, 0.045f })
            addShot (juce::jlimit (0.08f, 0.92f, s.heroY + dy));
    }

    env.repaintWindow();
}

// Update step 2.
void GameModel::advanceHeroShots (double k)
{
    auto& s = gameState;
    for (int i = s.heroShotX.size(); --i >= 0;)
    {
        const float x = s.heroShotX[i] + (float) (0.015 * k);
        s.heroShotX.set (i, x);
        if (x > 1.08f)
            removeShot (s.heroShotX, s.heroShotY, i);
    }
}

//==============================================================================
// Update step 3. A hostile shot is only a position: how it moves depends on the stage,
// its place i in its list and, for the homing kinds, on the hero.
void GameModel::advanceHostileShots (double k)
{
    auto& s = gameState;
    const float loopFactor = s.scoreAttackMode ? scoreAttackFactor (0.03, 1.12) : 1.0f;

    const auto advance = [&] (juce::Array<float>& xs, juce::Array<float>& ys, bool mainSet)
    {
        for (int i = xs.size(); --i >= 0;)
        {
            const float x0 = xs[i], y0 = ys[i];
            float x = x0, y = y0;

            if (mainSet)
                moveMainShot (x, y, i);
            else
                moveSecondShot (x, y, i);

            // The move functions compute a full tick's step, which is then scaled: with k 0.5 a
            // step from 0.80 to 0.79 ends at 0.795.
            if (std::abs (k - 1.0) > 0.0)
            {
                x = x0 + (x - x0) * (float) k;
                y = y0 + (y - y0) * (float) k;
            }

            // Later loops speed up only the leftward part and leave the vertical step alone: at
            // factor 1.06 a step of 0.01 becomes 0.0106.
            if (loopFactor > 1.0f && x < x0)
                x -= (x0 - x) * (loopFactor - 1.0f);

            // Shots only ever move left, so there is no test at the right edge. Removing one
            // lowers the index of those after it, which can change their path from the next tick
            // on.
            if (x < -0.08f || y < -0.12f || y > 1.12f)
            {
                removeShot (xs, ys, i);
            }
            else
            {
                xs.set (i, x);
                ys.set (i, y);
            }
        }
    };

    advance (s.bossShotX, s.bossShotY, true);
    advance (s.bossAltShotX, s.bossAltShotY, false);
}

// Moves a main-set shot by one full tick; the caller scales the step. x moves first, so the waves
// use the new x. Terms of the form (wave + target - y) * rate close a share of the gap: 0.2 from
// the target at rate 0.05 gives 0.01 a tick. The index shifts the wave's phase so that shots don't
// sway in step.
void GameModel::moveMainShot (float& xRef, float& yRef, int i)
{
    const auto& s = gameState;
    const double hero = s.heroY;
    const double side = (i % 2 == 1) ? 1.0 : -1.0;
    double x = xRef, y = yRef;

    switch (s.stageIndex)
    {
        case 0: x -= 0.01; break;
        case 1:
            x -= 0.007;
            y += (0.02 * sine (13 * x + 0.8 * i) + hero - y) * 0.022 + 0.0012;
            break;
        case 2:
            x -= 0.0088;
            y += 0.0042 * sine (25 * x + 1.7 * i);
            if (env.nextRandomInt (100) < 8)
                y += env.nextRandomBool() ? 0.01 : -0.01;
            break;
        case 3:
            x -= 0.0089;
            y += (0.03 * sine (18 * x + 1.1 * i) + hero - y) * 0.05 + side * 0.0018;
            break;
        case 4:
        {
            // Two lanes, one above and one below the squeezed hero band.
            x -= 0.0068;
            const double w = sine (10 * x + 0.7 * i);
            const double lane = y < 0.5 ? 0.43 + 0.015 * w : 0.57 - 0.015 * w;
            y += (lane - y) * 0.048;
            break;
        }
        case 5:
            x -= 0.0064;
            y += (0.014 * sine (12 * x + 1.3 * i) + hero - y) * 0.028;
            break;
        case 6:
            x -= 0.0086;
            y += 0.0038 * sine (28 * x + 1.6 * i) + side * 0.0016;
            break;
        case 7:
            x -= 0.0089;
            y += (0.028 * sine (18 * x + 1.1 * i) + hero - y) * 0.048 + side * 0.0016;
            break;
        case 8:
        {
            x -= 0.0058;
            // Aims beside the hero, not at it: a shot 0.1 below aims for 0.06 below, and one 0.3
            // below for the limit of 0.12.
            const double target = hero + juce::jlimit (-0.12, 0.12, (y - hero) * 0.6);
            y += (0.05 * sine (22 * x + 1.35 * i) + target - y) * 0.055;
            y += 0.0024 * sine (44 * x + 2.1 * i);
            break;
        }
        case 9:
        {
            struct Row { double speed, amp, pull, jitter; };
            static constexpr Row rows[] = { { 0.0068, 0.012, 0.024, 0.0012 },
                                            { 0.0073, 0.014, 0.028, 0.0015 },
                                            { 0.0078, 0.016, 0.032, 0.0018 } };
            // The phase has to be 1..3, one for each row; each later row is faster and pulls
            // harder.
            const auto& r = rows[lastBossPhase (s.bossHp) - 1];
            x -= r.speed;
            // Lanes fan out by index around the fifth shot: index 4 flies at 0.5, index 0 at
            // 0.292, index 8 at 0.708.
            const double lane = 0.5 + 0.052 * (i - 4);
            y += (r.amp * sine (14 * x + 0.9 * i) + lane - y) * r.pull;
            y += r.jitter * sine (31 * x + 1.4 * i);
            break;
        }
        default: x -= 0.01; break;
    }

    xRef = (float) x;
    yRef = (float) y;
}

// Second-set counterpart of moveMainShot, again one full tick; outside stage indexes 7 to 9 these
// shots just fly straight left.
void GameModel::moveSecondShot (float& xRef, float& yRef, int i)
{
    const auto& s = gameState;
    const double hero = s.heroY;
    double x = xRef, y = yRef;

    switch (s.stageIndex)
    {
        case 7:
            x -= 0.0086;
            y += 0.004 * sine (24 * x + 1.5 * i);
            // Nudges the shot in every fourth strip of 0.01 width: x 0.805 gives 80 and a nudge,
            // 0.815 gives 81 and none.
            if (((long long) std::floor (100 * x)) % 4 == 0)
                y += (i % 2 == 0) ? 0.006 : -0.006;
            break;
        case 8:
            x -= 0.007;
            y += (0.12 * sine (15 * x + 1.35 * i) * 0.48 + hero - y) * 0.028;
            y += 0.0018 * sine (34 * x + 2 * i);
            break;
        case 9:
        {
            struct Row { double speed, amp, pull; };
            static constexpr Row rows[] = { { 0.0105, 0.0024, 0.01 }, { 0.0113, 0.0028, 0.012 }, { 0.0122, 0.0032, 0.014 } };
            const auto& r = rows[lastBossPhase (s.bossHp) - 1];
            x -= r.speed;
            y += r.amp * sine (20 * x + 1.7 * i);
            y += (hero - y) * r.pull;
            break;
        }
        default: x -= 0.008; break;
    }

    xRef = (float) x;
    yRef = (float) y;
}

//==============================================================================
// Update step 4: the capsule drifts left and may be picked up; fire modes run out.
void GameModel::advanceCapsule (double k)
{
    auto& s = gameState;

    if (s.powerUpActive)
    {
        const float speed = 0.0065f * (s.scoreAttackMode ? std::min (1.0f + 0.04f * (float) (s.scoreAttackLoop - 1), 1.16f) : 1.0f);
        s.powerUpX -= (float) (speed * k);

        const float w = (float) env.windowWidth(), h = (float) env.windowHeight();

        if (s.powerUpX < -0.08f)
            s.powerUpActive = false;
        else if (squaredDistance (s.powerUpX * w, s.powerUpY * h, heroPixelX, s.heroY * h) < 484.0f)
            pickUpCapsule();
    }

    const auto t = now();

    // fire tests only the threeWayActive flag, not its time, so the mode would not run out if this
    // step didn't clear it.
    if (s.threeWayActive && isLater (t, s.threeWayUntilMs))
    {
        s.threeWayActive = false;
        s.threeWayUntilMs = 0;
    }

    if (s.fiveWayUntilMs != 0 && isLater (t, s.fiveWayUntilMs))
        s.fiveWayUntilMs = 0;
}

// Every capsule is worth 2 points and sets the shield to exactly one charge.
void GameModel::pickUpCapsule()
{
    auto& s = gameState;
    const auto t = now();
    const int kind = s.powerUpKind;

    s.powerUpActive = false;
    s.powerUpKind = powerUpNone;
    s.bonusPoints += 2;
    s.guardCharges = 1;

    if (kind == powerUpHeal)
    {
        // Adds a life with a ceiling of five: 2 becomes 3, 5 stays 5.
        s.lives = std::min (s.lives, 4) + 1;
        s.healTextUntilMs = t + 700;
        s.guardTextUntilMs = t + 700;
    }
    else if (kind == powerUpFiveWay)
    {
        s.threeWayActive = false;
        s.threeWayUntilMs = 0;
        s.fiveWayUntilMs = t + 6000;
    }
    else if (kind == powerUpThreeWay)
    {
        // Has to be cleared, since fire prefers five-way while its time runs and would hide the
        // new mode.
        s.fiveWayUntilMs = 0;
        s.threeWayActive = true;
        s.threeWayUntilMs = t + 7000;
    }
}

void GameModel::dropCapsule (int kind, float x, float y)
{
    auto& s = gameState;
    s.powerUpActive = true;
    s.powerUpKind = kind;
    s.powerUpX = x;
    s.powerUpY = y;
}

void GameModel::rollEnemyDrop (float y)
{
    auto& s = gameState;
    if (s.powerUpActive)
        return;

    const int roll = env.nextRandomInt (100);
    int kind = powerUpNone;

    // Rolls 0..17 give three-way, 18..22 five-way and 23..27 a heal if at most two lives are left;
    // other rolls drop nothing.
    if (s.stageIndex <= 6)
    {
        if (roll < 18)
            kind = powerUpThreeWay;
        else if (roll < 23)
            kind = powerUpFiveWay;
        else if (roll < 28 && s.lives <= 2)
            kind = powerUpHeal;
    }
    else
    {
        // A heal is tried first here. With five lives its rolls fall through, so 0..52 give
        // three-way; with fewer, 0..29 heal and 30..52 give three-way.
        if (s.lives <= 4 && roll < 30)
            kind = powerUpHeal;
        else if (roll < 53)
            kind = powerUpThreeWay;
        else if (roll < 60)
            kind = powerUpFiveWay;
    }

    if (kind != powerUpNone)
        dropCapsule (kind, 0.82f, y);
}

void GameModel::rollBossDrop()
{
    auto& s = gameState;
    const int roll = env.nextRandomInt (100);
    // A boss always drops something. With more than two lives rolls 0..37 give five-way; with two
    // or fewer, 0..17 heal instead.
    const int kind = (s.lives <= 2 && roll < 18) ? powerUpHeal : (roll >= 38 ? powerUpThreeWay : powerUpFiveWay);
    dropCapsule (kind, s.bossX - 0.06f, s.bossY);
}

//==============================================================================
// Update step 5: hero shots, newest first, against the enemy or the boss(es); at most one
// shot hits per tick, and it is used up.
void GameModel::hitTargets()
{
    auto& s = gameState;
    for (int i = s.heroShotX.size(); --i >= 0;)
        if (s.bossActive ? hitBosses (i) : hitEnemy (i))
            return;
}

bool GameModel::hitEnemy (int shot)
{
    auto& s = gameState;
    const float w = (float) env.windowWidth(), h = (float) env.windowHeight();

    if (squaredDistance (s.heroShotX[shot] * w, s.heroShotY[shot] * h, s.enemyX * w, s.enemyY * h) >= 400.0f)
        return false;

    removeShot (s.heroShotX, s.heroShotY, shot);

    const bool survives = s.enemyHp > 1; // it had a hit point to spare and flies on
    s.enemyHp -= 1;
    if (survives)
        return true;

    // Saved before the enemy is sent back to the right edge, so that the capsule appears at the
    // height of the kill.
    const float killedAtY = s.enemyY;
    s.enemyX = 1.05f;
    s.enemyY = randomEnemyHeight();
    s.enemyHp = s.stageIndex == 4 ? 2 : 1;
    s.killCount += 1;
    rollEnemyDrop (killedAtY);
    return true;
}

// The boss within its radius takes the hit; on the twin stage, of two bosses in reach the
// nearer one.
bool GameModel::hitBosses (int shot)
{
    auto& s = gameState;
    const float w = (float) env.windowWidth(), h = (float) env.windowHeight();
    const float x = s.heroShotX[shot] * w, y = s.heroShotY[shot] * h;

    const bool lastStage = s.stageIndex == 9;
    const float radius = lastStage ? GameStageTables::lastBossHitRadius[(size_t) lastBossPhase (s.bossHp) - 1]
                                   : GameStageTables::bossHitRadius[(size_t) s.stageIndex];
    const float reach = radius * radius;

    const float mainDistance = squaredDistance (x, y, s.bossX * w, s.bossY * h);
    const bool mainInReach = s.bossHp > 0 && mainDistance < reach;

    const bool hasTwin = s.stageIndex == 7;
    const float twinDistance = squaredDistance (x, y, s.twinBossX * w, s.twinBossY * h);
    const bool twinInReach = hasTwin && s.twinBossHp > 0 && twinDistance < reach;

    if (! mainInReach && ! twinInReach)
        return false;

    removeShot (s.heroShotX, s.heroShotY, shot);

    const bool twinTakesIt = twinInReach && (! mainInReach || twinDistance < mainDistance);
    // Set before a beaten boss is moved to -0.3, so defeatBoss gets the place of the last hit.
    juce::Point<float> hitBossPosition;

    if (twinTakesIt)
    {
        hitBossPosition = { s.twinBossX, s.twinBossY };
        s.twinBossHp -= 1;
        if (s.twinBossHp <= 0)
        {
            s.twinBossX = s.twinBossY = -0.3f;
            s.bossAltShotX.clearQuick();
            s.bossAltShotY.clearQuick();
            s.lastTwinShotMs = 0;
        }
    }
    else
    {
        hitBossPosition = { s.bossX, s.bossY };
        s.bossHp -= 1;
        if (s.bossHp <= 0)
        {
            s.bossX = s.bossY = -0.3f;
            s.bossShotX.clearQuick();
            s.bossShotY.clearQuick();
            s.lastBossShotMs = 0;
        }
    }

    // On the twin stage the first boss to fall only loses its own shots and volley clock; the
    // fight ends when both are down.
    if (s.bossHp <= 0 && (! hasTwin || s.twinBossHp <= 0))
        defeatBoss (hitBossPosition);

    return true;
}

//==============================================================================
// Update step 6: body contact, then the newest main-set shot, then the newest second-set
// shot. The 500 ms protection is taken once, so one unprotected tick can cost up to three
// lives.
void GameModel::hitHero()
{
    auto& s = gameState;
    const auto t = now();
    // lastHitMs 0 means no hit yet. The unsigned difference stays right when the millisecond
    // counter wraps.
    const bool invulnerable = s.lastHitMs != 0 && t - s.lastHitMs < 500;
    const float w = (float) env.windowWidth(), h = (float) env.windowHeight();
    const float heroY = s.heroY * h;

    const auto within = [&] (float x, float y, float squaredRadius)
    { return squaredDistance (x * w, y * h, heroPixelX, heroY) < squaredRadius; };

    if (! invulnerable)
    {
        if (s.bossActive)
        {
            const bool touchesMain = s.bossHp > 0 && within (s.bossX, s.bossY, 1600.0f);
            const bool touchesTwin = s.stageIndex == 7 && s.twinBossHp > 0 && within (s.twinBossX, s.twinBossY, 1600.0f);
            if (touchesMain || touchesTwin)
                takeDamage();
        }
        else if (within (s.enemyX, s.enemyY, 784.0f))
        {
            takeDamage();
            s.enemyX = 1.05f;
            s.enemyY = randomEnemyHeight();
        }
    }

    for (auto* set : { &s.bossShotX, &s.bossAltShotX })
    {
        // invulnerable was read before the contact test and doesn't change when contact hurts;
        // gameOver does, so no shot hits after the last life.
        if (s.gameOver || invulnerable)
            return;

        auto& xs = *set;
        auto& ys = set == &s.bossShotX ? s.bossShotY : s.bossAltShotY;

        for (int i = xs.size(); --i >= 0;)
        {
            if (within (xs[i], ys[i], 324.0f))
            {
                takeDamage();
                removeShot (xs, ys, i);
                break;
            }
        }
    }
}

// A hit: a guard charge takes it if there is one, else a life. Either way the next 500 ms
// are protected.
void GameModel::takeDamage()
{
    const auto t = now();
    gameState.lastHitMs = t;

    if (! useGuardCharge (t))
        loseLife (t);
}

// A regular enemy got past the hero: a guard charge or a life, but no protection, and
// nothing at all within 500 ms of a hit.
void GameModel::enemyEscaped()
{
    auto& s = gameState;
    const auto t = now();

    // The charge is spent before the time test, so an escape uses it up even right after a hit.
    if (useGuardCharge (t))
        return;

    if (s.lastHitMs == 0 || t - s.lastHitMs >= 500)
    {
        s.lastHitMs = t;
        loseLife (t);
    }
}

// Returns true when a charge took the hit; the caller must take a life only on false.
bool GameModel::useGuardCharge (juce::uint32 t)
{
    auto& s = gameState;
    if (s.guardCharges < 1)
        return false;

    s.guardCharges -= 1;
    s.guardTextUntilMs = t + 700;
    return true;
}

void GameModel::loseLife (juce::uint32 t)
{
    auto& s = gameState;
    s.lives -= 1;
    if (s.lives <= 0)
    {
        s.gameOver = true;
        // mouseUp ignores clicks until then: a last life lost at 10000 holds the result until
        // 12000.
        s.gameOverLockUntilMs = t + 2000;
    }
}
