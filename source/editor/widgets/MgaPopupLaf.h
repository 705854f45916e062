#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the gear menu: a dark translucent panel with a drop shadow and a faint
// border, blue highlights and a 15-pixel plain font. Its colours are set by the
// constructor (menu, alert window, text button and text editor colours).
// The editor holds it as its nested popup look (FerrovaneAudioProcessorEditor::MgaPopupLaf).
class MgaPopupLaf : public juce::LookAndFeel_V4
{
public:
    MgaPopupLaf();
    ~MgaPopupLaf() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MgaPopupLaf)
};
