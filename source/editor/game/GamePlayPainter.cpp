/*
 * Paints the play field back to front from the game state. paintPlay sets the order: hero, boss or
 * enemy, shots, capsule, score, burst and HUD, with the stage-clear, warning and game-over screens
 * laid on top. Positions in the state are fractions of the window and are scaled to its size here,
 * while sprite heights and radii are in window pixels. Timed effects test the frame's millisecond
 * counter against an end time with before and fade with fadeLeft; pulsing ones take the sine of
 * the high-resolution clock. Missing pictures give way to another sprite or to plain shapes.
 */
#include "GamePainter.h"
#include "GameStageNames.h"

#include <cstdio>
#include <cstring>

using namespace GamePaint;

namespace
{
const juce::String lastStageLabel ("LAST STAGE");
const juce::String guardText ("GUARD");
const juce::String healText ("HEAL +1");
const juce::String stageClearText ("STAGE CLEAR");
const juce::String warningText ("WARNING");
const juce::String badMixCoreText ("BAD MIX CORE");
const juce::String gameOverText ("GAME OVER");
// Indexed by the same kind as the tints in paintCapsule, so the two lists have to keep one order.
const juce::String capsuleLabels[] { "3", "5", "+" };
// Entries 0 to 3 follow the defeated boss's kind; the last one serves any other kind.
const juce::String bossDownTexts[] { "HARSH BAT DOWN", "MUD SLIME DOWN", "PHASE RIFT CLOSED", "CLIP HEAD DOWN", "BOSS DOWN" };

// Used as a case label next to 0..8 in bossSprite, so it has to be a constant outside that range.
constexpr int lastStage = GameStageNames::lastStageIndex;

// Unsigned 32-bit "now is before end".
bool before (juce::uint32 now, juce::uint32 end) { return now < end; }

// Remaining fraction of a fade that ends at end and lasts span ms (1 while more than span remains).
float fadeLeft (juce::uint32 now, juce::uint32 end, float span)
{
    // The subtraction is unsigned and would wrap to a huge value once end has passed, giving 1
    // instead of 0, so callers test before first. With a span of 700, 350 ms left gives 0.5 and
    // 900 ms left gives 1.
    return juce::jmin (1.0f, (float) (end - now) / span);
}

// Points at a picture owned by the GameState, so it must not outlive that state. The pointer is
// set in every choice, but the picture behind it may be invalid, which the caller has to check.
struct SpriteChoice
{
    const juce::Image* sprite;
    float height;
};

SpriteChoice bossSprite (const GameState& s)
{
    switch (s.stageIndex)
    {
        case 0: return { &s.harshBatBossSprite, 84 };
        case 1: return { &s.mudSlimeBossSprite, 82 };
        case 2: return { &s.phaseRiftBossSprite, 92 };
        case 3: return { &s.clipHeadSprite, 96 };
        case 4: return { &s.monoCrusherBossSprite, 84 };
        case 5: return { &s.latencyLeechSprite, 84 };
        case 6: return { &s.noiseMiteSprite, 84 };
        case 7: return { &s.clipHeadSprite, 96 };
        case 8: return { &s.monoCrusherBossSprite, 188 };
        // The last boss grows as it weakens: 130 points give 156, 90 give 184 and 60 give 212.
        // paintBoss and paintLastBossGlows test the same limits, so they have to change together.
        case lastStage: return { &s.badMixCoreSprite, s.bossHp >= 121 ? 156.0f : (s.bossHp >= 61 ? 184.0f : 212.0f) };
        default: return { &s.harshBatBossSprite, 84 };
    }
}

SpriteChoice enemySprite (const GameState& s)
{
    const SpriteChoice harshBat { &s.harshBatSprite, 40 }, mudSlime { &s.mudSlimeSprite, 42 },
        phaseGhost { &s.phaseGhostSprite, 44 }, clipHead { &s.clipHeadSprite, 46 },
        monoCrusher { &s.monoCrusherSprite, 40 }, latencyLeech { &s.latencyLeechSprite, 44 },
        noiseMite { &s.noiseMiteSprite, 38 };

    switch (s.stageIndex)
    {
        case 0: return harshBat;
        case 1: return mudSlime;
        case 2: return phaseGhost;
        case 3: return clipHead;
        case 4: return monoCrusher;
        case 5: return latencyLeech;
        case 6: return noiseMite;
        case 7:
        {
            // Kills 70 to 79 step through ten enemies; counts outside that range hold the first or
            // the last of them.
            const int m = juce::jlimit (0, 9, s.killCount - 70);
            const SpriteChoice firstFour[] { harshBat, mudSlime, phaseGhost, clipHead };
            if (m < 4)
                return firstFour[m];
            // Continues from m = 4 in a cycle of three: 4 is latencyLeech, 5 noiseMite, 6
            // monoCrusher, and so on up to 9, monoCrusher again.
            return m % 3 == 1 ? latencyLeech : (m % 3 == 2 ? noiseMite : monoCrusher);
        }
        case 8:
            // From 80 kills on the two alternate: 80 is noiseMite and 81 clipHead. The count is
            // held at 89, so later kills stay with clipHead.
            return s.killCount >= 80 && (juce::jmin (s.killCount, 89) - 80) % 2 == 1 ? clipHead : noiseMite;
        default: return harshBat;
    }
}

// The red disc with an orange core that stands in for a boss without a picture.
void fallbackBoss (juce::Graphics& g, float cx, float cy, float radius)
{
    // The orange core keeps its radius of 8 whatever radius is passed, 30 for the main boss and 28
    // for its twin.
    g.setColour (juce::Colours::darkred.withAlpha ((juce::uint8) 0xf5));
    g.fillEllipse (disc (cx, cy, radius));
    g.setColour (juce::Colours::red.withAlpha ((juce::uint8) 0xfa));
    g.drawEllipse (disc (cx, cy, radius), 2.5f);
    g.setColour (juce::Colours::orange.withAlpha ((juce::uint8) 0xf2));
    g.fillEllipse (disc (cx, cy, 8.0f));
}

struct ShotLook
{
    juce::Colour fill, outline;
    float thickness;
};

void shotSet (juce::Graphics& g, ShotStamps& stamps, const juce::Array<float>& xs, const juce::Array<float>& ys,
              float w, float h, float radius, const ShotLook& look)
{
    // The two lists are matched by index. A shot whose y is missing is drawn at the top edge,
    // since getUnchecked must not be called past the end.
    for (int i = 0; i < xs.size(); ++i)
        stamps.draw (g, xs.getUnchecked (i) * w, (i < ys.size() ? ys.getUnchecked (i) : 0.0f) * h, radius,
                     look.fill, look.outline, look.thickness);
}
} // namespace

void GamePainter::paintPlay (juce::Graphics& g, const GameState& s, const Frame& f)
{
    paintHero (g, s, f);
    // The boss takes the enemy's place, so the two are not drawn in the same frame.
    if (s.bossActive)
        paintBoss (g, s, f);
    else
        paintEnemy (g, s, f);
    paintShots (g, s, f);
    if (s.powerUpActive)
        paintCapsule (g, s, f);
    paintScore (g, s, f);
    paintBossBurst (g, s, f);
    paintHudBottom (g, s, f);

    if (s.endingActive)
    {
        paintEnding (g, s, f);
        return;
    }

    // Comes before the warning, whose dark veil therefore also dims a stage-clear text that is
    // still fading.
    if (before (f.nowMs, s.stageClearUntilMs))
        paintStageClear (g, s, f);
    // Covers the wait before the last boss appears. It darkens the whole window, so it is left out
    // once the game-over screen is due.
    if (s.stageIndex == lastStage && ! s.bossActive && ! s.gameOver)
        paintWarning (g, f);
    if (s.gameOver)
    {
        if (s.scoreAttackMode)
            paintResult (g, s, f);
        else
            paintGameOver (g, f);
    }
}

void GamePainter::paintHero (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const float y = s.heroY * (float) f.height;
    if (s.heroSprite.isValid())
    {
        const float dw = SpriteScaler::widthAt (s.heroSprite, 44.0f);
        // The ship stays at x = 110 and moves vertically. Half of the height of 44 is the 22 taken
        // off y, and the triangle drawn without a picture spans 96 to 124 around the same centre.
        sprites.draw (g, s.heroSprite, (float) truncated (110.0f - dw / 2.0f), (float) truncated (y - 22.0f), dw, 44.0f);
        return;
    }

    juce::Path ship;
    ship.addTriangle (96.0f, y - 9.0f, 124.0f, y, 96.0f, y + 9.0f);
    g.setColour (juce::Colours::cyan.withAlpha ((juce::uint8) 0xf2));
    g.fillPath (ship);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    g.strokePath (ship, juce::PathStrokeType (1.5f));
}

void GamePainter::paintBoss (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const int w = f.width, h = f.height;
    const float cx = s.bossX * (float) w, cy = s.bossY * (float) h;
    const double ts = f.hiResMs * 0.001;

    if (s.stageIndex == 4)
    {
        // Only the hero's band stays lit.
        const int top = roundAway (0.38f * (float) h), bottom = roundAway (0.62f * (float) h);
        // The bands are painted after the hero but before the boss and the shots, so those two
        // stay bright even outside the lit strip. A window 600 high is dark above 228 and below
        // 372.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x7a));
        g.fillRect (0, 0, w, top);
        g.fillRect (0, bottom, w, h - bottom);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.drawLine (0.0f, (float) top, (float) w, (float) top, 1.5f);
        g.drawLine (0.0f, (float) bottom, (float) w, (float) bottom, 1.5f);
    }

    auto choice = bossSprite (s);
    // The harsh bat stands in at its own height of 84, except on the last stage, where the size
    // that tells the phase is kept. If that picture is missing too, the plain disc is drawn
    // further down.
    if (! choice.sprite->isValid())
        choice = { &s.harshBatBossSprite, s.stageIndex == lastStage ? choice.height : 84.0f };

    float S = choice.height;
    if (s.stageIndex == lastStage)
    {
        // The boss throbs during the first seven points of each new phase, on top of its new
        // height: at 118 points it swings between 190 and 200, and at 57 points between 222 and
        // 240.
        if (s.bossHp >= 114 && s.bossHp <= 120)
            S += 6.0f + 10.0f * (0.5f + 0.5f * pulse (12.0 * ts));
        else if (s.bossHp >= 54 && s.bossHp <= 60)
            S += 10.0f + 18.0f * (0.5f + 0.5f * pulse (16.0 * ts));
    }

    if (choice.sprite->isValid())
    {
        const auto& sprite = *choice.sprite;
        // This width goes with S, throb included, so the glows and the overlay below follow the
        // boss as it swells.
        const float dw = sprites.drawCentred (g, sprite, S, cx, cy);

        if (s.stageIndex == lastStage)
            paintLastBossGlows (g, s, f, cx, cy, dw, S);

        if (s.stageIndex == 4 || s.stageIndex == 6)
        {
            // A second pass at the same place leaves opaque pixels alone and thickens translucent
            // ones: an alpha of 0.5 rises to 0.7.
            sprites.drawCentred (g, sprite, S, cx, cy, 0.8f);
        }

        if (s.stageIndex == 8 && s.latencyLeechSprite.isValid())
        {
            // The overlay is sized from the boss under it: S = 188 gives a height of about 146.6,
            // moved up by about 15 and right by 12 percent of the boss's width.
            const float oh = 0.78f * S;
            const float ow = SpriteScaler::widthAt (s.latencyLeechSprite, oh);
            sprites.draw (g, s.latencyLeechSprite, (float) truncated (cx - ow / 2.0f + 0.12f * dw),
                          (float) truncated (cy - oh / 2.0f - 0.08f * S), ow, oh, 0.68f);
        }
    }
    else
    {
        fallbackBoss (g, cx, cy, 30.0f);
    }

    if (s.stageIndex == 7)
    {
        // The twin has its own position and is drawn last, so it lies over the main boss where
        // they meet. Its picture has a fixed height of 92, hence the 46 taken off ty.
        const float tx = s.twinBossX * (float) w, ty = s.twinBossY * (float) h;
        if (s.phaseRiftBossSprite.isValid())
        {
            const float dw = SpriteScaler::widthAt (s.phaseRiftBossSprite, 92.0f);
            sprites.draw (g, s.phaseRiftBossSprite, (float) truncated (tx - dw / 2.0f), (float) truncated (ty - 46.0f), dw, 92.0f);
        }
        else
        {
            fallbackBoss (g, tx, ty, 28.0f);
        }
    }
}

void GamePainter::paintLastBossGlows (juce::Graphics& g, const GameState& s, const Frame& f,
                                      float cx, float cy, float dw, float S)
{
    const double ts = f.hiResMs * 0.001;
    // Marks the final phase, the same limit at which bossSprite goes to height 212. It selects
    // stronger, larger and faster glows throughout.
    const bool k = s.bossHp < 61;

    // Every glow is an ellipse of m times the sprite's size centred on it; they are collected
    // in drawing order and filled as rings, so that each pixel is blended once.
    GlowStack glows;
    auto glow = [&] (juce::Colour colour, float o, float m)
    {
        // o is the ellipse's half extent and m its full extent, both in sprite sizes. GlowStack
        // centres its ellipses, which agrees with the pair only when m is twice o, as with 0.92
        // and 1.84.
        jassert (juce::approximatelyEqual (2.0f * o, m));
        juce::ignoreUnused (o);
        glows.add (colour, m);
    };

    // Above 120 points the boss has no standing glow, and only the flare below can add layers.
    if (s.bossHp <= 120)
    {
        const float u = 0.5f + 0.5f * pulse (ts * (k ? 8.0 : 5.2));
        // u runs from 0 to 1, so in the final phase this alpha swings between 0.18 and 0.40, and
        // before it between 0.08 and 0.16.
        glow (rgb (0xff144c, k ? 0.18f + 0.22f * u : 0.08f + 0.08f * u), k ? 0.92f : 0.62f, k ? 1.84f : 1.24f);
        if (k)
            glow (rgb (0xff0033, 0.1f + 0.18f * u), 1.08f, 2.16f);
        glow (rgb (0xffc7e6, k ? 0.26f + 0.34f * u : 0.1f + 0.1f * u), k ? 0.26f : 0.17f, k ? 0.52f : 0.34f);
    }

    // The flare of the pause after a phase change. Compared as the unsigned counters they are,
    // so that an uptime past 2^31 ms does not light it for good.
    if (before (f.nowMs, s.stage10PhaseBreakEndMs))
    {
        const float v = 0.5f + 0.5f * pulse (ts * (k ? 18.0 : 13.0));
        glow (juce::Colours::white.withAlpha (k ? 0.18f + 0.26f * v : 0.1f + 0.16f * v), k ? 0.72f : 0.58f, k ? 1.44f : 1.16f);
        glow (juce::Colours::white.withAlpha (k ? 0.24f + 0.34f * v : 0.12f + 0.18f * v), k ? 0.26f : 0.22f, k ? 0.52f : 0.44f);
    }

    // At most five layers arrive here, within the eight that GlowStack holds. In the final phase
    // with the flare they make four rings, 2.16, 1.84, 1.44 and 0.52, because two glows share
    // 0.52. With no layers nothing is drawn.
    glows.fill (g, glowRings, cx, cy, dw, S);
}

void GamePainter::paintEnemy (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const float ex = s.enemyX * (float) f.width, ey = s.enemyY * (float) f.height;

    auto choice = enemySprite (s);
    // When the harsh bat is missing as well, the red disc at the end is drawn instead.
    if (! choice.sprite->isValid())
        choice = { &s.harshBatSprite, 40.0f };

    if (choice.sprite->isValid())
    {
        sprites.drawCentred (g, *choice.sprite, choice.height, ex, ey);
        if (s.stageIndex == 6)
        {
            // Thickens the translucent parts as in paintBoss, but more weakly.
            sprites.drawCentred (g, *choice.sprite, choice.height, ex, ey, 0.55f);
        }
        return;
    }

    g.setColour (juce::Colours::red.withAlpha ((juce::uint8) 0xeb));
    g.fillEllipse (disc (ex, ey, 14.0f));
    g.setColour (juce::Colours::orange.withAlpha ((juce::uint8) 0xf2));
    g.drawEllipse (disc (ex, ey, 14.0f), 1.5f);
}

void GamePainter::paintShots (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const float w = (float) f.width, h = (float) f.height;

    // The hero's shots go first, so hostile ones stay visible where they cross. Radii are in
    // window pixels and do not grow with the window.
    shotSet (g, shots, s.heroShotX, s.heroShotY, w, h, 5.0f,
             { juce::Colours::yellow.withAlpha ((juce::uint8) 0xfa), juce::Colours::white.withAlpha ((juce::uint8) 0xe6), 1.2f });

    const ShotLook hostile { juce::Colours::orangered.withAlpha ((juce::uint8) 0xf2),
                             juce::Colours::yellow.withAlpha ((juce::uint8) 0xd9), 1.4f };
    const bool last = s.stageIndex == lastStage;

    shotSet (g, shots, s.bossShotX, s.bossShotY, w, h, 7.0f,
             last ? ShotLook { juce::Colour (0xf58c001fu), juce::Colour (0xe6ff426bu), 1.5f } : hostile);

    // Stage 8 recolours this second set alone, which keeps it apart from the boss's ordinary
    // shots; the last stage recolours both sets.
    const ShotLook alt = s.stageIndex == 8
                             ? ShotLook { juce::Colours::deeppink.withAlpha ((juce::uint8) 0xf5),
                                          juce::Colours::pink.withAlpha ((juce::uint8) 0xe6), 1.6f }
                             : (last ? ShotLook { juce::Colour (0xfaf21a8cu), juce::Colour (0xebffade0u), 1.7f } : hostile);
    shotSet (g, shots, s.bossAltShotX, s.bossAltShotY, w, h, 7.0f, alt);
}

void GamePainter::paintCapsule (juce::Graphics& g, const GameState& s, const Frame& f)
{
    // One index picks both tint and label: 0 is green with 3, 1 orange with 5, 2 pink with +. An
    // unknown kind falls to 0.
    const int kind = s.powerUpKind == powerUpHeal ? 2 : (s.powerUpKind == powerUpFiveWay ? 1 : 0);
    const juce::Colour tints[] { juce::Colours::limegreen, juce::Colours::orange, juce::Colours::hotpink };
    const juce::Colour G = tints[kind];
    // Swings between 0.44 and 1 about twice a second. It scales the halo alphas, while the core
    // and its rim stay steady.
    const float p = 0.72f + 0.28f * pulse (0.012 * f.hiResMs);
    const float cx = s.powerUpX * (float) f.width, cy = s.powerUpY * (float) f.height;

    // Largest first, so that each smaller disc lies on top. The radii are 2.6, 1.8 and 1.45 times
    // the core's 9 and should be changed along with it.
    g.setColour (G.withAlpha (0.14f * p));
    g.fillEllipse (disc (cx, cy, 23.4f));
    g.setColour (G.withAlpha (0.28f * p));
    g.fillEllipse (disc (cx, cy, 16.2f));
    g.setColour (G.withAlpha ((juce::uint8) 0xf2));
    g.fillEllipse (disc (cx, cy, 9.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
    g.drawEllipse (disc (cx, cy, 9.0f), 1.4f);
    g.setColour (juce::Colours::white.withAlpha (0.24f * p));
    g.drawEllipse (disc (cx, cy, 13.05f), 1.2f);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xe0));
    g.setFont (fonts.get (12.0f, true));
    fittedText (g, capsuleLabels[kind], truncated (cx - 8.0f), truncated (cy - 8.0f), 16, 16, juce::Justification::centred);
}

void GamePainter::paintScore (juce::Graphics& g, const GameState& s, const Frame& f)
{
    // The box keeps a margin of 30 on every side; in a small window its sizes stop at 0 instead of
    // going negative.
    const int bw = max0 (f.width - 60), bh = juce::jmin (max0 (f.height - 60), 36);
    const int score = s.bonusPoints + s.killCount;

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    g.setFont (fonts.get (20.0f, true));
    // The key has to hold every number the text shows, since the lambda runs only when the key
    // changes.
    fittedText (g, scoreText.get ({ score, 0, 0 }, [score] { return "SCORE  " + juce::String (score); }),
                30, 30, bw, bh, juce::Justification::topRight);

    if (s.scoreAttackMode)
    {
        const int loop = s.scoreAttackLoop;
        g.setColour (juce::Colour (0xe0ffdb4cu));
        g.setFont (fonts.get (16.0f, true));
        fittedText (g, loopText.get ({ loop, 0, 0 }, [loop] { return "LOOP  " + juce::String (loop); }),
                    30, 52, bw, bh, juce::Justification::topRight);
    }
}

void GamePainter::paintBossBurst (juce::Graphics& g, const GameState& s, const Frame& f)
{
    if (! before (f.nowMs, s.bossBurstUntilMs) || s.defeatedBossKind < 0)
        return;

    // r falls from 1 to 0 over the last 700 ms while k rises, so the burst grows as it fades:
    // halfway, the disc has radius 50 and alpha 0.1.
    const float r = fadeLeft (f.nowMs, s.bossBurstUntilMs, 700.0f), k = 1.0f - r;
    const juce::uint32 colours[] { 0x4cf2ff, 0xc78f3d, 0xb866ff, 0xff574c };
    // Kinds 1 to 3 have their own colour; kind 0 and those above 3 share the first.
    const juce::uint32 G = colours[s.defeatedBossKind >= 1 && s.defeatedBossKind <= 3 ? s.defeatedBossKind : 0];
    const float cx = s.bossBurstX * (float) f.width, cy = s.bossBurstY * (float) f.height;

    g.setColour (rgb (G, 0.2f * r));
    g.fillEllipse (disc (cx, cy, 24.0f + 52.0f * k));
    g.setColour (rgb (G, 0.95f * r));
    g.drawEllipse (disc (cx, cy, 24.0f + 52.0f * k), 2.5f);
    g.drawEllipse (disc (cx, cy, 10.0f + 26.0f * k), 2.0f);

    const float reach = 22.0f + 28.0f * k;
    g.setColour (juce::Colours::white.withAlpha (0.9f * r));
    g.drawLine (cx - reach, cy, cx + reach, cy, 2.0f);
    g.drawLine (cx, cy - reach, cx, cy + reach, 2.0f);
}

void GamePainter::paintHudBottom (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const int w = f.width, h = f.height;
    const juce::uint32 now = f.nowMs;

    // Stage label, bottom right.
    {
        const int stage = s.stageIndex, attack = s.scoreAttackMode ? 1 : 0;
        // The key carries the mode as well as the stage, because one stage index can read
        // differently in Score Attack.
        const auto& label = stageText.get ({ stage, attack, 0 }, [stage, attack]() -> juce::String
        {
            if (attack)
                return stage < lastStage ? "STAGE " + juce::String (stage + 1) : "ATTACK " + juce::String (stage - 8);
            return stage > 8 ? lastStageLabel : "STAGE " + juce::String (stage + 1);
        });
        // In a window of 800 by 600 the box starts at (602, 570), is 170 wide and 2 high, and ends
        // 28 from the right edge; the text is centred vertically about y = 571. Narrow windows
        // shrink the width to a.
        const int a = max0 (w - 56), b = max0 (h - 56), c = juce::jmin (b, h - 58);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe0));
        g.setFont (fonts.get (18.0f, true));
        fittedText (g, label, 28 + a - juce::jmin (170, a), 28 + c, juce::jmin (170, a), b - c,
                    juce::Justification::centredRight);
    }

    // The left-hand HUD hangs from this line. A height of 600 gives 530, which puts the timer at
    // 538, the pips at 560 and the guard and heal texts above them.
    const int B = juce::jmin (max0 (h - 60), h - 70);

    // Shot-mode countdown; 5WAY wins while both run.
    {
        const char* label = nullptr;
        juce::uint32 until = 0;
        juce::Colour colour;
        if (before (now, s.fiveWayUntilMs))
        {
            label = "5WAY ACTIVE  ";
            until = s.fiveWayUntilMs;
            colour = juce::Colour (0xf0ffad2eu);
        }
        else if (s.threeWayActive)
        {
            label = "3WAY ACTIVE  ";
            until = s.threeWayUntilMs;
            colour = juce::Colour (0xf026ff52u);
        }

        if (label != nullptr)
        {
            // The 3WAY mode is chosen by a flag and not by its time, so its end may already have
            // passed; without the test the unsigned difference would wrap to a huge countdown.
            const juce::int64 remainingMs = before (now, until) ? (juce::int64) (until - now) : 0;
            // The seconds with one decimal, as juce::String (double, 1) writes them; the
            // text is rebuilt only when that changes (every 100 ms).
            char seconds[32];
            std::snprintf (seconds, sizeof (seconds), "%.1f", (double) remainingMs / 1000.0);
            // Taken back from the written digits so that key and text cannot round differently:
            // 1234 ms is written 1.2 and gives 12.
            const juce::int64 tenths = (juce::int64) std::llround (std::atof (seconds) * 10.0);
            g.setColour (colour);
            g.setFont (fonts.get (15.0f, true));
            // The label's first character, 5 or 3, is in the key because both modes can show the
            // same seconds. seconds is captured by reference, which works because get calls the
            // lambda before it returns.
            fittedText (g, modeTimerText.get ({ tenths, label[0], 0 }, [label, &seconds]
                                              { return juce::String (label) + juce::String (seconds) + "s"; }),
                        30, B + 8, 190, 18, juce::Justification::centredLeft);
        }
    }

    if (before (now, s.guardTextUntilMs))
    {
        const float r = fadeLeft (now, s.guardTextUntilMs, 700.0f);
        g.setColour (rgb (0x40ffff, 0.95f * r));
        g.setFont (fonts.get (14.0f, true));
        // The text rises up to 12 pixels while it fades, quickly at first and then slower: at half
        // its time r is 0.5 and it has moved 9.
        fittedText (g, guardText, 30, B - 12 - roundAway (12.0f * (1.0f - r * r)), 120, 18,
                    juce::Justification::centredLeft);
    }

    const bool healing = before (now, s.healTextUntilMs);
    if (healing)
    {
        const float r = fadeLeft (now, s.healTextUntilMs, 700.0f);
        g.setColour (rgb (0xff61c7, 0.96f * r));
        g.setFont (fonts.get (14.0f, true));
        // Starts 20 pixels above the guard text, so the two begin on separate lines when both are
        // showing.
        fittedText (g, healText, 30, B - 32 - roundAway (14.0f * (1.0f - r * r)), 160, 18,
                    juce::Justification::centredLeft);
    }

    // Life pips.
    juce::Colour L = s.lives < 2 ? juce::Colours::red : (s.lives == 2 ? juce::Colours::yellow : juce::Colours::cyan);
    // A heal turns the lit pips fully pink, then lets the mix fall towards 0.45; when the time is
    // up they go straight back to the colour for the lives.
    if (healing)
        L = L.interpolatedWith (juce::Colours::hotpink, 0.45f + 0.55f * fadeLeft (now, s.healTextUntilMs, 700.0f));

    // Lives beyond five are not shown, and zero or fewer leave every pip dark. Each step of 28 is
    // a pip of 20 and a gap of 8.
    for (int j = 0; j < 5; ++j)
    {
        const juce::Rectangle<float> pip (30.0f + 28.0f * (float) j, (float) (B + 30), 20.0f, 14.0f);
        const bool lit = j < s.lives;
        g.setColour (lit ? L.withAlpha ((juce::uint8) 0xf2) : juce::Colours::darkslategrey.withAlpha ((juce::uint8) 0x73));
        g.fillRoundedRectangle (pip, 3.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (lit ? 0xb2 : 0x2e)));
        g.drawRoundedRectangle (pip, 3.0f, 1.0f);
    }
}

void GamePainter::paintStageClear (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const int w = f.width, h = f.height;
    const float r = fadeLeft (f.nowMs, s.stageClearUntilMs, 1100.0f);
    // Lifts both lines by up to 10 as they fade; with 550 ms left r is 0.5, and 7.5 rounds to 8.
    const int drop = roundAway (10.0f * (1.0f - r * r));
    const int Y1 = truncated (0.54f * (float) h) - drop, Y2 = truncated (0.61f * (float) h) - drop;
    const int kind = s.defeatedBossKind;

    const juce::uint32 tints[] { 0xffffff, 0xebd6ad, 0xdbc7ff, 0xffbdb2 };
    // Kind 0 and kinds out of range are white.
    g.setColour (rgb (tints[kind >= 1 && kind <= 3 ? kind : 0], 0.96f * r));
    g.setFont (fonts.get (34.0f, true));
    // The box runs from Y1 to 40 above the window's bottom and the text is centred in it, so it
    // sits well below Y1: for a height of 600, Y1 = 324 puts its middle at 442. Its bottom edge is
    // fixed, so the text rises by half of drop.
    fittedText (g, stageClearText, 40, Y1, max0 (w - 80), max0 (h - 40 - Y1), juce::Justification::centred);

    g.setColour (juce::Colours::white.withAlpha (0.86f * r));
    g.setFont (fonts.get (16.0f, true));
    fittedText (g, bossDownTexts[kind >= 0 && kind <= 3 ? kind : 4], 40, Y2, max0 (w - 80), max0 (h - 40 - Y2),
                juce::Justification::centred);
}

void GamePainter::paintWarning (juce::Graphics& g, const Frame& f)
{
    const int w = f.width, h = f.height;
    // Swings between 0.1 and 1, one turn taking about 1.8 seconds.
    const float p = 0.55f + 0.45f * pulse (3.4 * f.hiResMs * 0.001);
    const int Y = truncated (0.42f * (float) h), Y2 = truncated (0.5f * (float) h);
    const int tw = max0 (w - 80);

    // Dims all that was painted before it, the HUD included.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xbd));
    g.fillRect (0, 0, w, h);
    g.setColour (rgb (0xbf0f1a, 0.22f + 0.16f * p));
    g.fillEllipse (0.14f * (float) w, 0.14f * (float) h, 0.72f * (float) w, 0.72f * (float) h);

    struct Pass
    {
        // dx is the box's left edge, with 40 as the unshifted place; dy is added to the top.
        int dx, dy;
    };
    // The width stays tw for every pass, so a dx of 36 moves the whole centred text 4 to the left.
    auto passes = [&] (const juce::String& text, int top, int height, std::initializer_list<Pass> at)
    {
        for (const auto& pass : at)
            fittedText (g, text, pass.dx, top + pass.dy, tw, height, juce::Justification::centred);
    };

    const int wh = max0 (h - 40 - Y);
    g.setFont (fonts.get (42.0f, true));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x70));
    // The order makes the glow: shadow, then a wide faint halo, a tighter stronger one and the
    // solid text on top. The halos breathe with p while the text itself stays steady.
    passes (warningText, Y, wh, { { 40, 3 } });
    g.setColour (rgb (0xff1a1a, 0.1f + 0.08f * p));
    passes (warningText, Y, wh, { { 36, 0 }, { 44, 0 }, { 40, -3 }, { 40, 3 } });
    g.setColour (rgb (0xff2929, 0.18f + 0.12f * p));
    passes (warningText, Y, wh, { { 38, -1 }, { 42, -1 }, { 38, 1 }, { 42, 1 } });
    g.setColour (juce::Colour (0xfaff2e2eu));
    passes (warningText, Y, wh, { { 40, 0 } });

    const int nh = max0 (h - 40 - Y2);
    g.setFont (fonts.get (24.0f, true));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x5c));
    passes (badMixCoreText, Y2, nh, { { 40, 2 } });
    g.setColour (juce::Colour (0xf5ffe6f0u));
    passes (badMixCoreText, Y2, nh, { { 40, 0 } });
}

void GamePainter::paintGameOver (juce::Graphics& g, const Frame& f)
{
    const int Y = truncated (0.55f * (float) f.height);
    g.setColour (juce::Colours::red.withAlpha ((juce::uint8) 0xf2));
    g.setFont (fonts.get (36.0f, true));
    // Centred between Y and 40 above the bottom, so a height of 600 with Y = 330 puts the text's
    // middle at 445.
    fittedText (g, gameOverText, 40, Y, max0 (f.width - 80), max0 (f.height - 40 - Y), juce::Justification::centred);
}
