#include "editor/PluginEditor.h"

// Where the hidden game meets the window: the UI loop asks whether it runs and ticks it, the
// mouse handlers hand it their events while it runs, and paintOverChildren draws it last.

bool FerrovaneAudioProcessorEditor::isGameModeActive() const
{
    return game.isRunning();
}

// Each tick also repaints the face's warnings that move with time, the overload rings and the
// MONO WARNING badge, so that they go on moving under the game as they do on the face
// (whether or not the game has anything new to show), unless the game's ending covers them.
void FerrovaneAudioProcessorEditor::runGameTick()
{
    game.tick();
    if (GamePainter::coversWindow (game.state()))
        return; // the ending hides the face

    if (FaceWarnings::overloadRingsShown (feedbackRawValue()))
        loopRepaint (overloadRingsLayer.getBounds());
    if (stereoControls.isMonoWarningShown())
        loopRepaint (FaceWarnings::monoWarningArea (layoutTransform(), warningFont(), getLocalBounds()));
}

void FerrovaneAudioProcessorEditor::endGameBecausePowerIsOn()
{
    game.powerTurnedOn();
}

// The frame planned last, at the clocks it was planned at, so that what is painted is what
// was planned. A frame not planned (the window's size changed since) is painted at the
// clocks as they are, and the next frame repaints the whole window.
void FerrovaneAudioProcessorEditor::paintGameLayer (juce::Graphics& g)
{
    if (const auto frame = gameFrames.planned (getWidth(), getHeight()))
    {
        gamePainter.paintOver (g, game.state(), *this, *frame);
        return;
    }

    gameFrames.forget();
    gamePainter.paintOver (g, game.state(), *this, uiScale, gameEnvironment.millisecondCounter(),
                           gameEnvironment.highResolutionMs());
}

// The game asks for this after every change it makes. Only the parts of the window that the
// last frame and this one draw are repainted, unless the face under the game is to be painted
// afresh (the game has only begun, or the face shows something new).
void FerrovaneAudioProcessorEditor::repaintGameFrame()
{
    if (! gameBackdrop.isActive()
        || ! gameBackdrop.isCurrent (*this, faceArea(), [this] (GameBackdrop::Inputs& inputs) { readBackdropInputs (inputs); }))
        gameFrames.forget();

    const auto frame = GamePainter::frameOver (*this, uiScale, gameEnvironment.millisecondCounter(),
                                               gameEnvironment.highResolutionMs());
    for (const auto& area : gameFrames.plan (gamePainter, game.state(), frame))
        loopRepaint (area);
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
