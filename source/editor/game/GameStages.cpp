/*
 * Runs the stages: each tick advanceStage decides from the kill count, or on the last stage from
 * the clock, whether the regular enemy or the boss is in play, and hands over to that phase. In
 * the boss phase the bosses move before they fire, so volleys start from the new position.
 * defeatBoss pays the bonus and sets stage, hit points and timers for what follows. The steps
 * share gameState, where 0 in the intro and shot timers means not yet started.
 */
#include "editor/game/GameModel.h"
#include "editor/game/GameProperties.h"
#include "editor/game/GameStageTables.h"

#include <cmath>

using namespace GameStageTables;

namespace
{
constexpr int lastStage = 9;
constexpr int twinStage = 7;
constexpr int squeezeStage = 4;

// Square wave that flips each time v passes a whole number: 2.7 gives true, 3.1 false. Rounding
// down rather than towards zero keeps the beats equally long below 0 as well.
bool floorIsEven (double v)
{
    return ((long long) std::floor (v)) % 2 == 0;
}

double sine (double v)
{
    return std::sin (v);
}

// The regular enemy's vertical motions. Each takes the enemy's new x, its y, the kill
// count K and the scaled clock T, and returns the new y.
enum class Weave
{
    straight, gentle, drift, flutter, zigzag, centred, chase, jitter, heavyCentred, heavyChase, heavyJitter
};

// Adds one tick's step to y and clamps it to the band of the chosen weave. Only heavyJitter reads
// m.
double weaveStep (Weave weave, double x, double y, double K, double T, int m)
{
    switch (weave)
    {
        case Weave::straight:
            return y;
        case Weave::gentle:
            return juce::jlimit (0.1, 0.9, y + 0.0016 * sine (7.5 * T + 9 * x));
        case Weave::drift:
            return juce::jlimit (0.15, 0.85, y + 0.0032 * sine (9 * (1.05 - x) + 1.7 * K));
        case Weave::flutter:
            return juce::jlimit (0.12, 0.88, y + 0.0055 * sine (0.7 * K + 3.1 * T + 21 * x) + 0.002 * sine (8.4 * T + 1.3 * K));
        case Weave::zigzag:
            return juce::jlimit (0.1, 0.9, y + 0.0048 * sine (5 * T + 17 * x) + 0.0028 * sine (11.5 * T + 1.9 * K)
                                               + (floorIsEven (10 * T) ? 0.01 : -0.01));
        case Weave::centred:
            // Closes 4.2 % of the gap to the middle per tick, so y 0.7 becomes 0.6916 before the
            // two ripples are added. The ripples alone would let y wander to the clamp.
            y += (0.5 - y) * 0.042;
            y += 0.0022 * sine (4.8 * T + 11 * x);
            y += 0.0013 * sine (9.5 * T + 0.8 * K);
            return juce::jlimit (0.24, 0.76, y);
        case Weave::chase:
        {
            // The target itself swings between 0.34 and 0.66; y follows it with a lag, closing 2 %
            // of the gap per tick.
            const double target = 0.5 + 0.16 * sine (1.65 * T + 0.33 * K);
            y += (0.05 * sine (4.2 * T + 8 * x) + target - y) * 0.02;
            y += 0.0016 * sine (9 * T + 22 * x);
            return juce::jlimit (0.14, 0.86, y);
        }
        case Weave::jitter:
            return juce::jlimit (0.12, 0.88, y + 0.0048 * sine (6.8 * T + 24 * x) + (floorIsEven (13 * T) ? 0.008 : -0.008));
        case Weave::heavyCentred:
            y += (0.5 - y) * 0.028;
            y += 0.002 * sine (4.6 * T + 10 * x);
            y += 0.0014 * sine (8.9 * T + 0.7 * K);
            return juce::jlimit (0.22, 0.78, y);
        case Weave::heavyChase:
        {
            const double target = 0.5 + 0.13 * sine (1.55 * T + 0.29 * K);
            y += (0.04 * sine (4.1 * T + 8.5 * x) + target - y) * 0.024;
            y += 0.0018 * sine (9.4 * T + 23 * x);
            return juce::jlimit (0.14, 0.86, y);
        }
        // The m % 3 term shifts the beat: a remainder of 1 flips the sign of the 0.007 step, while
        // 0 and 2 leave it as it is.
        case Weave::heavyJitter:
            return juce::jlimit (0.12, 0.88, y + 0.0042 * sine (6.4 * T + 22 * x) + 0.0022 * sine (12.6 * T + 1.4 * K)
                                                 + (floorIsEven (11 * T + (m % 3)) ? 0.007 : -0.007));
    }
    return y;
}

struct EnemyPattern
{
    float speed;
    Weave weave;
    // May be 0 for straight and drift, which do not read T.
    double timeScale; // per hi-res ms
};

// Stage 7 cycles through the earlier stages' patterns as its kills go on, stage 8 has
// three heavier ones.
EnemyPattern enemyPattern (int stage, int kills)
{
    switch (stage)
    {
        case 0: return { enemySpeed[0], Weave::straight, 0.0 };
        case 1: return { enemySpeed[1], Weave::drift, 0.0 };
        case 2: return { enemySpeed[2], Weave::flutter, 0.0015 };
        case 3: return { enemySpeed[3], Weave::zigzag, 0.0018 };
        case 4: return { enemySpeed[4], Weave::centred, 0.00135 };
        case 5: return { enemySpeed[5], Weave::chase, 0.0011 };
        case 6: return { enemySpeed[6], Weave::drift, 0.0 };
        case 7:
        {
            // Stage 7 begins at 70 kills and its boss comes at 80, so n is the kill within the
            // stage, 0 to 9.
            const int n = juce::jlimit (0, 9, kills - 70);
            if (n == 0) return { 0.0065f, Weave::gentle, 0.0013 };
            if (n == 1) return { 0.0038f, Weave::drift, 0.0013 };
            if (n == 2) return { 0.0048f, Weave::flutter, 0.0013 };
            if (n == 3) return { 0.0058f, Weave::zigzag, 0.0013 };
            // The first four kills are handled above, so the remainders start at n = 4: chase,
            // jitter, centred, then the same again up to n = 9. The order of the tests matters, as
            // n = 0 and n = 3 would also match here.
            if (n % 3 == 0) return { 0.0042f, Weave::centred, 0.0013 };
            if (n % 3 == 1) return { 0.0046f, Weave::chase, 0.0013 };
            return { 0.0054f, Weave::jitter, 0.0013 };
        }
        case 8:
        {
            const int m = juce::jlimit (0, 9, kills - 80);
            if (m < 3) return { 0.0051f, Weave::heavyCentred, 0.00122 };
            if (m < 6) return { 0.0055f, Weave::heavyChase, 0.00122 };
            return { 0.0059f, Weave::heavyJitter, 0.00122 };
        }
        default: return { 0.0f, Weave::straight, 0.0 };
    }
}

struct Offset
{
    float dx, dy;
};

// N is deduced from the braced list at the call, so a volley can have any number of shots. xs and
// ys are parallel arrays: both must grow together, or the shots' coordinates no longer pair up.
template <size_t N>
void addShots (juce::Array<float>& xs, juce::Array<float>& ys, float x, float y, const Offset (&offsets)[N])
{
    for (const auto& o : offsets)
    {
        xs.add (x + o.dx);
        ys.add (y + o.dy);
    }
}
} // namespace

// Phase 1 lasts from 180 down to 121 hit points, phase 2 from 120 to 61, and phase 3 covers 60 and
// below. The result counts from 1, so table lookups subtract 1.
int GameModel::lastBossPhase (int bossHp) noexcept
{
    return bossHp < 61 ? 3 : (bossHp < 121 ? 2 : 1);
}

//==============================================================================
// Update step 1: enemy phase until the stage's kills are in, then its boss.
void GameModel::advanceStage (double k)
{
    auto& s = gameState;
    const auto t = now();

    if (s.stageIndex == lastStage)
    {
        // No regular enemies: the last boss enters 3.6 s after the stage began.
        if (s.stage10IntroStartMs == 0)
            s.stage10IntroStartMs = t;
        s.bossActive = t - s.stage10IntroStartMs >= 3600;
    }
    else
    {
        // Cleared on the other stages so that the next visit to the last stage waits the full 3.6
        // s again.
        s.stage10IntroStartMs = 0;
        // Kills add up across stages: the boss of index 0 comes at 10 kills, that of index 3 at
        // 40. Raising stageIndex after a win therefore brings the regular enemy back without
        // touching the count.
        s.bossActive = s.killCount >= 10 * (s.stageIndex + 1);
    }

    if (s.bossActive)
        runBossPhase();
    else
        runEnemyPhase (k);
}

void GameModel::runEnemyPhase (double k)
{
    auto& s = gameState;
    // Allows the next boss its one drop roll; runBossPhase sets the flag again.
    s.bossPowerUpDropped = false;

    const auto pattern = enemyPattern (s.stageIndex, s.killCount);
    const float loopFactor = s.scoreAttackMode ? scoreAttackFactor (0.08, 1.32) : 1.0f;
    // Only this leftward travel is scaled by k. On stage 0 with a factor of 1, the way from 1.05
    // to -0.08 takes about 174 steps at k = 1.
    s.enemyX -= (float) (loopFactor * pattern.speed * k);

    if (s.stageIndex == lastStage)
    {
        // Keeps the unused enemy off screen during the last boss's intro; an x of 1.2 also cannot
        // trigger the escape check below.
        s.enemyX = 1.2f;
        s.enemyY = -0.3f;
    }
    else
    {
        weaveEnemy();
    }

    // Checked after the weave, so the surges there count towards the escape too. Drift measures
    // its wave from the same 1.05, which makes each crossing start at a phase set by the kill
    // count alone.
    if (s.enemyX < -0.08f)
    {
        enemyEscaped();
        s.enemyX = 1.05f;
        s.enemyY = randomEnemyHeight();
    }
}

// Per tick, not scaled by the frame factor.
void GameModel::weaveEnemy()
{
    auto& s = gameState;
    const auto pattern = enemyPattern (s.stageIndex, s.killCount);
    const double T = env.highResolutionMs() * pattern.timeScale;
    const double K = s.killCount;
    const double x = s.enemyX;
    // The kill within stage 8: 84 kills give 4. On the earlier stages it is held at 0 or above by
    // the clamp and has no effect.
    const int m = juce::jlimit (0, 9, s.killCount - 80);

    s.enemyY = (float) weaveStep (pattern.weave, x, s.enemyY, K, T, m);

    // Surges: stage 5 dashes forward on alternate beats, stage 8's fifth pattern step too.
    if (s.stageIndex == 5 && floorIsEven (6 * T + 0.25 * K))
        s.enemyX -= 0.0018f;
    if (s.stageIndex == 8 && m == 4)
        s.enemyX -= 0.0013f;
}

//==============================================================================
void GameModel::runBossPhase()
{
    auto& s = gameState;

    // Holds the hero in the middle band while this boss is in play, on each tick and whatever
    // moved the hero before.
    if (s.stageIndex == squeezeStage)
        s.heroY = juce::jlimit (0.38f, 0.62f, s.heroY);

    moveBosses (env.highResolutionMs() * 0.001);

    // If a power-up is still active, the flag stays unset and the test is repeated next tick, so
    // the roll is postponed rather than lost.
    if (s.bossHp <= 3 && ! s.powerUpActive && ! s.bossPowerUpDropped)
    {
        rollBossDrop();
        // Set whatever the roll gave, so a boss gets one roll, not one per tick.
        s.bossPowerUpDropped = true;
    }

    if (s.stageIndex == lastStage)
    {
        fireLastBoss();
    }
    else
    {
        fireBossVolleys();
        // Back to 0 so that the last boss's first tick records its phase instead of treating it as
        // a phase change.
        s.stage10LastPhase = 0;
        s.stage10PhaseBreakEndMs = 0;
    }
}

// Boss paths follow the clock (tau in seconds), not the frame factor; the smoothed ones
// chase a moving target from the previous tick's position.
void GameModel::moveBosses (double tau)
{
    auto& s = gameState;
    // Starts from the stored position because the smoothed paths need the previous y; the others
    // overwrite it.
    double x = s.bossX, y = s.bossY;

    switch (s.stageIndex)
    {
        case 0: x = 0.88; y = 0.5 + 0.18 * sine (2 * tau); break;
        case 1: x = 0.865 + 0.02 * sine (0.65 * tau); y = 0.52 + 0.08 * sine (1.1 * tau); break;
        case 2: x = 0.86 + 0.02 * sine (1.35 * tau); y = 0.5 + 0.11 * sine (1.9 * tau) + 0.035 * sine (4.7 * tau); break;
        case 3:
            x = 0.855 + 0.014 * sine (2.8 * tau);
            y = 0.5 + 0.09 * sine (1.45 * tau) + (floorIsEven (12 * tau) ? 0.022 : -0.022);
            break;
        case 4: x = 0.862 + 0.01 * sine (0.85 * tau); y = 0.5 + 0.055 * sine (0.95 * tau); break;
        case 5:
            x = 0.858 + 0.012 * sine (0.9 * tau);
            // Moves 12 % of the way to the swinging target per tick: from 0.5 towards 0.6 gives
            // 0.512.
            y = juce::jlimit (0.16, 0.84, y + (0.045 * sine (3.8 * tau) + 0.5 + 0.1 * sine (1.15 * tau) - y) * 0.12);
            break;
        case 6:
            x = 0.848 + 0.018 * sine (3.2 * tau) + 0.008 * sine (8.4 * tau);
            y = 0.5 + 0.095 * sine (2.3 * tau) + 0.03 * sine (9.1 * tau);
            break;
        case twinStage:
            if (s.bossHp >= 1)
            {
                x = 0.735 + 0.014 * sine (2.8 * tau);
                y = 0.4 + 0.09 * sine (1.45 * tau) + (floorIsEven (12 * tau) ? 0.018 : -0.018);
            }
            else
            {
                // A beaten boss is parked off screen while its twin fights on.
                x = y = -0.3;
            }

            if (s.twinBossHp >= 1)
            {
                // The twin is written straight to the state, since x and y carry the main boss.
                // The added phase offsets keep the two from swinging in step.
                s.twinBossX = (float) (0.865 + 0.02 * sine (1.35 * tau + 0.8));
                s.twinBossY = (float) (0.6 + 0.1 * sine (1.9 * tau + 0.4) + 0.03 * sine (4.7 * tau + 1.1));
            }
            else
            {
                s.twinBossX = s.twinBossY = -0.3f;
            }
            break;
        case 8:
        {
            x = 0.854 + 0.01 * sine (0.82 * tau);
            // Two pulls in a row: 2 % towards the middle, then 8.5 % of what remains towards the
            // moving target, measured from the pulled value.
            const double pulled = y + (0.5 - y) * 0.02;
            y = pulled + (0.03 * sine (3.2 * tau) + 0.5 + 0.075 * sine (0.96 * tau) - pulled) * 0.085 + 0.0015 * sine (8.4 * tau);
            y = juce::jlimit (0.2, 0.8, y);
            break;
        }
        case lastStage:
            x = 0.835 + 0.008 * sine (0.42 * tau);
            y = juce::jlimit (0.3, 0.7, y + (0.018 * sine (2.1 * tau) + 0.5 + 0.04 * sine (0.68 * tau) - y) * 0.055);
            break;
        default: break;
    }

    s.bossX = (float) x;
    s.bossY = (float) y;
}

void GameModel::fireBossVolleys()
{
    auto& s = gameState;
    const auto t = now();
    const int i = s.stageIndex;

    // A time of 0 lets the first volley go at once.
    if (s.lastBossShotMs == 0 || t - s.lastBossShotMs >= (juce::uint32) volleyIntervalMs[(size_t) i])
    {
        // Stores the actual time, not the time the volley was due, so a late tick delays later
        // volleys instead of causing a burst to catch up.
        s.lastBossShotMs = t;
        auto& xs = s.bossShotX;
        auto& ys = s.bossShotY;
        const float x = s.bossX, y = s.bossY;

        switch (i)
        {
            case 0:
            case 3: addShots (xs, ys, x, y, { { -0.03f, 0.0f } }); break;
            case 1: addShots (xs, ys, x, y, { { -0.07f, -0.1f }, { -0.04f, 0.0f }, { -0.015f, 0.12f } }); break;
            case 2:
                addShots (xs, ys, x, y, { { -0.07f, -0.17f }, { -0.055f, -0.1f }, { -0.035f, -0.035f },
                                          { -0.035f, 0.035f }, { -0.055f, 0.1f }, { -0.07f, 0.17f } });
                break;
            // The boss stays within 0.445 to 0.555, so these shots start at 0.345 or less and
            // 0.655 or more, outside the band the hero is held in.
            case 4: addShots (xs, ys, x, y, { { -0.05f, -0.21f }, { -0.05f, 0.21f } }); break;
            case 5: addShots (xs, ys, x, y, { { -0.075f, 0.0f }, { -0.045f, -0.09f }, { -0.015f, 0.09f } }); break;
            case 6:
                addShots (xs, ys, x, y, { { -0.08f, -0.16f }, { -0.06f, -0.075f }, { -0.04f, 0.0f },
                                          { -0.02f, 0.075f }, { 0.0f, 0.16f } });
                break;
            case twinStage:
                // With the main boss down its timer still runs, but nothing is added.
                if (s.bossHp > 0)
                    addShots (xs, ys, x, y, { { -0.05f, -0.065f }, { -0.03f, 0.065f } });
                break;
            case 8:
                // Chosen by the clock, not by counting volleys: at t = 5000 the slot is 2 and five
                // shots go to the alternate arrays, at t = 5200 it is 3 and seven go to the normal
                // ones.
                if ((t / 1700) % 3 == 2)
                    addShots (s.bossAltShotX, s.bossAltShotY, x, y,
                              { { -0.072f, -0.15f }, { -0.06f, -0.075f }, { -0.048f, 0.0f },
                                { -0.036f, 0.075f }, { -0.024f, 0.15f } });
                else
                    addShots (xs, ys, x, y,
                              { { -0.07f, -0.18f }, { -0.062f, -0.12f }, { -0.054f, -0.06f }, { -0.046f, 0.0f },
                                { -0.038f, 0.06f }, { -0.03f, 0.12f }, { -0.022f, 0.18f } });
                break;
            default: break;
        }
    }

    // The twin fires on its own clock.
    if (i == twinStage && s.twinBossHp > 0
        && (s.lastTwinShotMs == 0 || t - s.lastTwinShotMs > (juce::uint32) twinVolleyIntervalMs - 1))
    {
        s.lastTwinShotMs = t;
        addShots (s.bossAltShotX, s.bossAltShotY, s.twinBossX, s.twinBossY,
                  { { -0.065f, -0.12f }, { -0.04f, 0.0f }, { -0.015f, 0.12f } });
    }
}

// The last boss: three phases by hit points; each phase change clears the air, pauses
// its fire for 1150 ms and offers a capsule.
void GameModel::fireLastBoss()
{
    auto& s = gameState;
    const auto t = now();
    const int phase = lastBossPhase (s.bossHp);

    // The first tick only notes the phase, so the fight does not open with a break and a capsule.
    if (s.stage10LastPhase == 0)
    {
        s.stage10LastPhase = phase;
    }
    else if (s.stage10LastPhase != phase)
    {
        s.stage10LastPhase = phase;
        s.stage10PhaseBreakEndMs = t + 1150;
        clearHostileShots();
        // Both new intervals, 1100 and 780 ms, are shorter than the 1150 ms break, so the first
        // volley comes as soon as the break ends.
        s.lastBossShotMs = t;

        if (! s.powerUpActive)
            dropCapsule (phase == 3 && s.lives < 5 ? powerUpHeal : powerUpThreeWay, s.bossX - 0.06f, s.bossY);
    }

    if (t < s.stage10PhaseBreakEndMs)
        return;

    const auto interval = (juce::uint32) lastBossVolleyIntervalMs[(size_t) phase - 1];
    if (s.lastBossShotMs != 0 && t - s.lastBossShotMs < interval)
        return;

    s.lastBossShotMs = t;
    const float x = s.bossX, y = s.bossY;

    // The slots are as long as the phase's interval, so roughly one volley in four, then three,
    // then two is of this kind. In phase 1, t = 6000 falls in slot 3 and qualifies.
    const bool fourShotVolley = (phase == 1 && (t / 1900) % 4 == 3) || (phase == 2 && (t / 1100) % 3 == 2)
                                || (phase == 3 && (t / 780) % 2 == 1);

    if (fourShotVolley)
    {
        auto& xs = s.bossAltShotX;
        auto& ys = s.bossAltShotY;
        addShots (xs, ys, x, y, { { -0.04f, -0.24f }, { -0.025f, -0.08f }, { -0.01f, 0.08f }, { 0.005f, 0.24f } });
        if (phase == 3)
            addShots (xs, ys, x, y, { { -0.055f, 0.0f } });
    }
    else
    {
        auto& xs = s.bossShotX;
        auto& ys = s.bossShotY;
        addShots (xs, ys, x, y,
                  { { -0.078f, -0.24f }, { -0.07f, -0.18f }, { -0.062f, -0.12f }, { -0.054f, -0.06f }, { -0.046f, 0.0f },
                    { -0.038f, 0.06f }, { -0.03f, 0.12f }, { -0.022f, 0.18f }, { -0.014f, 0.24f } });
        // Phase 3 adds a leading shot at the boss's own height to either kind of volley, making
        // ten here and five above.
        if (phase == 3)
            addShots (xs, ys, x, y, { { -0.086f, 0.0f } });
    }
}

//==============================================================================
// The stage's boss is beaten (on stage 7 both). burstPosition is where the boss that took
// the last hit was before it was parked off screen.
void GameModel::defeatBoss (juce::Point<float> burstPosition)
{
    auto& s = gameState;
    const auto t = now();
    const int i = s.stageIndex;

    // Uses i, the beaten stage's index, as stageIndex changes further down.
    s.bonusPoints += bossBonus[(size_t) i];
    s.bossBurstUntilMs = t + 700;
    s.defeatedBossKind = i;
    s.bossBurstX = burstPosition.x;
    s.bossBurstY = burstPosition.y;
    s.bossActive = false;

    // Only the last boss in Score Attack takes the other branch; it has no ending and loops
    // instead.
    if (! s.scoreAttackMode || i < lastStage)
    {
        // Loads the next boss: beating index 3 sets 48 for index 4. After the last one the value
        // is 5, as for a new run.
        s.bossHp = i < lastStage ? bossHitPoints[(size_t) i + 1] : 5;
        s.twinBossHp = twinBossHitPoints;
        s.stageClearUntilMs = t + 1100;
        s.endingActive = i == lastStage;

        if (i < lastStage)
        {
            s.stageIndex = s.stageIntroIndex = i + 1;
            s.stageIntroStartMs = t;
        }
        else
        {
            // The story is beaten: Score Attack is open from now on, even if the window
            // closes during the ending.
            s.scoreAttackUnlocked = true;
            writeUnlockFlag();
        }
    }
    else
    {
        // Score Attack: the next loop starts at the first stage and keeps the score.
        s.bonusPoints += s.killCount;
        // Cleared only after being added to the bonus points. Without the reset, the first stage's
        // threshold of 10 would already be met and its boss would appear at once.
        s.killCount = 0;
        s.scoreAttackLoop += 1;
        // Needs the loop number already raised, so that the banner gets the loop now starting.
        setLoopBanner (env.windowProperties(), s.scoreAttackLoop, t + 2600);
        s.bossHp = 5;
        s.twinBossHp = twinBossHitPoints;
        s.stageIndex = 0;
        s.enemyHp = 1;
        s.stageClearUntilMs = 0;
        s.endingActive = false;
        s.stageIntroIndex = 0;
        s.stageIntroStartMs = t;
    }

    resetBosses();
    // Puts the regular enemy back at the right edge, as after an escape, so the next enemy phase
    // starts with a full crossing.
    s.enemyX = 1.05f;
    s.enemyY = randomEnemyHeight();
}
