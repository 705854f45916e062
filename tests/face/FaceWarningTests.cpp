#include "TestOutput.h"
#include "WidgetTestSupport.h"
#include "editor/face/EditorGeometry.h"
#include "editor/face/FaceWarnings.h"
#include "editor/face/TextMeasure.h"
#include "editor/pictures/EmbeddedImages.h"
#include "editor/pictures/FontResolver.h"

#include <gtest/gtest.h>

#include <iostream>

// The face's warning layers drawn into images the size of the window, without a display.
namespace
{
namespace design = ferrovane::design;
using FaceWarnings::Transform;

constexpr int designW = 2133, designH = 1163;

const FaceWarnings::FontSource faceFont = [] (float h) { return FontResolver::makeFont ("Helvetica Neue", h); };

struct Window
{
    juce::Rectangle<int> bounds;
    Transform transform;
};

// A window of the given size with the face fitted into it.
Window windowOfSize (int w, int h) { return { { 0, 0, w, h }, Transform::fit (designW, designH, w, h) }; }
// A window at the given scale of the design size (0.45 is the initial size).
Window windowAtScale (float scale)
{
    return windowOfSize (juce::roundToInt ((float) designW * scale), juce::roundToInt ((float) designH * scale));
}

juce::Image blank (const Window& w, juce::Colour fill = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, w.bounds.getWidth(), w.bounds.getHeight(), true);
    if (! fill.isTransparent())
        juce::Graphics (image).fillAll (fill);
    return image;
}

// Pixels inside area that look red (red well above green and blue), and their strongest red.
struct Redness
{
    int count = 0;
    int strongest = 0;
};

Redness rednessIn (const juce::Image& image, juce::Rectangle<int> area, int threshold = 40)
{
    Redness r;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int red = c.getRed() - juce::jmax (c.getGreen(), c.getBlue());
            if (red > threshold)
            {
                ++r.count;
                r.strongest = juce::jmax (r.strongest, red);
            }
        }
    return r;
}

// Pixels that differ from the untouched background.
int changedPixels (const juce::Image& image, juce::Colour background)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
                ++n;
    return n;
}

juce::Rectangle<int> knobBounds (const Transform& t) { return t.map (design::feedbackKnob); }

const juce::Colour panel (0xFF11151B);
} // namespace

//==============================================================================
TEST (DangerLabel, GlowsRedFromFullFeedbackAndStrongestAtTheTop)
{
    const auto w = windowAtScale (0.45f);
    const auto label = FaceWarnings::dangerLabelArea (w.transform, faceFont, w.bounds);

    auto drawAt = [&] (std::optional<float> feedback)
    {
        auto image = blank (w, panel);
        juce::Graphics g (image);
        FaceWarnings::drawDangerLabel (g, w.transform, faceFont, feedback);
        // Above the dark form's own face colour, which is a dark red of 58 where its gradient
        // starts (letters drawn at the legible size cover whole pixels there).
        return rednessIn (image, label, 60);
    };

    const auto missing = drawAt (std::nullopt);
    const auto below = drawAt (0.99f);
    const auto atFull = drawAt (1.0f);
    const auto top = drawAt (1.1f);

    EXPECT_EQ (missing.count, 0);
    EXPECT_EQ (below.count, 0) << "dark below 100 %";
    EXPECT_GT (atFull.count, 50) << "the danger form starts at exactly 100 %";
    EXPECT_GT (top.count, atFull.count) << "the glow grows towards 110 %";
    EXPECT_GT (top.strongest, atFull.strongest);
    EXPECT_EQ (drawAt (1.5f).count, top.count) << "the glow is full from 110 % on";
}

TEST (DangerLabel, LevelFollowsFeedback)
{
    const std::pair<std::optional<float>, std::optional<float>> cases[] = {
        { std::nullopt, std::nullopt }, { 0.0f, std::nullopt }, { 0.9999f, std::nullopt },
        { 1.0f, 0.0f }, { 1.05f, 0.5f }, { 1.1f, 1.0f }, { 1.2f, 1.0f },
    };
    for (const auto& [feedback, level] : cases)
    {
        const auto got = FaceWarnings::dangerLevel (feedback);
        ASSERT_EQ (got.has_value(), level.has_value()) << feedback.value_or (-1.0f);
        if (level)
        {
            EXPECT_NEAR (*got, *level, 1.0e-4f) << *feedback;
        }
    }
}

//==============================================================================
TEST (OverloadRings, OnlyAboveFullFeedback)
{
    const auto w = windowAtScale (0.45f);
    const auto knob = knobBounds (w.transform);

    auto ringPixels = [&] (float feedback, double t)
    {
        auto image = blank (w, panel);
        juce::Graphics g (image);
        FaceWarnings::drawOverloadRings (g, knob, feedback, t);
        return rednessIn (image, w.bounds, 8).count; // the rings are faint by design
    };

    for (const double t : { 0.0, 0.3, 1.7 })
    {
        EXPECT_EQ (ringPixels (1.0f, t), 0) << "no rings at exactly 100 %";
        EXPECT_EQ (ringPixels (0.5f, t), 0);
        EXPECT_GT (ringPixels (1.1f, t), 500) << "t " << t;
    }
    EXPECT_FALSE (FaceWarnings::overloadRingsShown (std::nullopt));
    EXPECT_FALSE (FaceWarnings::overloadRingsShown (1.0f));
    EXPECT_TRUE (FaceWarnings::overloadRingsShown (1.0001f));
}

TEST (OverloadRings, RingSitsJustOutsideTheKnob)
{
    const auto w = windowAtScale (1.0f);
    const auto knob = knobBounds (w.transform);
    auto image = blank (w);
    {
        juce::Graphics g (image);
        FaceWarnings::drawOverloadRings (g, knob, 1.1f, 0.0);
    }

    // Innermost ring at 110 %: radius = half the knob + 1.8, centre 3.5 px below the knob's.
    const float radius = (float) juce::jmin (knob.getWidth(), knob.getHeight()) / 2.0f + 1.8f;
    const auto centre = knob.toFloat().getCentre().translated (0.0f, 3.5f);
    for (const float angle : { 0.0f, 1.3f, 2.6f, 4.0f, 5.5f })
    {
        const auto p = centre.getPointOnCircumference (radius, angle).roundToInt();
        EXPECT_GT (image.getPixelAt (p.x, p.y).getAlpha(), 0) << "angle " << angle;
    }
    EXPECT_EQ (image.getPixelAt (knob.getCentreX(), knob.getCentreY()).getAlpha(), 0) << "the knob itself stays clear";
}

//==============================================================================
TEST (MonoWarning, BadgeBoxAndTextCentreAtFullScale)
{
    const auto w = windowAtScale (1.0f);
    const auto box = FaceWarnings::monoWarningBox (w.transform, faceFont);
    EXPECT_EQ (box, juce::Rectangle<float> (1156.0f, 792.0f, 284.0f, 24.0f));

    auto image = blank (w);
    {
        juce::Graphics g (image);
        FaceWarnings::drawMonoWarning (g, w.transform, faceFont, 0.0);
    }
    const auto text = widgettest::centroidOf (image, juce::Colour (0xFFFFD657), 60);
    ASSERT_TRUE (text.found);
    EXPECT_NEAR (text.x, 1298.0f, 4.0f);
    EXPECT_NEAR (text.y, 804.0f, 4.0f);

    // Everything drawn stays around the badge.
    const auto ink = widgettest::opaqueBounds (image, 0);
    EXPECT_TRUE (FaceWarnings::monoWarningArea (w.transform, faceFont, w.bounds).contains (ink)) << ink.toString();
}

// At the size the window opens with (960 x 523) the face's proportions would draw the DANGER
// and MONO WARNING capitals about 6 px tall; they are drawn at least 9 px tall there, and at
// the face's proportions once those give more. Below that size they keep the proportions
// they have at 960 x 523 and shrink with the face (at 533 x 291, 9 px × 533 / 960). The badge
// grows with its text, about its own centre, and the text still fits in it.
TEST (WarningLegibility, CapitalsAtLeastNinePixelsTallFromTheFirstSizeUpAndShrinkingBelowIt)
{
    enum class Rule
    {
        legibleSize,
        shrinksWithTheFace,
        proportional
    };
    struct Case
    {
        int width, height;
        Rule rule;
    };
    const float firstScale = windowOfSize (960, 523).transform.scale;
    for (const auto& c : { Case { 960, 523, Rule::legibleSize }, Case { 533, 291, Rule::shrinksWithTheFace },
                           Case { 700, 381, Rule::shrinksWithTheFace }, Case { 2048, 1116, Rule::proportional } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto w = windowOfSize (c.width, c.height);
        const float s = w.transform.scale;

        const auto danger = FaceWarnings::dangerTextBounds (w.transform, faceFont);
        const auto monoFont = FaceWarnings::monoWarningFont (w.transform, faceFont);
        const float monoCapitals = inkBounds (monoFont, "H").getHeight();
        const float proportionalMono = inkBounds (monoFont.withHeight (faceFont (20.5f * s).getHeight()), "H").getHeight();
        std::cout << "[ measured ] " << c.width << " x " << c.height << ": DANGER " << danger.getHeight()
                  << " px, MONO WARNING capitals " << monoCapitals << " px (by proportion " << proportionalMono << " px)"
                  << std::endl;

        switch (c.rule)
        {
            case Rule::legibleSize:
                EXPECT_GE (danger.getHeight(), 9.0f);
                EXPECT_NEAR (monoCapitals, 9.0f, 0.1f);
                break;
            case Rule::shrinksWithTheFace:
                EXPECT_NEAR (monoCapitals, 9.0f * s / firstScale, 0.15f);
                EXPECT_GE (danger.getHeight(), 9.0f * s / firstScale - 0.15f);
                EXPECT_GT (monoCapitals, proportionalMono) << "still larger than the face's own proportions";
                break;
            case Rule::proportional:
                EXPECT_GE (danger.getHeight(), 9.0f);
                EXPECT_NEAR (monoCapitals, proportionalMono, 0.01f);
                break;
        }

        const auto box = FaceWarnings::monoWarningBox (w.transform, faceFont);
        const auto design = w.transform.map (ferrovane::design::monoWarningBadge).toFloat();
        EXPECT_NEAR (box.getCentreX(), design.getCentreX(), 1.0f);
        EXPECT_NEAR (box.getCentreY(), design.getCentreY(), 1.0f);
        EXPECT_LT (monoFont.getHeight(), box.getHeight()) << "the text fits its badge";
        EXPECT_LT (danger.getHeight(), 1.6f * (float) w.transform.map (ferrovane::design::dangerLabel).getHeight());
    }
}

//==============================================================================
TEST (UnlockCue, ShownOnlyWithPowerOffOutsideTheGameWhileItsEndLiesAhead)
{
    struct Case
    {
        std::optional<float> power;
        bool game;
        juce::uint32 end, now;
        bool shown;
    };
    const Case cases[] = {
        { 0.0f, false, 2000, 1000, true },
        { 0.5f, false, 2000, 1000, true },
        { 1.0f, false, 2000, 1000, false },      // power on
        { std::nullopt, false, 2000, 1000, false },
        { 0.0f, true, 2000, 1000, false },       // game running
        { 0.0f, false, 1000, 1000, false },      // ended
        { 0.0f, false, 0, 1000, false },         // never started
        { 0.0f, false, 0x80000100u, 0x80000000u, true }, // counter past 2^31: still unsigned
    };
    for (const auto& c : cases)
        EXPECT_EQ (FaceWarnings::unlockCueShown (c.power, c.game, c.end, c.now), c.shown)
            << "power " << c.power.value_or (-1.0f) << " game " << c.game << " end " << c.end << " now " << c.now;
}

TEST (UnlockCue, FadesOverItsLastSecondsWithRealDivision)
{
    const std::tuple<juce::uint32, juce::uint32, float> cases[] = {
        { 5000, 1000, 1.0f }, { 2200, 1000, 1.0f }, { 1600, 1000, 0.5f },
        { 1001, 1000, 1.0f / 1200.0f }, { 1000, 1000, 0.0f }, { 900, 1000, 0.0f },
        { 0x80000100u, 0x80000000u, 256.0f / 1200.0f },
    };
    for (const auto& [end, now, level] : cases)
    {
        EXPECT_FLOAT_EQ (FaceWarnings::unlockCueLevel (end, now), level) << end << " - " << now;
        EXPECT_EQ (FaceWarnings::unlockCueOver (end, now), level <= 0.0f) << end << " - " << now;
    }

    // Drawn: a glow over the display at full level, nothing at level 0.
    const auto w = windowAtScale (0.45f);
    auto image = blank (w);
    {
        juce::Graphics g (image);
        FaceWarnings::drawUnlockCue (g, w.transform, 0.0f, 0.0);
    }
    EXPECT_EQ (changedPixels (image, juce::Colours::transparentBlack), 0);
    {
        juce::Graphics g (image);
        FaceWarnings::drawUnlockCue (g, w.transform, 1.0f, 0.0);
    }
    const auto display = w.transform.map (design::display);
    EXPECT_GT (image.getPixelAt (display.getCentreX(), display.getY()).getAlpha(), 20);
}

//==============================================================================
// Each layer at its largest (full level, several animation phases) stays inside its
// repaint area at every window size, so no glow is left behind when it changes.
TEST (WarningRepaintAreas, CoverEverythingTheLayersDraw)
{
    const std::pair<int, int> sizes[] = { { 533, 291 }, { 960, 523 }, { 1400, 900 }, { 2133, 1163 }, { 3200, 1745 }, { 3200, 2000 } };
    for (const auto& [width, height] : sizes)
    {
        const auto w = windowOfSize (width, height);
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height) + ", scale " + juce::String (w.transform.scale));

        struct Layer
        {
            const char* name;
            std::function<void (juce::Graphics&, double)> draw;
            juce::Rectangle<int> area;
        };
        const auto knob = knobBounds (w.transform);
        const Layer layers[] = {
            { "DANGER", [&] (juce::Graphics& g, double) { FaceWarnings::drawDangerLabel (g, w.transform, faceFont, 1.1f); },
              FaceWarnings::dangerLabelArea (w.transform, faceFont, w.bounds) },
            { "rings", [&] (juce::Graphics& g, double t) { FaceWarnings::drawOverloadRings (g, knob, 1.1f, t); },
              FaceWarnings::overloadRingsArea (knob, w.transform.scale, w.bounds) },
            { "MONO WARNING", [&] (juce::Graphics& g, double t) { FaceWarnings::drawMonoWarning (g, w.transform, faceFont, t); },
              FaceWarnings::monoWarningArea (w.transform, faceFont, w.bounds) },
            { "cue", [&] (juce::Graphics& g, double t) { FaceWarnings::drawUnlockCue (g, w.transform, 1.0f, t * 1000.0); },
              FaceWarnings::unlockCueArea (w.transform, w.bounds) },
        };

        for (const auto& layer : layers)
        {
            auto image = blank (w);
            {
                juce::Graphics g (image);
                for (const double t : { 0.0, 0.12, 0.29, 0.47, 1.3 })
                    layer.draw (g, t);
            }
            const auto ink = widgettest::opaqueBounds (image, 0);
            ASSERT_FALSE (ink.isEmpty()) << layer.name;
            EXPECT_TRUE (layer.area.contains (ink)) << layer.name << ": drawn " << ink.toString() << ", repainted " << layer.area.toString();
        }
    }
}

//==============================================================================
// The layers on the real face, for people to look at: warnings-0.45.png, warnings-1.00.png.
TEST (WarningScreenshots, AllLayersOnTheFace)
{
    const auto background = loadFromBinaryName ("Ferrovane_Background.png");
    ASSERT_TRUE (background.isValid());

    for (const float scale : { 0.45f, 1.0f })
    {
        const bool fullSize = scale > 0.5f;
        const auto w = windowAtScale (scale);
        auto image = blank (w, juce::Colours::black);
        {
            juce::Graphics g (image);
            g.drawImage (background, w.transform.map ({ 0.0f, 0.0f, (float) designW, (float) designH }).toFloat());
            FaceWarnings::drawUnlockCue (g, w.transform, 1.0f, 0.0);
            FaceWarnings::drawMonoWarning (g, w.transform, faceFont, 0.1);
            FaceWarnings::drawDangerLabel (g, w.transform, faceFont, 1.1f);
            FaceWarnings::drawOverloadRings (g, knobBounds (w.transform), 1.1f, 0.2);
        }
        writeTestOutputPng (image, "warnings-" + juce::String (scale, 2) + ".png");

        // The dark DANGER label and the glowing one side by side, cut from the face.
        if (fullSize)
        {
            const auto area = FaceWarnings::dangerLabelArea (w.transform, faceFont, w.bounds);
            juce::Image pair (juce::Image::ARGB, area.getWidth() * 2, area.getHeight(), true);
            juce::Graphics g (pair);
            for (int i = 0; i < 2; ++i)
            {
                juce::Image face (juce::Image::ARGB, w.bounds.getWidth(), w.bounds.getHeight(), true);
                {
                    juce::Graphics fg (face);
                    fg.drawImage (background, w.transform.map ({ 0.0f, 0.0f, (float) designW, (float) designH }).toFloat());
                    FaceWarnings::drawDangerLabel (fg, w.transform, faceFont, i == 0 ? 0.9f : 1.1f);
                }
                g.drawImageAt (face.getClippedImage (area), i * area.getWidth(), 0);
            }
            writeTestOutputPng (pair, "danger-dark-and-glowing.png");
        }
    }
}

//==============================================================================
namespace
{
// The face's controls, as the window places them (design pixels).
const juce::Rectangle<float>* const controls[] = {
    &design::timeKnob,       &design::feedbackKnob,  &design::mixKnob,         &design::stereoKnob,
    &design::lpfKnob,        &design::hpfKnob,       &design::outGainKnob,     &design::lofiAmtKnob,
    &design::lrOffsetKnob,   &design::filterLinkKnob, &design::pingPongSwitch, &design::lofiSwitch,
    &design::lofiPlusIndicator, &design::xWideSwitch, &design::duckSwitch,     &design::hostModeButton,
    &design::msModeButton,   &design::tapButton,     &design::powerSwitch,     &design::inputMeter,
    &design::outputMeter,
};

// What the background picture draws for the controls near the warnings (design pixels): the
// WIDTH knob's rim and ticks, the DUCK curve, the X-WIDE and STEREO captions, the FEEDBACK
// knob's lower ticks and red arc, and the MIX knob's "DRY". Their marks are the pixels of the
// picture brighter than the panel.
struct MarkedArea
{
    juce::Rectangle<int> area;
    const juce::Rectangle<float>* control; // the control it belongs to, if any
};
const MarkedArea markedAreas[] = {
    { { 1420, 775, 310, 320 }, &design::stereoKnob },   // WIDTH: rim and ticks
    { { 905, 830, 130, 55 }, &design::duckSwitch },     // DUCK curve
    { { 1105, 855, 135, 40 }, &design::xWideSwitch },   // X-WIDE
    { { 1340, 725, 160, 35 }, nullptr },                // STEREO
    { { 1300, 480, 310, 110 }, &design::feedbackKnob }, // FEEDBACK: lower ticks and red arc
    { { 1676, 585, 80, 40 }, &design::mixKnob },        // DRY
};

// Window pixels that show a mark of a control (see markedAreas) at this window's size, but
// for the marks of the control given (a warning's own).
juce::Image controlMarks (const juce::Image& background, const Window& w, const juce::Rectangle<float>* ownControl)
{
    juce::Image marks (juce::Image::SingleChannel, w.bounds.getWidth(), w.bounds.getHeight(), true);
    const float s = w.transform.scale;
    for (const auto& [area, control] : markedAreas)
        if (control == nullptr || control != ownControl)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = background.getPixelAt (x, y);
                if (juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) <= 75)
                    continue;
                const int wx = (int) std::floor ((float) x * s) + w.transform.offsetX;
                const int wy = (int) std::floor ((float) y * s) + w.transform.offsetY;
                if (w.bounds.contains (wx, wy))
                    marks.setPixelAt (wx, wy, juce::Colours::white);
            }
    return marks;
}

// Pixels where the picture shows something (alpha above a trace) within area, or touching it.
int inkTouching (const juce::Image& ink, const std::function<bool (int x, int y)>& protectedAt)
{
    int n = 0;
    for (int y = 0; y < ink.getHeight(); ++y)
        for (int x = 0; x < ink.getWidth(); ++x)
            if (ink.getPixelAt (x, y).getAlpha() > 16)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (protectedAt (x + dx, y + dy))
                        {
                            ++n;
                            dx = dy = 2;
                        }
    return n;
}
} // namespace

// From the smallest window up, the MONO WARNING badge and the DANGER label (lit, with every
// glow) keep off every other control: its rectangle in the window and what the face's
// picture draws for it around the warnings (rims, ticks, curve, captions, "DRY"), touching
// included. (DANGER belongs to the FEEDBACK knob, under which it sits.) Below the window's
// first size, where the legible sizes would grow them onto their neighbours, they shrink
// with the face.
TEST (WarningPlaces, NoWarningCoversAControlFromTheSmallestWindowUp)
{
    const auto background = loadFromBinaryName ("Ferrovane_Background.png");
    ASSERT_TRUE (background.isValid());

    const std::pair<int, int> sizes[] = { { 533, 291 }, { 700, 381 }, { 960, 523 } };
    for (const auto& [width, height] : sizes)
    {
        const auto w = windowOfSize (width, height);
        const auto sizeText = juce::String (width) + "x" + juce::String (height);
        SCOPED_TRACE (sizeText);

        struct Warning
        {
            const char* name;
            std::function<void (juce::Graphics&)> draw;
            const juce::Rectangle<float>* ownControl;
        };
        const Warning warnings[] = {
            { "MONO WARNING",
              [&] (juce::Graphics& g)
              {
                  for (const double t : { 0.0, 0.1, 0.2, 0.3, 0.4, 0.5 }) // over a whole pulse
                      FaceWarnings::drawMonoWarning (g, w.transform, faceFont, t);
              },
              nullptr },
            { "DANGER", [&] (juce::Graphics& g) { FaceWarnings::drawDangerLabel (g, w.transform, faceFont, 1.1f); },
              &design::feedbackKnob },
        };

        auto onFace = blank (w, juce::Colours::black);
        {
            juce::Graphics g (onFace);
            g.drawImage (background, w.transform.map ({ 0.0f, 0.0f, (float) designW, (float) designH }).toFloat());
        }

        for (const auto& warning : warnings)
        {
            auto ink = blank (w);
            {
                juce::Graphics g (ink);
                warning.draw (g);
            }
            {
                juce::Graphics g (onFace);
                warning.draw (g);
            }

            for (const auto* control : controls)
            {
                if (control == warning.ownControl)
                    continue;
                const auto r = w.transform.map (*control);
                EXPECT_EQ (inkTouching (ink, [r] (int x, int y) { return r.contains (x, y); }), 0)
                    << warning.name << " on the control at " << r.toString();
            }
            const auto marks = controlMarks (background, w, warning.ownControl);
            EXPECT_EQ (inkTouching (ink, [&marks] (int x, int y) { return marks.getBounds().contains (x, y)
                                                                         && marks.getPixelAt (x, y).getAlpha() > 0; }),
                       0)
                << warning.name << " on what the face draws for a control, around "
                << widgettest::opaqueBounds (ink, 16).toString();
        }
        writeTestOutputPng (onFace, "warnings-placed-" + sizeText + ".png");
    }
}
