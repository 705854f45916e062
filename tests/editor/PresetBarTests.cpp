#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "editor/window/EditorPropertyKeys.h"
#include "editor/pictures/FontResolver.h"
#include "editor/face/FacePaintCache.h"
#include "editor/face/PresetBarLayout.h"
#include "editor/face/TextMeasure.h"
#include "engine/AudioMath.h"
#include "state/ParameterIds.h"
#include "TestOutput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <map>
#include <vector>

// The preset bar: its geometry, the seven hit rectangles each paint stores, the clicks on
// them (through synthesised mouse events) and the cursor over them.

using ferrovane::roundHalfAway;
using Rect = juce::Rectangle<int>;

namespace
{
const juce::String undoGlyph = juce::String::charToString ((juce::juce_wchar) 0x21B6);
const juce::String redoGlyph = juce::String::charToString ((juce::juce_wchar) 0x21B7);
const juce::String gearGlyph = juce::String::charToString ((juce::juce_wchar) 0x2699);

juce::MouseEvent moveEvent (juce::Component& c, juce::Point<int> p)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p.toFloat(),
                             now, 0, false);
}

bool pointingHand (juce::Component& c) { return c.getMouseCursor() == juce::MouseCursor::PointingHandCursor; }
} // namespace

//==============================================================================
TEST (TextMeasure, EmptyTextIsZeroWhitespaceCountsAndTrackingFollowsSpaces)
{
    const auto font = FontResolver::makeFont ("Helvetica Neue", 26.0f);
    EXPECT_EQ (measureTextWidthPx (font, ""), 0);
    EXPECT_GT (measureTextWidthPx (font, " "), 0);
    EXPECT_GT (measureTextWidthPx (font, "AB"), measureTextWidthPx (font, "A"));
    EXPECT_FLOAT_EQ (trackedTextWidth (font, "", 2.0f), 0.0f);

    // Tracking after every character but the last; after a space only 0.6 of it.
    const float a = (float) measureTextWidthPx (font, "A");
    const float space = (float) measureTextWidthPx (font, " ");
    const float b = (float) measureTextWidthPx (font, "B");
    EXPECT_FLOAT_EQ (trackedTextWidth (font, "A B", 2.0f), a + 2.0f + space + 1.2f + b);
    EXPECT_FLOAT_EQ (trackedTextWidth (font, "AB ", 2.0f), a + 2.0f + b + 2.0f + space);
}

TEST (PresetBarLayout, DesignSizeGeometry)
{
    const PresetBarLayout::TextWidths widths { 100.0f, 60.0f, 20.0f, 20.0f, 24.0f };
    const auto l = PresetBarLayout::compute (1.0f, 0, 0, { 0, 0, 2133, 1163 }, widths);

    EXPECT_EQ (l.bar, Rect (514, 120, 866, 71));
    EXPECT_EQ (l.inner, Rect (542, 132, 810, 47));
    EXPECT_EQ (l.prevArrow, Rect (606, 132, 57, 47));
    EXPECT_EQ (l.nextArrow, Rect (671, 132, 57, 47));
    EXPECT_EQ (l.prevArea, Rect (592, 125, 85, 61));
    EXPECT_EQ (l.nextArea, Rect (657, 125, 85, 61));
    // The two arrows' areas overlap (the mouse tests the previous arrow first).
    EXPECT_TRUE (l.prevArea.intersects (l.nextArea));

    // Right group: boxes of the rounded widths + 10, gaps of 1.05 F, 1.05 F and 1.15 F.
    EXPECT_EQ (l.abBox.getWidth(), 70);
    EXPECT_EQ (l.undoBox.getWidth(), 30);
    EXPECT_EQ (l.redoBox.getWidth(), 30);
    EXPECT_EQ (l.gearBox.getWidth(), 34); // max (1.2 F = 31.2, 34)
    EXPECT_EQ (l.undoBox.getX() - l.abBox.getRight(), 27);
    EXPECT_EQ (l.redoBox.getX() - l.undoBox.getRight(), 27);
    EXPECT_EQ (l.gearBox.getX() - l.redoBox.getRight(), 30);
    EXPECT_EQ (l.abArea, l.abBox.expanded (14, 7));
    EXPECT_EQ (l.undoArea, l.undoBox.expanded (14, 7));
    // Redo: 0.45 p14 around the box plus 0.3 of the gear gap on the right, short of the gear.
    EXPECT_EQ (l.redoArea, Rect (l.redoBox.getX() - 6, 125, 30 + 6 + 6 + 9, 61));
    EXPECT_EQ (l.gearArea, l.gearBox.expanded (4, 13));
}

TEST (PresetBarLayout, NameBoxIsAtLeastMinimumAndAtMostTheMiddle)
{
    struct Case
    {
        float nameWidth;
        const char* what;
    };
    for (const auto& c : { Case { 0.0f, "empty" }, Case { 40.0f, "short" }, Case { 200.0f, "medium" },
                           Case { 5000.0f, "too long" } })
    {
        SCOPED_TRACE (c.what);
        const auto l = PresetBarLayout::compute (1.0f, 0, 0, { 0, 0, 2133, 1163 }, { c.nameWidth, 60.0f, 20.0f, 20.0f, 24.0f });
        const int midW = l.nameText.getWidth();
        const int expected = juce::jlimit (120, midW, roundHalfAway (30.0 + c.nameWidth));
        EXPECT_EQ (l.nameBox.getWidth(), expected);
        // Centred in the middle region (integer division).
        EXPECT_EQ (l.nameBox.getX(), l.nameText.getX() + (midW - expected) / 2);
        EXPECT_EQ (l.nameArea, l.nameBox.expanded (14, 7).getIntersection (l.bar.translated (90, 0)));
    }
}

TEST (PresetBarLayout, TinyBarsGiveEmptyAreasNotNegativeOnes)
{
    const auto l = PresetBarLayout::compute (0.01f, 0, 0, { 0, 0, 21, 12 }, { 10.0f, 10.0f, 10.0f, 10.0f, 10.0f });
    for (const auto& r : { l.prevArea, l.nextArea, l.nameArea, l.abArea, l.undoArea, l.redoArea, l.gearArea })
    {
        EXPECT_GE (r.getWidth(), 0);
        EXPECT_GE (r.getHeight(), 0);
    }
}

//==============================================================================
class PresetBarTest : public EditorTest
{
protected:
    FerrovaneAudioProcessorEditor& openAndPaint (int width = 960, int height = 523)
    {
        auto& e = openEditor();
        e.setSize (width, height);
        paint();
        return e;
    }

    void paint() { widgettest::snapshot (*editor); }

    void click (juce::Point<int> p)
    {
        widgettest::MouseDriver mouse (*editor);
        mouse.down (p.toFloat());
        mouse.up();
    }

    juce::String presetName() const
    {
        return processor->presets().getCurrentName();
    }

    std::array<Rect, 7> areas() const
    {
        auto& e = *editor;
        return { inside (e).presetBarAreas().prev, inside (e).presetBarAreas().next, inside (e).presetBarAreas().name, inside (e).presetBarAreas().ab, inside (e).presetBarAreas().undo, inside (e).presetBarAreas().redo, inside (e).presetBarAreas().gear };
    }
};

TEST_F (PresetBarTest, AreasAfterOnePaintAtThreeSizes)
{
    struct Case
    {
        int w, h;
        Rect prev, next;
    };
    // 960 x 523 and 1000 x 500 are where JUCE's rounding (halves to even) and the bar's
    // own (halves away from zero) part ways.
    const Case cases[] = {
        { 960, 523, { 266, 56, 38, 28 }, { 296, 56, 38, 28 } },
        { 1000, 500, { 295, 54, 37, 27 }, { 323, 54, 37, 27 } },
        { 2133, 1163, { 592, 125, 85, 61 }, { 657, 125, 85, 61 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        auto& e = openEditor();
        for (const auto& r : areas())
            EXPECT_TRUE (r.isEmpty()); // nothing before the first paint
        e.setSize (c.w, c.h);
        paint();

        EXPECT_EQ (inside (e).presetBarAreas().prev, c.prev);
        EXPECT_EQ (inside (e).presetBarAreas().next, c.next);

        // The text-dependent boxes, from the measured widths of the fonts the bar was painted
        // with (the face's proportions, or the legible sizes where those give less).
        const float s = inside (e).uiScale();
        const float F = 26.0f * s;
        const auto font = inside (e).presetBar().measurements().font;
        const int p14 = roundHalfAway (14.0 * s);
        const int p7 = roundHalfAway (7.0 * s);
        const float tr = 0.03f * F;
        auto boxWidth = [&] (const juce::Font& f, const juce::String& text)
        {
            return roundHalfAway (trackedTextWidth (f, text, tr) + 10.0f * s);
        };

        EXPECT_EQ (inside (e).presetBarAreas().ab.getWidth(), boxWidth (font, "A / B") + 2 * p14);
        EXPECT_EQ (inside (e).presetBarAreas().undo.getWidth(), boxWidth (inside (e).presetBar().measurements().undoFont, undoGlyph) + 2 * p14);
        EXPECT_EQ (inside (e).presetBarAreas().ab.getHeight(), inside (e).presetBarAreas().prev.getHeight());
        EXPECT_EQ (inside (e).presetBarAreas().undo.getX() - inside (e).presetBarAreas().ab.getRight(), roundHalfAway (1.05 * F) - 2 * p14);

        const int nameW = std::max (roundHalfAway (120.0 * s),
                                    roundHalfAway (roundHalfAway (30.0 * s) + trackedTextWidth (font, presetName(), tr)));
        EXPECT_EQ (inside (e).presetBarAreas().name.getWidth(), nameW + 2 * p14);

        // Redo stops short of the gear; the gear's area is taller than the bar's others.
        EXPECT_LE (inside (e).presetBarAreas().redo.getRight(), inside (e).presetBarAreas().gear.getX() + roundHalfAway (0.25 * p14) - 1);
        EXPECT_EQ (inside (e).presetBarAreas().gear.getHeight(), inside (e).presetBarAreas().prev.getHeight() - 2 * p7 + 2 * roundHalfAway (1.8 * p7));
        EXPECT_TRUE (e.getLocalBounds().contains (inside (e).presetBarAreas().gear));
        closeEditor();
    }
}

TEST_F (PresetBarTest, ModifiedMarkWidensTheNameArea)
{
    auto& e = openAndPaint();
    processor->presets().setModified (false);
    paint();
    const auto plain = inside (e).presetBarAreas().name;

    processor->presets().setModified (true);
    paint();
    const float F = 26.0f * inside (e).uiScale();
    const auto font = inside (e).presetBar().measurements().font; // the face's font, at least legible
    const auto name = presetName();
    const int expected = std::max (roundHalfAway (120.0 * inside (e).uiScale()),
                                   roundHalfAway (roundHalfAway (30.0 * inside (e).uiScale()) + trackedTextWidth (font, name + " *", 0.03f * F)));
    EXPECT_EQ (inside (e).presetBarAreas().name.getWidth(), expected + 2 * roundHalfAway (14.0 * inside (e).uiScale()));
    EXPECT_GT (inside (e).presetBarAreas().name.getWidth(), plain.getWidth());
}

TEST_F (PresetBarTest, ClicksActOnReleaseInPriorityOrder)
{
    processor->loadFactoryPreset (processor->presets().getFactoryPresetNames()[0]);
    const auto startName = presetName();

    // Before the first paint no area exists and a click on the bar does nothing.
    auto& e = openEditor();
    const auto bar = inside (e).mapDesignRect ({ 514.0f, 120.0f, 866.0f, 71.0f });
    for (int x = bar.getX(); x < bar.getRight(); x += 7)
        click ({ x, bar.getCentreY() });
    EXPECT_EQ (presetName(), startName);
    EXPECT_EQ (processor->presets().getActiveABSlot(), 0);

    // After it the next arrow steps on.
    paint();
    click (inside (e).presetBarAreas().next.getCentre());
    const auto secondName = presetName();
    EXPECT_NE (secondName, startName);

    // Where the two arrows' areas overlap, the previous arrow wins.
    const auto overlap = inside (e).presetBarAreas().prev.getIntersection (inside (e).presetBarAreas().next);
    ASSERT_FALSE (overlap.isEmpty());
    click (overlap.getCentre());
    EXPECT_EQ (presetName(), startName);

    // A press that drags a few pixels (past JUCE's threshold of 4) and releases on the arrow
    // does nothing.
    {
        widgettest::MouseDriver mouse (e);
        const auto p = inside (e).presetBarAreas().next.getCentre().toFloat();
        const auto q = p + juce::Point<float> (6.0f, 1.0f);
        ASSERT_TRUE (inside (e).presetBarAreas().next.contains (q.toInt()));
        mouse.down (p);
        mouse.dragTo (q);
        mouse.up();
        EXPECT_EQ (presetName(), startName);
    }

    // The right and bottom edges are outside the area.
    {
        const auto next = inside (e).presetBarAreas().next;
        const juce::Point<int> rightEdge { next.getRight(), next.getCentreY() };
        ASSERT_FALSE (inside (e).presetBarAreas().name.contains (rightEdge)); // nothing else there either
        click (rightEdge);
        click ({ next.getCentreX(), next.getBottom() });
        EXPECT_EQ (presetName(), startName);
        click ({ next.getRight() - 1, next.getBottom() - 1 });
        EXPECT_EQ (presetName(), secondName);
        click (inside (e).presetBarAreas().prev.getPosition());
        EXPECT_EQ (presetName(), startName);
    }

    // A/B flips the active slot.
    const int slot = processor->presets().getActiveABSlot();
    click (inside (e).presetBarAreas().ab.getCentre());
    EXPECT_NE (processor->presets().getActiveABSlot(), slot);
    click (inside (e).presetBarAreas().ab.getCentre());
    EXPECT_EQ (processor->presets().getActiveABSlot(), slot);

    // Name and gear open what they open; they change no preset.
    click (inside (e).presetBarAreas().name.getCentre());
    click (inside (e).presetBarAreas().gear.getCentre());
    EXPECT_EQ (presetName(), startName);
    EXPECT_EQ (processor->presets().getActiveABSlot(), slot);
}

TEST_F (PresetBarTest, UndoAndRedoAct)
{
    auto& e = openAndPaint();
    processor->undoManager.clearUndoHistory();
    const float before = raw (ParamIds::timeMode);

    // Nothing to undo: the click changes nothing.
    click (inside (e).presetBarAreas().undo.getCentre());
    EXPECT_FLOAT_EQ (raw (ParamIds::timeMode), before);

    inside (e).timeModes().setFromUI (before > 0.5f ? 0 : 1);
    flushParametersToTree();
    processor->undoManager.beginNewTransaction();
    const float after = raw (ParamIds::timeMode);
    ASSERT_FALSE (juce::exactlyEqual (after, before));
    ASSERT_TRUE (processor->undoManager.canUndo());

    click (inside (e).presetBarAreas().undo.getCentre());
    EXPECT_FLOAT_EQ (raw (ParamIds::timeMode), before);
    ASSERT_TRUE (processor->undoManager.canRedo());

    click (inside (e).presetBarAreas().redo.getCentre());
    EXPECT_FLOAT_EQ (raw (ParamIds::timeMode), after);
    EXPECT_FALSE (processor->undoManager.canRedo());

    click (inside (e).presetBarAreas().redo.getCentre()); // nothing left to redo
    EXPECT_FLOAT_EQ (raw (ParamIds::timeMode), after);
}

TEST_F (PresetBarTest, PointingHandOnlyWhereAClickActs)
{
    auto& e = openAndPaint();
    processor->undoManager.clearUndoHistory();

    for (const auto& r : { inside (e).presetBarAreas().prev, inside (e).presetBarAreas().next, inside (e).presetBarAreas().name, inside (e).presetBarAreas().ab, inside (e).presetBarAreas().gear })
    {
        e.mouseMove (moveEvent (e, r.getCentre()));
        EXPECT_TRUE (pointingHand (e)) << r.toString();
        e.mouseExit (moveEvent (e, { 0, 0 }));
        EXPECT_FALSE (pointingHand (e));
    }

    // Undo and redo: the arrow cursor while nothing can be undone or redone.
    e.mouseMove (moveEvent (e, inside (e).presetBarAreas().undo.getCentre()));
    EXPECT_FALSE (pointingHand (e));
    e.mouseMove (moveEvent (e, inside (e).presetBarAreas().redo.getCentre()));
    EXPECT_FALSE (pointingHand (e));

    inside (e).timeModes().setFromUI (raw (ParamIds::timeMode) > 0.5f ? 0 : 1);
    flushParametersToTree();
    processor->undoManager.beginNewTransaction();
    e.mouseMove (moveEvent (e, inside (e).presetBarAreas().undo.getCentre()));
    EXPECT_TRUE (pointingHand (e));
    e.mouseMove (moveEvent (e, inside (e).presetBarAreas().redo.getCentre()));
    EXPECT_FALSE (pointingHand (e));

    processor->undoManager.undo();
    e.mouseMove (moveEvent (e, inside (e).presetBarAreas().redo.getCentre()));
    EXPECT_TRUE (pointingHand (e));

    // Off the bar: the arrow cursor.
    e.mouseMove (moveEvent (e, inside (e).mapDesignRect ({ 758.0f, 426.0f, 487.0f, 99.0f }).getCentre()));
    EXPECT_FALSE (pointingHand (e));
}

TEST_F (PresetBarTest, GameModeLeavesTheBarAloneAndMouseExitStillRestoresTheCursor)
{
    auto& e = openAndPaint();
    const auto startName = presetName();
    inside (e).game().editState().secretModeActive = true;

    click (inside (e).presetBarAreas().next.getCentre());
    EXPECT_EQ (presetName(), startName);

    e.mouseMove (moveEvent (e, inside (e).presetBarAreas().next.getCentre()));
    EXPECT_FALSE (pointingHand (e));
    e.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    e.mouseExit (moveEvent (e, { 0, 0 }));
    EXPECT_FALSE (pointingHand (e));
    inside (e).game().editState().secretModeActive = false;
}

//==============================================================================
// Read at the size the window opens with: the bar's capitals and symbols measured in the
// painted pixels, and each click landing on the symbol it acts on.
namespace
{
// Relative luminance of a pixel (sRGB).
double luminance (juce::Colour c)
{
    auto channel = [] (juce::uint8 v)
    {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

// The pixels of area whose luminance passes threshold: the ink of a light symbol on the dark
// bar. Empty when none does.
Rect inkOf (const juce::Image& image, Rect area, double threshold)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (luminance (image.getPixelAt (x, y)) > threshold)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    return right < left ? Rect() : Rect (left, top, right - left + 1, bottom - top + 1);
}

double brightestIn (const juce::Image& image, Rect area)
{
    double most = 0.0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            most = std::max (most, luminance (image.getPixelAt (x, y)));
    return most;
}

double medianIn (const juce::Image& image, Rect area)
{
    std::vector<double> values;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            values.push_back (luminance (image.getPixelAt (x, y)));
    if (values.empty())
        return 0.0;
    std::nth_element (values.begin(), values.begin() + (long) values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The lit symbols' and letters' face colour lies well above this; the panel and the dim
// letters well below.
constexpr double litInk = 0.25;
} // namespace

TEST_F (PresetBarTest, At960x523TheLettersAndSymbolsAreLegibleAndClicksLandOnThem)
{
    auto& e = openAndPaint (960, 523);

    // Two steps, one taken back: undo and redo both lit.
    processor->undoManager.clearUndoHistory();
    for (int i = 0; i < 2; ++i)
    {
        inside (e).timeModes().setFromUI (raw (ParamIds::timeMode) > 0.5f ? 0 : 1);
        flushParametersToTree();
        processor->undoManager.beginNewTransaction();
    }
    processor->undoManager.undo();
    auto& props = e.getProperties();
    props.set (PropKeys::lastCanUndo, true); // as the loop's next poll finds them
    props.set (PropKeys::lastCanRedo, true);
    const auto lit = widgettest::snapshot (e);
    writeTestOutputPng (lit.getClippedImage (inside (e).presetBarAreas().prev.getUnion (inside (e).presetBarAreas().gear).expanded (8)), "preset-bar-960x523.png");

    // Capitals: the lit A of A / B, in pixels; the name's font from its outline.
    const auto a = inkOf (lit, inside (e).presetBarAreas().ab, litInk);
    EXPECT_GE (a.getHeight(), 9) << "lit A / B letter " << a.toString();
    EXPECT_GE (inkBounds (inside (e).presetBar().measurements().font, "H").getHeight(), 9.0f);

    // Symbols: at least 12 px across, inside their hit rectangles; the hand shows over each
    // symbol's middle, and the clicks there act.
    const std::pair<const char*, Rect> symbols[] = { { "undo", inside (e).presetBarAreas().undo }, { "redo", inside (e).presetBarAreas().redo }, { "gear", inside (e).presetBarAreas().gear } };
    std::map<juce::String, Rect> ink;
    for (const auto& [name, area] : symbols)
    {
        SCOPED_TRACE (name);
        ink[name] = inkOf (lit, area, litInk);
        EXPECT_GE (ink[name].getWidth(), 12) << ink[name].toString();
        EXPECT_TRUE (area.contains (ink[name])) << area.toString() << " holds " << ink[name].toString();
        e.mouseMove (moveEvent (e, ink[name].getCentre()));
        EXPECT_TRUE (pointingHand (e));
    }
    std::cout << "[ measured ] capital A " << a.getHeight() << " px, undo " << ink["undo"].toString() << ", redo "
              << ink["redo"].toString() << ", gear " << ink["gear"].toString() << std::endl;

    const float before = raw (ParamIds::timeMode);
    click (ink["undo"].getCentre());
    EXPECT_FALSE (juce::exactlyEqual (raw (ParamIds::timeMode), before)) << "undo on its symbol";
    click (ink["redo"].getCentre());
    EXPECT_FLOAT_EQ (raw (ParamIds::timeMode), before) << "redo on its symbol";

    // Nothing to undo or redo: both dim, and still told apart from the panel under them
    // (at least 3 : 1 between the symbol's brightest pixel and the panel).
    processor->undoManager.clearUndoHistory();
    props.set (PropKeys::lastCanUndo, false);
    props.set (PropKeys::lastCanRedo, false);
    const auto dim = widgettest::snapshot (e);
    for (const auto& [name, area] : symbols)
    {
        if (juce::String (name) == "gear")
            continue;
        SCOPED_TRACE (name);
        const double panel = medianIn (dim, area);
        const double symbol = brightestIn (dim, ink[name]);
        EXPECT_LT (symbol, brightestIn (lit, ink[name])) << "dimmer than when lit";
        EXPECT_GE ((symbol + 0.05) / (panel + 0.05), 3.0) << "symbol " << symbol << " on panel " << panel;
    }
}

TEST_F (PresetBarTest, APaintWithoutTheBackgroundPictureLeavesTheHitRectanglesAsTheyWere)
{
    auto& e = openAndPaint (960, 523);
    const auto painted = areas();
    for (const auto& r : painted)
        ASSERT_FALSE (r.isEmpty());

    // Without the picture nothing is painted, so nothing is stored, even at another size.
    const auto background = inside (e).backgroundImage();
    inside (e).backgroundImage() = {};
    e.setSize (1440, 785);
    paint();
    EXPECT_EQ (areas(), painted);

    // With it again, the next paint stores the new size's rectangles.
    inside (e).backgroundImage() = background;
    paint();
    EXPECT_NE (areas(), painted);
    EXPECT_GT (inside (e).presetBarAreas().gear.getRight(), painted[6].getRight());
}
