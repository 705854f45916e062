#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "editor/face/EditorGeometry.h"
#include "editor/window/EditorPropertyKeys.h"
#include "editor/pictures/ScaledPictureCache.h"
#include "editor/face/FaceWarnings.h"
#include "engine/AudioMath.h"
#include "editor/browser/PresetNameOverlay.h"
#include "presets/PresetLibraryTestAccess.h"
#include "state/ParameterIds.h"
#include "TestOutput.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

// What the face paints, read back from pixels: each test compares two renders of the same
// window that differ only in the input under test.

namespace design = ferrovane::design;
using ferrovane::roundHalfAway;
using Rect = juce::Rectangle<int>;

namespace
{
struct Mean
{
    double red = 0.0, green = 0.0, blue = 0.0;
    double brightness() const { return (red + green + blue) / 3.0; }
    double redness() const { return red - (green + blue) / 2.0; }
};

Mean meanOver (const juce::Image& image, Rect area)
{
    Mean m;
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            m.red += c.getRed();
            m.green += c.getGreen();
            m.blue += c.getBlue();
            ++n;
        }
    if (n > 0)
    {
        m.red /= n;
        m.green /= n;
        m.blue /= n;
    }
    return m;
}
} // namespace

class FacePixelTest : public EditorTest
{
protected:
    juce::Image render() { return widgettest::snapshot (*editor); }
};

TEST_F (FacePixelTest, PowerVeilDarkensTheFaceAndLeavesTheLetterboxAlone)
{
    auto& e = openEditor();
    e.setSize (1000, 500); // a stored size of other proportions: 41 px of letterbox each side
    ASSERT_EQ (inside (e).uiOffsetX(), 41);

    const auto on = render();
    setPlain (ParamIds::power, 0.0f);
    const auto off = render();

    const Rect letterbox { 0, 0, 41, 500 };
    const Rect face { 41, 0, 918, 500 };
    const Rect plainBackground = inside (e).mapDesignRect ({ 900.0f, 700.0f, 200.0f, 60.0f }); // no control there

    EXPECT_DOUBLE_EQ (meanOver (off, letterbox).brightness(), meanOver (on, letterbox).brightness());
    EXPECT_LT (meanOver (off, face).brightness(), 0.6 * meanOver (on, face).brightness());
    // Black at 0x8C leaves 0x73/0xFF of each colour.
    EXPECT_NEAR (meanOver (off, plainBackground).brightness(), meanOver (on, plainBackground).brightness() * 115.0 / 255.0, 2.0);
}

TEST_F (FacePixelTest, LofiPlusIndicatorCrossFadesWithTheAmount)
{
    setPlain (ParamIds::lofiOn, 0.0f);
    setPlain (ParamIds::lofiAmt, 1.0f);
    auto& e = openEditor();
    const auto indicator = inside (e).mapDesignRect (design::lofiPlusIndicator);

    const auto off = meanOver (render(), indicator);
    setPlain (ParamIds::lofiOn, 1.0f);
    const auto full = meanOver (render(), indicator);
    setPlain (ParamIds::lofiAmt, 0.0f);
    const auto low = meanOver (render(), indicator); // k = 0.2

    EXPECT_GT (std::abs (full.brightness() - off.brightness()) + std::abs (full.redness() - off.redness()), 5.0);
    // At amount 0 the on picture shows at a fifth: a fifth of the way from off to full.
    // (The pictures are resampled once per size; rounding leaves up to two levels.)
    EXPECT_NEAR (low.red, off.red + 0.2 * (full.red - off.red), 2.0);
    EXPECT_NEAR (low.blue, off.blue + 0.2 * (full.blue - off.blue), 2.0);
}

TEST_F (FacePixelTest, ActiveAbLetterIsLit)
{
    auto& e = openEditor();
    render();
    const auto ab = inside (e).presetBarAreas().ab;
    const Rect aSide = ab.withWidth (ab.getWidth() / 3);
    const Rect bSide = ab.withTrimmedLeft (2 * ab.getWidth() / 3);

    ferrovane::PresetLibraryTestAccess::setActiveABSlot (processor->presets(), 0);
    const auto slotA = render();
    ferrovane::PresetLibraryTestAccess::setActiveABSlot (processor->presets(), 1);
    const auto slotB = render();

    // The letters are a few pixels tall at this size: lit, each third gains a couple of levels.
    EXPECT_GT (meanOver (slotA, aSide).brightness(), meanOver (slotB, aSide).brightness() + 2.0);
    EXPECT_GT (meanOver (slotB, bSide).brightness(), meanOver (slotA, bSide).brightness() + 2.0);
}

TEST_F (FacePixelTest, UndoAndRedoAreBrightOnlyWhileAvailable)
{
    auto& e = openEditor();
    render();
    auto& props = e.getProperties();

    for (const auto* key : { &PropKeys::lastCanUndo, &PropKeys::lastCanRedo })
    {
        const auto area = key == &PropKeys::lastCanUndo ? inside (e).presetBarAreas().undo : inside (e).presetBarAreas().redo;
        props.set (PropKeys::lastCanUndo, false);
        props.set (PropKeys::lastCanRedo, false);
        const auto dim = meanOver (render(), area).brightness();
        props.set (*key, true);
        const auto bright = meanOver (render(), area).brightness();
        EXPECT_GT (bright, dim + 2.0) << key->toString();
    }

    // Without the loop's property the live undo manager decides.
    props.remove (PropKeys::lastCanUndo);
    processor->undoManager.clearUndoHistory();
    const auto live = meanOver (render(), inside (e).presetBarAreas().undo).brightness();
    props.set (PropKeys::lastCanUndo, false);
    EXPECT_DOUBLE_EQ (meanOver (render(), inside (e).presetBarAreas().undo).brightness(), live);
}

TEST_F (FacePixelTest, UpdateDotShowsOnlyWhileAnUpdateIsAvailable)
{
    auto& e = openEditor();
    ASSERT_FALSE (inside (e).updateCheck().isUpdateAvailable());
    const auto without = render();
    inside (e).updateCheck().handleReplyBody (R"({"latest_version": "9.0.0"})");
    ASSERT_TRUE (inside (e).updateCheck().isUpdateAvailable());
    const auto with = render();

    EXPECT_GT (meanOver (with, inside (e).presetBarAreas().gear).redness(), meanOver (without, inside (e).presetBarAreas().gear).redness() + 3.0);
    // Nothing else of the bar changes.
    EXPECT_DOUBLE_EQ (meanOver (with, inside (e).presetBarAreas().ab).brightness(), meanOver (without, inside (e).presetBarAreas().ab).brightness());
}

TEST_F (FacePixelTest, MsModeTextSitsFurtherRight)
{
    auto& e = openEditor();
    e.setSize (2133, 1163);
    inside (e).displayText() = "1000";
    const auto display = inside (e).mapDesignRect (design::display);

    auto brightCentreX = [&display] (const juce::Image& image)
    {
        double sum = 0.0, weight = 0.0;
        for (int y = display.getY(); y < display.getBottom(); ++y)
            for (int x = display.getX(); x < display.getRight(); ++x)
            {
                const auto b = image.getPixelAt (x, y).getBrightness();
                if (b > 0.6f)
                {
                    sum += x * b;
                    weight += b;
                }
            }
        return weight > 0.0 ? sum / weight : 0.0;
    };

    inside (e).shownTimeMode() = 0;
    const double host = brightCentreX (render());
    inside (e).shownTimeMode() = 1;
    const double ms = brightCentreX (render());
    EXPECT_NEAR (ms - host, 6.0, 0.5);
}

//==============================================================================
// On a display with twice the window's pixels: the whole window painted into a 2x context.
// The display's frame and the LoFi+ indicator are pictures kept between paints; they must be
// made for the physical pixels they cover, so that they match those pictures resampled
// straight from their sources to the 2x pixels (over the same background) within two
// levels. Copies made for window pixels and scaled up would be soft at every edge of their
// detail.
namespace
{
juce::Image paintAt (juce::Component& window, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) window.getWidth() * scale),
                       juce::roundToInt ((float) window.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    window.paintEntireComponent (g, true);
    return image;
}

// The largest channel difference over the physical pixels of a window-pixel region.
int largestDifferenceOver (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& region, int scale)
{
    int largest = 0;
    juce::Point<int> where;
    for (const auto& r : region)
        for (int y = r.getY() * scale; y < r.getBottom() * scale; ++y)
            for (int x = r.getX() * scale; x < r.getRight() * scale; ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                          std::abs (p.getBlue() - q.getBlue()) });
                if (d > largest)
                {
                    largest = d;
                    where = { x, y };
                }
            }
    if (largest > 2)
        std::cout << "largest difference " << largest << " at physical " << where.toString().toStdString() << std::endl;
    return largest;
}
} // namespace

TEST_F (FacePixelTest, AtTwiceTheDisplayScaleTheKeptPicturesAreAsSharpAsDrawnStraight)
{
    auto& e = openEditor();
    setPlain (ParamIds::lofiOn, 1.0f);
    setPlain (ParamIds::lofiAmt, 0.5f);
    render(); // a paint at 1x first: what it keeps must not be reused at 2x
    const auto window = paintAt (e, 2.0f);
    const float k = inside (e).lofiIndicatorShown();
    ASSERT_GT (k, 0.0f);
    ASSERT_LT (k, 1.0f);
    writeTestOutputPng (window, "face-960x523-at-2x.png");

    const Rect face { inside (e).uiOffsetX(), inside (e).uiOffsetY(), juce::roundToInt ((float) inside (e).designWidth() * inside (e).uiScale()),
                      juce::roundToInt ((float) inside (e).designHeight() * inside (e).uiScale()) };
    const auto frame = inside (e).mapDesignRect (design::displayFrame).translated (1, 1);
    const auto indicator = inside (e).mapDesignRect (design::lofiPlusIndicator);

    // Where only the background and the picture under test are drawn: the frame less the
    // display's text (with its glows), the indicator, each less every control over it.
    auto onlyPicture = [&] (Rect area, Rect lessArea)
    {
        juce::RectangleList<int> region (area);
        region.subtract (lessArea);
        for (auto* child : e.getChildren())
            if (child->isVisible() && child != &inside (e).overloadRingsLayer())
                region.subtract (child->getBounds());
        return region;
    };
    // The text's box (inset 18 and 12 design pixels, shifted right in ms mode) and its glows.
    const auto display = inside (e).mapDesignRect (design::display);
    const int padX = roundHalfAway (18.0 * inside (e).uiScale()), padY = roundHalfAway (12.0 * inside (e).uiScale());
    const auto textBox = Rect (display.getX() + padX + 1, display.getY() + padY + 1, display.getWidth() - 2 * padX,
                               display.getHeight() - 2 * padY);
    const auto text = textBox.getUnion (textBox.translated (roundHalfAway (6.0 * inside (e).uiScale()), 0)).expanded (6);
    // The outermost pixel of each picture is left out: there the renderer blends the
    // resampled picture's edge with whatever lies outside it, which a kept copy cannot know.
    const auto frameRegion = onlyPicture (frame.reduced (1), text);
    const auto indicatorRegion = onlyPicture (indicator.reduced (1), {});
    ASSERT_FALSE (frameRegion.isEmpty());
    ASSERT_FALSE (indicatorRegion.isEmpty());

    // The same pictures, each resampled once straight from its source to the physical pixels
    // it covers, over the same background in the same 2x context.
    juce::Image straight (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    {
        juce::Graphics g (straight);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        drawScaledPicture (g, inside (e).backgroundImage(), { 0, 0, inside (e).designWidth(), inside (e).designHeight() }, face.toFloat());
        auto drawAtPhysicalSize = [&g] (const juce::Image& picture, Rect dest, float opacity)
        {
            g.setOpacity (opacity);
            g.drawImageTransformed (picture.rescaled (2 * dest.getWidth(), 2 * dest.getHeight(), juce::Graphics::highResamplingQuality),
                                    juce::AffineTransform::scale (0.5f).translated ((float) dest.getX(), (float) dest.getY()));
        };
        drawAtPhysicalSize (inside (e).displayFrameImage(), frame, 1.0f);
        drawAtPhysicalSize (inside (e).lofiPlusOffImage(), indicator, 1.0f - k);
        drawAtPhysicalSize (inside (e).lofiPlusOnImage(), indicator, k);
    }

    EXPECT_LE (largestDifferenceOver (window, straight, frameRegion, 2), 2) << "display frame";
    EXPECT_LE (largestDifferenceOver (window, straight, indicatorRegion, 2), 2) << "LoFi+ indicator";
}

//==============================================================================
// The overload rings lie over the controls and under everything opened over the face: a name
// prompt over a face at 110 % feedback shows no ring inside its card (the card lets a
// twelfth of the face through, so a ring under it tints it by a level or two at most).
namespace
{
// The largest rise in redness (red over the mean of green and blue) from calm to hot.
int largestRednessRise (const juce::Image& calm, const juce::Image& hot, const juce::RectangleList<int>& region)
{
    auto redness = [] (juce::Colour c) { return (int) c.getRed() - ((int) c.getGreen() + (int) c.getBlue()) / 2; };
    int largest = 0;
    for (const auto& r : region)
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                largest = std::max (largest, redness (hot.getPixelAt (x, y)) - redness (calm.getPixelAt (x, y)));
    return largest;
}
} // namespace

TEST_F (FacePixelTest, TheOverloadRingsStayUnderAPromptOverTheFace)
{
    auto& e = openEditor();
    const auto rings = inside (e).overloadRingsLayer().getBounds();

    // Where the rings are, less the knob and the DANGER label under them (both change with
    // the feedback too).
    juce::RectangleList<int> ringsOnly (rings);
    ringsOnly.subtract (inside (e).feedbackKnob().getBounds());
    ringsOnly.subtract (FaceWarnings::dangerLabelArea (inside (e).layoutTransform(), inside (e).warningFont(), e.getLocalBounds()));

    auto renderAt = [&] (float feedback)
    {
        setPlain (ParamIds::feedback, feedback);
        return render();
    };
    const auto calmFace = renderAt (0.5f);
    const auto hotFace = renderAt (1.1f);
    EXPECT_GE (largestRednessRise (calmFace, hotFace, ringsOnly), 10) << "the rings show on the face";

    promptPresetNameOverlayAsync (e, "Rename Preset", "Enter new preset name:", "Tape", [] (bool, juce::String) {});
    PresetNameOverlay* prompt = nullptr;
    for (auto* child : e.getChildren())
        if (auto* overlay = dynamic_cast<PresetNameOverlay*> (child))
            prompt = overlay;
    ASSERT_NE (prompt, nullptr);
    juce::RectangleList<int> underCard (ringsOnly);
    underCard.clipTo (prompt->getCardArea());
    ASSERT_FALSE (underCard.isEmpty()) << "the card covers part of the rings";

    const auto calm = renderAt (0.5f);
    const auto hot = renderAt (1.1f);
    writeTestOutputPng (hot, "prompt-over-rings-960x523.png");
    EXPECT_LE (largestRednessRise (calm, hot, underCard), 3) << "a ring drawn over the card";
}
