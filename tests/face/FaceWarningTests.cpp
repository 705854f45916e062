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
// and MONO WARNING capitals about 7 px tall; they are drawn at least 9 px tall there, and at
// the face's proportions once those give more. The badge grows with its text, about its
// own centre, and the text still fits in it.
TEST (WarningLegibility, CapitalsAtLeastNinePixelsTallAndProportionalAboveThat)
{
    struct Case
    {
        int width, height;
        bool legibleSizeRules;
    };
    for (const auto& c : { Case { 960, 523, true }, Case { 533, 291, true }, Case { 2048, 1116, false } })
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

        EXPECT_GE (danger.getHeight(), 9.0f);
        EXPECT_GE (monoCapitals, 9.0f);
        if (c.legibleSizeRules)
            EXPECT_NEAR (monoCapitals, 9.0f, 0.1f);
        else
            EXPECT_NEAR (monoCapitals, proportionalMono, 0.01f);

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
