#include "TestOutput.h"
#include "PixelDifference.h"
#include "editor/EditorOnDisplay.h"
#include "editor/RealXInput.h"

#include "editor/face/EditorGeometry.h"
#include "editor/face/MsInlineEditor.h"
#include "state/ParameterIds.h"

#include <X11/keysym.h>

// What the display shows where something opened over the face: the millisecond field stands
// alone in the display. A real window with its own timer, driven by pointer and key events
// that the X server delivers, judged by the pixels read back from the X server.

namespace
{
namespace design = ferrovane::design;

class ShownWindow : public EditorOnDisplayTest
{
protected:
    FerrovaneAudioProcessorEditor& show() { return showAt ({ 30, 30 }); }

    // Pixels of a that differ from b by more than a few levels in any channel, within area
    // and outside the areas left out.
    static int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area,
                                std::initializer_list<juce::Rectangle<int>> leftOut = {})
    {
        int n = 0;
        area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                if (std::any_of (leftOut.begin(), leftOut.end(), [x, y] (auto r) { return r.contains (x, y); }))
                    continue;
                if (largestPixelDifference (a, b, { x, y, 1, 1 }) > 3)
                    ++n;
            }
        return n;
    }

    RealXInput input { [] (int ms) { widgettest::pumpMessages (ms); } };
};

float timeForMs (int ms) { return (float) (ms - 1) / 1999.0f; }

} // namespace

// With the field open and "1" typed into it, the display shows the same whatever time it
// showed before: the field's digit alone, none of the display's own digits under it.
TEST_F (ShownWindow, TheMillisecondFieldStandsAloneInTheDisplay)
{
    ASSERT_TRUE (input.ready());
    auto& e = show();
    setPlain (ParamIds::power, 1.0f);
    inside (e).timeModes().setFromUI (1);

    juce::Image shownWithOne[2];
    juce::Rectangle<int> caretArea;
    const int timesBefore[] = { 375, 1888 };
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (timesBefore[i]);
        setPlain (ParamIds::time, timeForMs (timesBefore[i]));
        ASSERT_TRUE (pumpUntil ([&] { return inside (e).displayText() == juce::String (timesBefore[i]); }));
        widgettest::pumpMessages (200);

        input.doubleClick (e, inside (e).mapDesignRect (design::display).getCentre());
        ASSERT_TRUE (pumpUntil ([&] { return inside (e).displayField() != nullptr && inside (e).displayField()->hasKeyboardFocus (false); }));
        input.type ("1");
        auto& field = *inside (e).displayField();
        ASSERT_EQ (field.getText(), "1");
        widgettest::pumpMessages (300);

        shownWithOne[i] = readWindowPixels (e);
        writeTestOutputPng (shownWithOne[i].getClippedImage (inside (e).mapDesignRect (design::displayFrame).expanded (12)),
                            "display-field-over-" + juce::String (timesBefore[i]) + ".png");

        // The caret blinks: its column is left out.
        caretArea = caretArea.getUnion (e.getLocalArea (&field, field.getCaretRectangle()).expanded (3, 2));
        input.key (XK_Escape);
        ASSERT_TRUE (pumpUntil ([&] { return inside (e).displayField() == nullptr; }));
    }

    const auto display = inside (e).mapDesignRect (design::display).expanded (8);
    EXPECT_EQ (differingPixels (shownWithOne[0], shownWithOne[1], display, { caretArea }), 0)
        << "the display's own digits show behind the field's";

    e.removeFromDesktop();
}
