/*
 * Stores colours that the inherited JUCE drawing looks up by ID and paints the menu panel itself.
 * The panel's fill is read back from those stored colours, while its shadow and border use fixed
 * ones.
 */
#include "MgaPopupLaf.h"

#include <algorithm>

MgaPopupLaf::MgaPopupLaf()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xF50A0E14));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xEBFFFFFF));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xA6FFFFFF));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x463CAAFF));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFAFFFFFF));
    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xF50A0E14));
    setColour (juce::AlertWindow::textColourId, juce::Colour (0xEBFFFFFF));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x12FFFFFF));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x373CAAFF));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xEBFFFFFF));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xFAFFFFFF));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x50000000));
    setColour (juce::TextEditor::textColourId, juce::Colour (0xEBFFFFFF));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0x5A3CAAFF));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x38FFFFFF));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x8C3CAAFF));
}

MgaPopupLaf::~MgaPopupLaf() = default;

void MgaPopupLaf::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Leaves two pixels free on each side and never goes negative: a 200 x 100 menu gets a 196 x
    // 96 panel from (2, 2) to (198, 98).
    const auto w = (float) std::max (width - 4, 0);
    const auto h = (float) std::max (height - 4, 0);

    g.setColour (juce::Colour (0x8C000000));
    // Two pixels lower than the panel at the same size, so in that menu it ends at 100, exactly
    // the bottom edge.
    g.fillRoundedRectangle (2.0f, 4.0f, w, h, 10.0f);

    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    // Painted over the shadow, which stays visible below the panel and faintly through its
    // translucent fill.
    g.fillRect (2.0f, 2.0f, w, h);

    g.setColour (juce::Colour (0x1FFFFFFF));
    g.drawRect (juce::Rectangle<float> (2.0f, 2.0f, w, h), 1.0f);
}

juce::Font MgaPopupLaf::getPopupMenuFont()
{
    return juce::Font (juce::FontOptions (15.0f, juce::Font::plain));
}
