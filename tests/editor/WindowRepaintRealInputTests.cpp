#include "TestOutput.h"
#include "PixelDifference.h"
#include "editor/EditorOnDisplay.h"
#include "editor/RealXInput.h"

#include "editor/face/EditorGeometry.h"
#include "editor/face/MsInlineEditor.h"
#include "editor/browser/MakerWebHost.h"
#include "state/ParameterIds.h"
#include "update/StandInBrowser.h"

#include <X11/keysym.h>

// What the display shows where something opened over the face: the millisecond field stands
// alone in the display, and the gear menu, whatever its item starts, leaves no picture of
// itself behind. A real window with its own timer, driven by pointer and key events that the
// X server delivers, judged by the pixels read back from the X server (for the menu, from
// the screen, where the menu's own window shows).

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

// The menu item with the given text in an open menu window.
juce::Component* menuItemTitled (juce::Component& c, const juce::String& title)
{
    if (auto* handler = c.getAccessibilityHandler();
        handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == title)
        return &c;
    for (auto* child : c.getChildren())
        if (auto* found = menuItemTitled (*child, title))
            return found;
    return nullptr;
}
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

// Links from the gear menu, picked with the mouse, starts the (stand-in) browser; the face
// is then shown again where the menu was, as it was before the menu opened. (The virtual
// display asks the window to paint where the menu was; servers that do not rely on the
// window's own repaint, which GearMenuOnScreen.ClosingRepaintsTheOwnerWhateverWasPicked
// holds to.)
TEST_F (ShownWindow, TheGearMenuLeavesNoPictureOfItselfWhateverItsItemStarts)
{
    ASSERT_TRUE (input.ready());
    StandInBrowser browser;
    auto& e = show();

    input.moveTo (e, { e.getWidth() - 4, e.getHeight() / 2 });
    widgettest::pumpMessages (200);
    const auto before = readScreenPixels (e);

    auto& desktop = juce::Desktop::getInstance();
    const int windowsBefore = desktop.getNumComponents();
    input.click (e, inside (e).presetBarAreas().gear.getCentre());
    juce::Component* menu = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
                            {
                                if (desktop.getNumComponents() <= windowsBefore)
                                    return false;
                                menu = desktop.getComponent (desktop.getNumComponents() - 1);
                                return menu != editor.get() && menu->isShowing();
                            }))
        << "a click on the gear opened no menu";
    widgettest::pumpMessages (200);
    const auto menuArea = e.getLocalArea (nullptr, menu->getScreenBounds());
    ASSERT_FALSE (menuArea.getIntersection (e.getLocalBounds()).isEmpty());
    const auto withMenu = readScreenPixels (e);
    ASSERT_GT (differingPixels (withMenu, before, menuArea), menuArea.getWidth()) << "the menu is on the display";

    auto* links = menuItemTitled (*menu, "Links");
    ASSERT_NE (links, nullptr);
    input.click (*links, links->getLocalBounds().getCentre());
    EXPECT_EQ (browser.nextStart(), juce::StringArray (ferrovane::web::homePageUrl()));

    // Away from the face, so that nothing under the pointer lights up.
    input.moveTo (e, { e.getWidth() - 4, e.getHeight() / 2 });
    widgettest::pumpMessages (600);
    const auto after = readScreenPixels (e);
    writeTestOutputPng (after, "gear-menu-after-links.png");
    EXPECT_EQ (differingPixels (after, before, menuArea), 0) << "the menu's picture is left on the face at "
                                                             << menuArea.toString();

    e.removeFromDesktop();
}
