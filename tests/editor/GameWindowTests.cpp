#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "editor/RealXInput.h"

#include <memory>

// The hidden game in a window on a real (virtual) display. While it runs, the window's peer
// repaints only the areas each frame asks for; what the display shows must still be whole
// frames, with nothing left behind where things were: after about a second of play, the still
// frame the run ends on must come to show on the display exactly as the window paints it whole.

namespace
{
int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int>& where)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
            if (d > 0)
                where = where.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : where.getUnion ({ x, y, 1, 1 });
            largest = juce::jmax (largest, d);
        }
    return largest;
}
} // namespace

TEST_F (EditorTest, TheGameInARealWindowShowsWholeFrames)
{
    auto& e = openEditor();
    e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    e.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return e.isShowing(); }));

    setPlain ("power", 0.0f);
    pumpTicks (1);
    pressUnlockOrder (e);
    pumpTicks (2);
    ASSERT_TRUE (inside (e).game().isRunning());

    // Score Attack, played for about a second of real frames: the hero follows the mouse up
    // and down and fires, enemies come, shots fly.
    inside (e).game().editState().scoreAttackUnlocked = true;
    inside (e).game().mouseUp ({ e.getWidth() / 2, juce::roundToInt (0.62 * e.getHeight()) });
    ASSERT_TRUE (inside (e).game().state().scoreAttackMode);
    for (int i = 0; i < 40; ++i)
    {
        inside (e).game().mouseMove ({ 40, juce::roundToInt ((0.5 + 0.3 * std::sin (i * 0.3)) * e.getHeight()) });
        if (i % 4 == 0)
            inside (e).game().mouseUp ({ 40, e.getHeight() / 2 });
        widgettest::pumpMessages (25);
    }

    // The run ends where it stands (a story run's GAME OVER, which stays still: the game's
    // ticks change nothing more), and the display is read until it shows that frame; anything
    // left behind would stay, and the wait ends at its bound.
    inside (e).game().editState().scoreAttackMode = false;
    inside (e).game().editState().gameOver = true;
    inside (e).gameSeat().repaintFrame(); // as the game asks after every change it makes
    const auto whole = widgettest::snapshot (e);

    // The window paints its face only: the band beside it (a pixel wide at this size) shows
    // whatever holds the window, here nothing but the display's leftovers.
    const auto layout = inside (e).layoutTransform();
    const juce::Rectangle<int> face (layout.offsetX, layout.offsetY, juce::roundToInt ((float) inside (e).designWidth() * layout.scale),
                                     juce::roundToInt ((float) inside (e).designHeight() * layout.scale));
    juce::Image shown;
    juce::Rectangle<int> where;
    int difference = -1;
    pumpUntil ([&]
    {
        shown = readWindowPixels (e);
        where = {};
        difference = shown.isValid() ? largestDifference (shown.getClippedImage (face), whole.getClippedImage (face), where) : -1;
        return difference == 0;
    });
    ASSERT_TRUE (shown.isValid());

    for (const auto& [name, picture] : { std::pair { "game-window-shown.png", shown }, std::pair { "game-window-whole.png", whole } })
    {
        const auto file = juce::File (FERROVANE_TEST_OUTPUT_DIR).getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
    EXPECT_EQ (difference, 0) << "within " << where.toString();

    e.removeFromDesktop();
}
