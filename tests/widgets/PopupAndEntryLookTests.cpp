/*
 * Draws the popup menu and value entry looks into small off-screen images and compares chosen
 * pixels with the expected ARGB colours, so no window is opened. The menu tests call the drawing
 * methods directly on a Graphics. The entry test goes through a real TextEditor that carries the
 * look, and reads a snapshot of it.
 */
#include "WidgetTestSupport.h"

#include "editor/widgets/MgaPopupLaf.h"
#include "editor/widgets/MgaValueEntryLaf.h"

using namespace widgettest;

TEST (MgaPopupLaf, MenuBackgroundHasShadowPanelAndBorder)
{
    MgaPopupLaf look;
    // The image starts out fully transparent, so an alpha of 0 in the margin shows that nothing
    // was painted there.
    juce::Image image (juce::Image::ARGB, 100, 60, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 100, 60);
    }

    // Panel (2, 2, 96, 56) over the shadow (2, 4, 96, 56) with corner size 10.
    const auto panel = juce::Colour (0x8C000000).overlaidWith (juce::Colour (0xF50A0E14));
    EXPECT_TRUE (pixelIs (image, 50, 30, panel, 2));
    // The panel covers rows 2 to 57 and the shadow rows 4 to 59, so row 58 shows the shadow alone,
    // while row 30 shows the panel blended over it.
    EXPECT_TRUE (pixelIs (image, 50, 58, juce::Colour (0x8C000000), 2)) << "shadow below the panel";
    EXPECT_TRUE (pixelIs (image, 50, 0, juce::Colour (0x00000000), 0)) << "a two-pixel margin";
    EXPECT_TRUE (pixelIs (image, 99, 30, juce::Colour (0x00000000), 0));
    EXPECT_NE (image.getPixelAt (2, 30), image.getPixelAt (5, 30)) << "border on the panel's edge";

    juce::Image narrow (juce::Image::ARGB, 3, 40, true);
    {
        juce::Graphics g (narrow);
        look.drawPopupMenuBackground (g, 3, 40);
    }
    EXPECT_TRUE (opaqueBounds (narrow, 0).isEmpty()) << "narrower than 4 pixels: nothing visible";
}

TEST (MgaPopupLaf, MenuItemsUseTheFifteenPixelFontAndBlueHighlight)
{
    MgaPopupLaf look;
    const auto font = look.getPopupMenuFont();
    EXPECT_EQ (font.getHeight(), 15.0f);
    EXPECT_FALSE (font.isBold());
    EXPECT_FALSE (font.isItalic());

    juce::Image image (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, true, false, false, "Reset Window Size", {},
                                nullptr, nullptr);
    }
    // Sampled near the right end of the row, clear of the text, so only the highlight fill counts.
    EXPECT_TRUE (pixelIs (image, 195, 3, juce::Colour (0x463CAAFF), 4)) << "highlighted row";
    EXPECT_TRUE (centroidOf (image, juce::Colour (0xFAFFFFFF), 60).found) << "highlighted text";
}

TEST (MgaValueEntryLaf, FieldHasADarkBackgroundAndNoOutline)
{
    MgaValueEntryLaf look;
    juce::TextEditor editor;
    editor.setLookAndFeel (&look);
    editor.setBounds (0, 0, 80, 24);
    editor.setText ("500", false);

    // The outline colours of the default look are opaque enough to show at the edges.
    for (const auto id : { juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
        editor.setColour (id, juce::Colours::red);

    const auto image = snapshot (editor);
    // Two corners and two edge midpoints, where a red outline would show if the look drew one.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (79, 23), juce::Point<int> (40, 0), juce::Point<int> (0, 12) })
        EXPECT_TRUE (pixelIs (image, p.x, p.y, juce::Colour (0xEB000000), 2)) << p.toString();

    editor.setLookAndFeel (nullptr);
}
