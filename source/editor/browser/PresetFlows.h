#pragma once

#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset commands that need a dialogue before they touch the preset folder: Save As and
// Rename ask for a name, Delete asks for confirmation. Each opens its overlay on the window
// and finishes in the overlay's callback; failures show a "Preset" card with the library's
// message. A callback that finds the window (or these flows) gone does nothing at all.
class PresetFlows
{
public:
    PresetFlows (FerrovaneAudioProcessor& processor, juce::Component& window, std::function<void()> repaintWindow);
    ~PresetFlows();

    void startSaveAs();
    void startRename();
    void startDelete();

    // The name Save As offers: the current name up to any "*", " Copy" after a factory
    // preset's name, and " 2", " 3", ... while a user preset of that file name exists.
    juce::String proposeSaveAsName() const;

    // The error card of the flows: the library's last message, else the fallback.
    void showPresetError (const juce::String& fallback);

    // The outcomes of the two name dialogues, run once the user has given a name.
    bool saveAs (const juce::String& name);
    bool rename (const juce::String& newName);

private:
    bool isWindowShowing() const;
    // Runs a dialogue's continuation only while the window and these flows still exist.
    std::function<void (bool, juce::String)> guarded (std::function<void (PresetFlows&, bool, juce::String)> action);

    FerrovaneAudioProcessor& processor;
    juce::Component::SafePointer<juce::Component> window;
    std::function<void()> repaint;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetFlows)
    JUCE_DECLARE_NON_COPYABLE (PresetFlows)
};
