#pragma once

#include "editor/PluginEditor.h"
#include "editor/face/FaceFont.h"

// The one way tests and benchmarks look inside the window: the editor befriends this struct,
// and each accessor hands out one of its private parts. Code of the product never uses it.
//
//   inside (editor).presetBarAreas().name
struct EditorTestAccess
{
    FerrovaneAudioProcessorEditor& editor;

    //==============================================================================
    // Face: preset bar, display, paint

    PresetBar& presetBar() { return editor.presetBar; }
    const PresetBar::Areas& presetBarAreas() { return editor.presetBar.areas(); }
    TimeDisplay& display() { return editor.timeDisplay; }
    // The display's text; a test may set a text of its own to paint.
    juce::String& displayText() { return editor.timeDisplay.shownText; }
    // The display's millisecond field, null while closed; a test may plant one.
    std::unique_ptr<MsInlineEditor>& displayField() { return editor.timeDisplay.field; }
    // The face font at a height (the display's, the bar's and the warnings').
    static juce::Font faceFont (float height) { return FaceFont::at (height); }
    // The LoFi+ indicator's on-picture opacity when it was last painted (-1 before).
    float lofiIndicatorShown() const { return editor.faceLayers.lofiIndicatorShown(); }
    // The face's transform in the window and the font its warnings are drawn with.
    ferrovane::design::LayoutTransform layoutTransform() const { return editor.layoutTransform(); }
    FaceWarnings::FontSource warningFont() const { return editor.warningFont(); }
    // The face's layers between the background and the power veil, as paint() draws them.
    void paintFaceLayers (juce::Graphics& g) { editor.faceLayers.paintLayers (g, editor.faceInputs()); }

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
