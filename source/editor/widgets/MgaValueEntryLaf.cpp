/*
 * Combines stored text, selection and caret colours with two overrides that replace the field's
 * inherited background and outline drawing.
 */
#include "MgaValueEntryLaf.h"

MgaValueEntryLaf::MgaValueEntryLaf()
{
    setColour (juce::TextEditor::textColourId, juce::Colour (0xF2FFFFFF));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0x553CAAFF));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xF2FFFFFF));
    // Transparent, so other drawing that looks up these outline colours shows nothing either.
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
}

MgaValueEntryLaf::~MgaValueEntryLaf() = default;

void MgaValueEntryLaf::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xEB000000));
    g.fillRect (0, 0, width, height);
}

// Deliberately empty: without this override the inherited look would draw its own outline.
void MgaValueEntryLaf::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}
