#pragma once

#include "editor/game/GameEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

class FerrovaneAudioProcessorEditor;

// The hidden game's view of the plug-in window: the system clocks and random generator,
// the editor's size, property set, settings file and timer, and the embedded sprites.
class EditorGameEnvironment final : public GameEnvironment
{
public:
    // The editor's timer is passed apart because the editor inherits it privately.
    EditorGameEnvironment (FerrovaneAudioProcessorEditor& editor, juce::Timer& editorTimer);

    juce::uint32 millisecondCounter() override;
    double highResolutionMs() override;
    float nextRandomFloat() override;
    int nextRandomInt (int maxExclusive) override;
    bool nextRandomBool() override;
    int windowWidth() override;
    int windowHeight() override;
    juce::NamedValueSet& windowProperties() override;
    juce::PropertiesFile* settingsFile() override;
    juce::Image loadSprite (const char* resourceName) override;
    void setFastTimer (bool fast) override;
    void repaintWindow() override;

private:
    FerrovaneAudioProcessorEditor& editor;
    juce::Timer& timer;
};
