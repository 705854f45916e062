/*
 * Draws the game's lettering: the mode label, the stage name and its intro, the loop banner, the
 * mode select with its records, and the story pages. Layout is worked out from the frame's width
 * and height on every call, so a resize needs no extra step. Banners get their age or time left
 * from f.nowMs and stored millisecond times, while the breathing of the colours runs on f.hiResMs.
 * Game state comes in as const and is only read.
 */
#include "GamePainter.h"
#include "GameStageNames.h"

using namespace GamePaint;

namespace
{
const juce::String secretModeText ("SECRET MODE");
const juce::String overtimeText ("OVERTIME");
const juce::String instabilityText ("SIGNAL INSTABILITY INCREASED");
const juce::String startText ("START");
const juce::String scoreAttackText ("SCORE ATTACK");
const juce::String unlockHintText ("Clear LAST STAGE to unlock SCORE ATTACK");
const juce::String clickModeText ("Click a mode to begin");
const juce::String recordCaptionText ("SCORE ATTACK RECORD");
const juce::String continueText ("CLICK TO CONTINUE");
const juce::String beginMissionText ("CLICK TO BEGIN MISSION");

struct StoryPage
{
    juce::String counter, title;
    // Red, green and blue only; each use adds its own alpha through rgb or rgbByte.
    juce::uint32 colour;
    juce::String body;
};

const StoryPage storyPages[3] {
    { "PAGE 01 / 03", "MIX EMERGENCY REPORT", 0x3dffad,
      "An unknown anomaly has entered the Session.\n\nNoise is multiplying.\nPhase integrity is collapsing.\n"
      "Clip behavior is no longer human." },
    { "PAGE 02 / 03", "CONTAMINATION STATUS", 0xff4738,
      "Multiple engineers attempted recovery.\n\nAll failed.\n\nThe project has been contaminated.\n"
      "Normal monitoring is no longer reliable.\nThe Bad Mix Core is still active." },
    { "PAGE 03 / 03", "DEPLOYMENT ORDER", 0x73d1ff,
      "Only one option remains.\n\nDeploy Grovebit.\nEliminate the Bad Mix Entity.\nRestore the signal path." },
};

const juce::String stageLabels[] { GameStageNames::labels[0], GameStageNames::labels[1], GameStageNames::labels[2],
                                   GameStageNames::labels[3], GameStageNames::labels[4], GameStageNames::labels[5],
                                   GameStageNames::labels[6], GameStageNames::labels[7], GameStageNames::labels[8],
                                   GameStageNames::labels[9] };
const juce::String stageNames[] { GameStageNames::names[0], GameStageNames::names[1], GameStageNames::names[2],
                                  GameStageNames::names[3], GameStageNames::names[4], GameStageNames::names[5],
                                  GameStageNames::names[6], GameStageNames::names[7], GameStageNames::names[8],
                                  GameStageNames::names[9] };
} // namespace

void GamePainter::paintLabel (juce::Graphics& g, const Frame& f)
{
    g.setColour (juce::Colours::lime.withAlpha ((juce::uint8) 0xf2));
    g.setFont (fonts.get (42.0f, true));
    fittedText (g, secretModeText, 40, 40, max0 (f.width - 80), juce::jmin (max0 (f.height - 80), 80),
                juce::Justification::centred);
}

void GamePainter::paintStageOverlay (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const int w = f.width, h = f.height;
    // Clamped before use, because it indexes the ten-entry arrays directly.
    const int stage = GameStageNames::clampedIndex (s.stageIndex);

    // Watermark: the stage's name, faint and slowly breathing.
    g.setColour (rgb (0xd1f2ff, 0.31f + 0.1f * (0.55f + 0.45f * pulse (0.0018 * f.hiResMs))));
    g.setFont (fonts.get (35.0f, true));
    fittedText (g, stageNames[stage], 36, truncated (0.16f * (float) h), max0 (w - 72), truncated (0.13f * (float) h),
                juce::Justification::centred);

    // Stage intro banner, rising into place and fading over 1.8 s.
    if (s.stageIntroIndex != s.stageIndex || s.stageIntroStartMs == 0)
        return;
    // Unsigned subtraction, so the age stays right when the millisecond counter wraps between
    // start and now.
    const juce::uint32 d = f.nowMs - s.stageIntroStartMs;
    if (d > 1799)
        return;

    // Runs from 1 down to 1/1800 at the last age let through (1799), so it never goes negative.
    const float fade = 1.0f - (float) d / 1800.0f;
    // The rise is quick at first and then eases out: at 900 ms fade is 0.5 and the text has
    // already climbed 7.5 of its 10 pixels, before rounding.
    const int drop = roundAway (10.0f * (1.0f - fade * fade));
    // A is the height of the whole banner, B the share of the small label, and the name gets the
    // rest. At a height of 520, A is 124, B is 43 and the name has 81, starting from Y = 176.
    const int A = truncated (0.24f * (float) h);
    const int B = juce::jmin (A, truncated (0.35f * (float) A));
    const int Y = truncated (0.34f * (float) h);

    g.setColour (juce::Colours::white.withAlpha (0.34f * fade));
    g.setFont (fonts.get (20.0f, true));
    fittedText (g, stageLabels[stage], 40, Y - drop, max0 (w - 80), B, juce::Justification::centred);

    g.setColour (rgb (0xbdebff, 0.58f * fade));
    g.setFont (fonts.get (46.0f, true));
    fittedText (g, stageNames[stage], 40, Y + B - drop, max0 (w - 80), A - B, juce::Justification::centred);
}

void GamePainter::paintLoopBanner (juce::Graphics& g, const Frame& f)
{
    const int loop = f.title.loopBannerLoop;
    const juce::uint32 end = f.title.loopBannerEndMs;
    // An end of 0 means no banner, and loop 1 has none. The test against end also keeps the
    // unsigned end - f.nowMs below from wrapping to a huge value.
    if (end == 0 || f.nowMs >= end || loop < 2)
        return;

    const int w = f.width, h = f.height;
    const float rem = juce::jmin (1.0f, (float) (end - f.nowMs) / 2600.0f);
    // The smaller of two ramps wins: 4 * (1 - rem) fades in while the time left falls from 2600 to
    // 1950 ms, and 1.35 * rem fades out from about 1926 ms to the end. With 2340 ms left the alpha
    // is 0.4, with 1300 ms left 0.675. More than 2600 ms left gives rem 1 and so alpha 0.
    const float a = clamp01 (juce::jmin (1.35f * rem, 4.0f * clamp01 (1.0f - rem)));
    const float p = pulse (0.009 * f.hiResMs);

    const int Y = roundAway (0.31f * (float) h), H = roundAway (0.25f * (float) h);
    const juce::Rectangle<float> box (52.0f, (float) Y, (float) max0 (w - 104), (float) H);
    g.setColour (juce::Colours::black.withAlpha (0.54f * a));
    g.fillRoundedRectangle (box, 18.0f);
    g.setColour (rgb (0xffdb4c, (0.24f + 0.18f * (0.55f + 0.45f * p)) * a));
    g.drawRoundedRectangle (box, 18.0f, 2.0f);

    g.setColour (juce::Colours::white.withAlpha (0.68f * a));
    g.setFont (fonts.get (18.0f, true));
    fittedText (g, overtimeText, 76, Y + 16, max0 (w - 152), 34, juce::Justification::centred);

    g.setColour (rgb (0xffdb4c, 0.96f * a));
    g.setFont (fonts.get (42.0f, true));
    fittedText (g, loopBannerText.get ({ loop, 0, 0 }, [loop] { return "LOOP " + juce::String (loop); }),
                76, Y + 48, max0 (w - 152), 58, juce::Justification::centred);

    // Placed from the bottom edge of the box, unlike the two lines above, which keep fixed
    // distances from its top.
    g.setColour (rgb (0xb8e0ff, 0.78f * a));
    g.setFont (fonts.get (15.0f, true));
    fittedText (g, instabilityText, 76, Y + H - 48, max0 (w - 152), 30, juce::Justification::centred);
}

void GamePainter::paintModeSelect (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const int w = f.width, h = f.height;
    const int cx = w / 2, A = max0 (w - 80);

    auto modeBox = [&] (int y, juce::Colour colour, const juce::String& text, float fontHeight)
    {
        // The 320 pixel width is centred by the 160 here; the callers take off 28, half the
        // height, so that their fraction of the window marks the box's middle.
        const juce::Rectangle<int> box (cx - 160, y, 320, 56);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
        g.fillRoundedRectangle (box.toFloat(), 10.0f);
        g.setColour (colour);
        g.drawRoundedRectangle (box.toFloat(), 10.0f, 2.0f);
        g.setFont (fonts.get (fontHeight, true));
        fittedText (g, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), juce::Justification::centred);
    };

    modeBox (roundAway (0.5f * (float) h) - 28, juce::Colours::lime.withAlpha ((juce::uint8) 0xf2), startText, 26.0f);

    auto hint = [&] (const juce::String& text, float yFraction)
    {
        // The text hangs from this line downwards; the box only reaches on to 40 pixels above the
        // window's bottom.
        const int Y = roundAway (yFraction * (float) h);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb8));
        g.setFont (fonts.get (16.0f, false));
        fittedText (g, text, 40, Y, A, max0 (h - 40 - Y), juce::Justification::centredTop);
    };

    // The second box and the hint share one place. At a height of 520, START covers 232 to 288 and
    // SCORE ATTACK 294 to 350, and the closing hint starts at 385.
    if (s.scoreAttackUnlocked)
        modeBox (roundAway (0.62f * (float) h) - 28, juce::Colours::orange.withAlpha ((juce::uint8) 0xf2),
                 scoreAttackText, 24.0f);
    else
        hint (unlockHintText, 0.63f);

    hint (clickModeText, 0.74f);

    if (s.scoreAttackUnlocked)
        paintRecords (g, s, f);
}

void GamePainter::paintRecords (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const int h = f.height;
    const int A = max0 (f.width - 80);
    // Centres the 360 pixel panel in the window: a width of 700 gives A = 620 and px = 170. In a
    // narrow window A - 360 turns negative and moves the panel left of the 40 pixel margin, which
    // keeps it centred: width 400 gives px = 20.
    const int px = (A - 360) / 2 + 40, py = roundAway (0.305f * (float) h), ph = roundAway (0.125f * (float) h);

    const juce::Rectangle<float> panel ((float) px, (float) py, 360.0f, (float) ph);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x57));
    g.fillRoundedRectangle (panel, 12.0f);
    // This constructor takes the alpha in the top byte, so 0x47 is the alpha and ffdb4c the same
    // gold as in the loop banner.
    g.setColour (juce::Colour (0x47ffdb4cu));
    g.drawRoundedRectangle (panel, 12.0f, 1.2f);

    // The two rows share the panel's height less 10 pixels above and below, the first row served
    // first. A panel 65 high gives 20 and 18; one 50 high gives 20 and 10.
    const int r1 = juce::jmin (max0 (ph - 20), 20);
    const int r2 = juce::jmin (max0 (ph - 20) - r1, 18);
    const auto left = juce::Justification::centredLeft;

    const int score = s.bestScore, loop = s.bestLoop, stage = s.bestStage, time = s.bestTimeSec;

    g.setColour (juce::Colour (0xe0ffdb4cu));
    g.setFont (fonts.get (13.0f, true));
    fittedText (g, bestScoreText.get ({ score, 0, 0 }, [score] { return "BEST SCORE  " + juce::String (score); }),
                px + 18, py + 10, 154, r1, left);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xad));
    g.setFont (fonts.get (12.0f, false));
    // Loop and stage both go into the key, matching the two numbers the lambda puts into the text.
    fittedText (g, bestLoopText.get ({ loop, stage, 0 }, [loop, stage]
                                     { return "BEST LOOP  " + juce::String (loop) + " / STAGE " + juce::String (stage); }),
                px + 18, py + 10 + r1, 154, r2, left);

    g.setColour (juce::Colour (0xb8ffdb4cu));
    g.setFont (fonts.get (13.0f, true));
    // Second column: it starts 16 pixels after the first one ends (18 + 154 = 172) and stops 18
    // short of the panel's right edge.
    fittedText (g, bestTimeText.get ({ time, 0, 0 }, [time] { return "BEST TIME  " + minutesSeconds (time); }),
                px + 188, py + 10, 154, r1, left);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x94));
    g.setFont (fonts.get (12.0f, false));
    fittedText (g, recordCaptionText, px + 188, py + 10 + r1, 154, r2, left);
}

void GamePainter::paintStoryPage (juce::Graphics& g, const Frame& f)
{
    const int w = f.width, h = f.height;
    const int P = f.title.introPage;
    // Values other than 0 and 1 take the third page, so the index cannot leave the array.
    const auto& page = storyPages[P == 0 ? 0 : (P == 1 ? 1 : 2)];
    const juce::uint32 K = page.colour;

    const double ts = f.hiResMs * 0.001;
    // Two rhythms: p drives the card's tint and border, q, more than twice as fast, the prompt at
    // the bottom.
    const float p = 0.55f + 0.45f * pulse (2.4 * ts);
    const float q = 0.45f + 0.55f * pulse (5.2 * ts);
    const int W = max0 (w - 68), H = max0 (h - 68);

    // The fills are stacked: black, the page colour 2 pixels further in, then black again 7 pixels
    // in. The strip between those last two insets escapes the second darkening and shows as a
    // glowing rim.
    const juce::Rectangle<float> card (34.0f, 34.0f, (float) W, (float) H);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xd6));
    g.fillRoundedRectangle (card, 18.0f);
    g.setColour (rgb (K, 0.18f + 0.08f * p));
    g.fillRoundedRectangle (36.0f, 36.0f, (float) max0 (W - 4), (float) max0 (H - 4), 16.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x94));
    g.fillRoundedRectangle (41.0f, 41.0f, (float) max0 (W - 14), (float) max0 (H - 14), 12.0f);
    g.setColour (rgb (K, 0.72f + 0.2f * p));
    g.drawRoundedRectangle (card, 18.0f, 2.0f);

    g.setColour (rgbByte (K, 0x2e));
    // Scan lines, kept 18 pixels inside the card on all sides. The test is the same as W - 36 > 0,
    // so a very narrow card gets none.
    if (W + 16 > 52)
        for (int y = 52; y < H + 16; y += 9)
            g.fillRect (52, y, W - 36, 1);

    const int cw = max0 (w - 152);
    // The height is handed out from the top: counter, title, gap, then body. Each takes at most
    // what is left, so none goes negative. At a height of 520, c is 384 and the rows get their
    // full 34, 70 and 12; at 220, c is 84 and they get 34, 50 and 0.
    const int c = max0 (h - 136);
    const int r1 = juce::jmin (c, 34);
    const int r2 = juce::jmin (c - r1, 70);
    const int gap = juce::jmin (c - r1 - r2, 12);

    g.setColour (rgbByte (K, 0xc2));
    g.setFont (fonts.get (15.0f, true));
    fittedText (g, page.counter, 76, 68, cw, r1, juce::Justification::centred);

    g.setColour (rgbByte (K, 0x2e));
    // Two pixels thick, in the middle of the gap: with a gap of 12 it starts 5 pixels in.
    g.fillRect (76, 68 + r1 + r2 + (gap - 2) / 2, cw, 2);

    g.setColour (rgbByte (K, 0xf5));
    g.setFont (fonts.get (32.0f, true));
    fittedText (g, page.title, 76, 68 + r1, cw, r2, juce::Justification::centred);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    g.setFont (fonts.get (22.0f, false));
    // The 32 taken off the height is the 20 of space above the body plus 12 left free below it.
    fittedText (g, page.body, 90, 68 + r1 + r2 + gap + 20, max0 (w - 180), max0 (c - r1 - r2 - gap - 32),
                juce::Justification::centred, 10);

    const int Y = roundAway (0.82f * (float) h);
    if (P >= 2)
    {
        g.setColour (rgb (K, 0.42f + 0.42f * q));
        g.setFont (fonts.get (18.0f, true));
        fittedText (g, beginMissionText, 40, Y, max0 (w - 80), max0 (h - 40 - Y), juce::Justification::centredTop);
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha (0.34f + 0.34f * q));
        g.setFont (fonts.get (16.0f, true));
        fittedText (g, continueText, 40, Y, max0 (w - 80), max0 (h - 40 - Y), juce::Justification::centredTop);
    }
}
