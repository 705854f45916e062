#pragma once

#include "editor/PluginEditor.h"

// The one way tests and benchmarks look inside the window: the editor befriends this struct,
// and each accessor hands out one of its private parts. Code of the product never uses it.
//
//   inside (editor).presetBar().nameArea()
struct EditorTestAccess
{
    FerrovaneAudioProcessorEditor& editor;

    //==============================================================================
    // Face: preset bar, display, paint

    //==============================================================================
    // Controls: time modes, tap tempo, filter link, enable rule

    //==============================================================================
    // Loop, game, window size and pictures

    // One pass of the UI loop, as the timer runs it.
    void tickUiLoop() { editor.uiLoop.tick(); }
    UiLoop& uiLoop() { return editor.uiLoop; }
    // Told of every area the loop and the game repaint (window pixels).
    std::function<void (juce::Rectangle<int>)>& onLoopRepaint() { return editor.loopRepaints.observer; }

    // The hidden game's seat, and the game in it.
    GameSeat& gameSeat() { return editor.gameSeat; }
    GameModel& game() { return editor.gameSeat.model(); }
    bool secretModeActive() { return game().state().secretModeActive; }

    // The window size as the settings file will get it.
    WindowSizeSettings& windowSize() { return editor.windowSize; }
    // The pictures kept per window size.
    PicturesBySize& pictures() { return editor.pictures; }
};

inline EditorTestAccess inside (FerrovaneAudioProcessorEditor& editor)
{
    return EditorTestAccess { editor };
}
