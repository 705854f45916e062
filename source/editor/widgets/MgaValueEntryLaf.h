#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the display's typed millisecond field: a near-black background, white text,
// a blue selection and no outline, focused or not. Its colours are set by the constructor.
// The editor holds it as its nested value-entry look
// (FerrovaneAudioProcessorEditor::MgaValueEntryLaf).
class MgaValueEntryLaf : public juce::LookAndFeel_V4
{
public:
    MgaValueEntryLaf();
    ~MgaValueEntryLaf() override;

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MgaValueEntryLaf)
};
