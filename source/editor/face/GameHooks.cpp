#include "editor/PluginEditor.h"

// Where the hidden game meets the window: the UI loop asks whether it runs and ticks it, the
// mouse handlers hand it their events while it runs, and paintOverChildren draws it last.

bool FerrovaneAudioProcessorEditor::isGameModeActive() const
{
    return game.isRunning();
}

void FerrovaneAudioProcessorEditor::runGameTick()
{
    game.tick();
}

void FerrovaneAudioProcessorEditor::endGameBecausePowerIsOn()
{
    game.powerTurnedOn();
}

void FerrovaneAudioProcessorEditor::paintGameLayer (juce::Graphics& g)
{
    gamePainter.paintOver (g, game.state(), *this, uiScale, gameEnvironment.millisecondCounter(),
                           gameEnvironment.highResolutionMs());
}

void FerrovaneAudioProcessorEditor::gameMouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (juce::MouseCursor());
    game.mouseMove (e.getPosition());
}

void FerrovaneAudioProcessorEditor::gameMouseUp (const juce::MouseEvent& e)
{
    game.mouseUp (e.getPosition());
}
