#include "EditorTestSupport.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorPropertyKeys.h"
#include "presets/PresetLibraryTestAccess.h"
#include "processor/ParameterIds.h"

// What the face paints, read back from pixels: each test compares two renders of the same
// window that differ only in the input under test.

namespace design = ferrovane::design;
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
    ASSERT_EQ (e.uiOffsetX, 41);

    const auto on = render();
    setPlain (ParamIds::power, 0.0f);
    const auto off = render();

    const Rect letterbox { 0, 0, 41, 500 };
    const Rect face { 41, 0, 918, 500 };
    const Rect plainBackground = e.mapDesignRect ({ 900.0f, 700.0f, 200.0f, 60.0f }); // no control there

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
    const auto indicator = e.mapDesignRect (design::lofiPlusIndicator);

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
    const auto ab = e.abCompareArea;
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
        const auto area = key == &PropKeys::lastCanUndo ? e.undoArea : e.redoArea;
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
    const auto live = meanOver (render(), e.undoArea).brightness();
    props.set (PropKeys::lastCanUndo, false);
    EXPECT_DOUBLE_EQ (meanOver (render(), e.undoArea).brightness(), live);
}

TEST_F (FacePixelTest, UpdateDotShowsOnlyWhileAnUpdateIsAvailable)
{
    auto& e = openEditor();
    ASSERT_FALSE (e.updateCheck.isUpdateAvailable());
    const auto without = render();
    e.updateCheck.handleReplyBody (R"({"latest_version": "9.0.0"})");
    ASSERT_TRUE (e.updateCheck.isUpdateAvailable());
    const auto with = render();

    EXPECT_GT (meanOver (with, e.gearArea).redness(), meanOver (without, e.gearArea).redness() + 3.0);
    // Nothing else of the bar changes.
    EXPECT_DOUBLE_EQ (meanOver (with, e.abCompareArea).brightness(), meanOver (without, e.abCompareArea).brightness());
}

TEST_F (FacePixelTest, MsModeTextSitsFurtherRight)
{
    auto& e = openEditor();
    e.setSize (2133, 1163);
    e.displayText = "1000";
    const auto display = e.mapDesignRect (design::display);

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

    e.uiTimeMode = 0;
    const double host = brightCentreX (render());
    e.uiTimeMode = 1;
    const double ms = brightCentreX (render());
    EXPECT_NEAR (ms - host, 6.0, 0.5);
}
