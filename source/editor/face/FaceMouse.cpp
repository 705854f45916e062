#include "editor/PluginEditor.h"

// The preset bar takes clicks on the areas the last paint stored: a pointing hand over the
// areas that act, and the action when the button is released there (never after a drag).
// Knobs and switches handle their own clicks. While the hidden game runs, moves and
// releases go to the game.

namespace
{
// left <= x < right and top <= y < bottom; an empty rectangle contains nothing.
bool hits (const juce::Rectangle<int>& area, juce::Point<int> p)
{
    return ! area.isEmpty() && area.contains (p);
}
} // namespace

void FerrovaneAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    if (isGameModeActive())
    {
        gameMouseMove (e);
        return;
    }

    const auto p = e.getPosition();
    auto& undo = audioProcessor;
    const bool active = hits (presetPrevArea, p) || hits (presetNextArea, p) || hits (presetNameArea, p)
                        || hits (abCompareArea, p) || hits (gearArea, p)
                        || (hits (undoArea, p) && undo.canUndo()) || (hits (redoArea, p) && undo.canRedo());

    setMouseCursor (active ? juce::MouseCursor (juce::MouseCursor::PointingHandCursor) : juce::MouseCursor());
}

void FerrovaneAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor());
}

void FerrovaneAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    if (isGameModeActive())
    {
        gameMouseUp (e);
        return;
    }

    if (e.mouseWasDraggedSinceMouseDown())
        return;

    const auto p = e.getPosition();
    auto& undo = audioProcessor; // the processor guards its undo history across threads

    // The name and the gear open what they open and repaint nothing here; every other area
    // repaints the whole window after acting, also when undo or redo had nothing to do.
    if (hits (presetPrevArea, p))
        audioProcessor.presetPrev();
    else if (hits (presetNextArea, p))
        audioProcessor.presetNext();
    else if (hits (presetNameArea, p))
    {
        showPresetNameMenu();
        return;
    }
    else if (hits (abCompareArea, p))
        audioProcessor.abToggle();
    else if (hits (undoArea, p))
    {
        takePendingValuesIntoHistory (audioProcessor);
        if (undo.canUndo())
            undo.undo();
    }
    else if (hits (redoArea, p))
    {
        if (undo.canRedo())
            undo.redo();
    }
    else if (hits (gearArea, p))
    {
        showGearMenu();
        return;
    }
    else
    {
        return;
    }

    repaint();
}
