#include "editor/PluginEditor.h"

#include "editor/EditorPropertyKeys.h"

// Where the hidden game meets the window: the UI loop asks whether it runs and ticks it, the
// mouse handlers hand it their events while it runs, and paintOverChildren draws it last.
// Until the game has its own object these only keep the face consistent: a game that
// cannot be played is ended as soon as the power is on.

bool FerrovaneAudioProcessorEditor::isGameModeActive() const
{
    return secretModeActive;
}

void FerrovaneAudioProcessorEditor::runGameTick()
{
}

void FerrovaneAudioProcessorEditor::endGameBecausePowerIsOn()
{
    secretInputSteps.clearQuick();
    secretModeActive = false;
    getProperties().set (PropKeys::lastTimerSecretMode, false);
    startTimer (50);
    repaint();
}

void FerrovaneAudioProcessorEditor::paintGameLayer (juce::Graphics&)
{
}

void FerrovaneAudioProcessorEditor::gameMouseMove (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor());
    repaint();
}

void FerrovaneAudioProcessorEditor::gameMouseUp (const juce::MouseEvent&)
{
}
