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

    TimeModeSwitch& timeModes() { return editor.timeModes; }
    // The mode the window shows, which a test may set without the parameter.
    std::atomic<int>& shownTimeMode() { return editor.timeModes.shownMode; }

    TapTempo& tapTempo() { return editor.tapTempo; }
    double& lastTapMs() { return editor.tapTempo.lastTapMs; } // below 0: no sequence open
    juce::Array<double>& tapIntervals() { return editor.tapTempo.intervals; }

    // The hpf/lpf pair a link drag parked for the UI loop, and the HPF knob's drag flag.
    bool& linkPairWaiting() { return editor.filterLink.pending.waiting; }
    double& linkPendingHpf() { return editor.filterLink.pending.hpf; }
    double& linkPendingLpf() { return editor.filterLink.pending.lpf; }
    bool hpfKnobHeld() const { return editor.filterLink.hpfHeld; }

    // The output layout last applied, the MONO WARNING flag and an X-Wide click's request.
    bool lastMonoOut() const { return editor.stereoControls.lastMonoOut; }
    bool monoWarningShown() const { return editor.stereoControls.monoWarningShown; }
    std::atomic<bool>& stereoSyncRequested() { return editor.stereoControls.syncRequested; }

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

    //==============================================================================
    // The window's own members: its controls and looks, pictures, the face's transform,
    // the open overlays, the update check and the clock.

    auto& timeKnob() { return editor.timeKnob; }
    auto& feedbackKnob() { return editor.feedbackKnob; }
    auto& mixKnob() { return editor.mixKnob; }
    auto& stereoKnob() { return editor.stereoKnob; }
    auto& lpfKnob() { return editor.lpfKnob; }
    auto& hpfKnob() { return editor.hpfKnob; }
    auto& lofiAmtKnob() { return editor.lofiAmtKnob; }
    auto& lrOffsetKnob() { return editor.lrOffsetKnob; }
    auto& outGainKnob() { return editor.outGainKnob; }
    auto& filterLinkKnob() { return editor.filterLinkKnob; }
    auto& pingPongButton() { return editor.pingPongButton; }
    auto& lofiButton() { return editor.lofiButton; }
    auto& lofiPlusButton() { return editor.lofiPlusButton; }
    auto& xWideButton() { return editor.xWideButton; }
    auto& duckButton() { return editor.duckButton; }
    auto& hostModeButton() { return editor.hostModeButton; }
    auto& msModeButton() { return editor.msModeButton; }
    auto& tapButton() { return editor.tapButton; }
    auto& powerButton() { return editor.powerButton; }
    auto& inputMeter() { return editor.inputMeter; }
    auto& outputMeter() { return editor.outputMeter; }
    auto& overloadRingsLayer() { return editor.overloadRingsLayer; }
    auto& knobBubbleLayer() { return editor.knobBubbleLayer; }

    auto& bigKnobLook() { return editor.bigKnobLook; }
    auto& bigKnobLookDim() { return editor.bigKnobLookDim; }
    auto& smallKnobLook() { return editor.smallKnobLook; }
    auto& lofiAmtKnobLook() { return editor.lofiAmtKnobLook; }
    auto& lrOffsetKnobLook() { return editor.lrOffsetKnobLook; }
    auto& valueEntryLaf() { return editor.valueEntryLaf; }

    auto& sharedImages() { return editor.sharedImages; }
    auto& backgroundImage() { return editor.backgroundImage; }
    auto& displayFrameImage() { return editor.displayFrameImage; }
    auto& lofiPlusOffImage() { return editor.lofiPlusOffImage; }
    auto& lofiPlusOnImage() { return editor.lofiPlusOnImage; }

    auto& designWidth() { return editor.designWidth; }
    auto& designHeight() { return editor.designHeight; }
    auto& uiScale() { return editor.uiScale; }
    auto& uiOffsetX() { return editor.uiOffsetX; }
    auto& uiOffsetY() { return editor.uiOffsetY; }
    // A design rectangle (background-picture pixels) in window pixels.
    juce::Rectangle<int> mapDesignRect (juce::Rectangle<float> designRect) const { return editor.mapDesignRect (designRect); }

    auto& presetBrowser() { return editor.presetBrowser; }
    // Opens the preset browser, as a click on the preset name does.
    void openPresetBrowser() { editor.showPresetNameMenu(); }
    auto& aboutWindow() { return editor.aboutWindow; }
    auto& updateCheck() { return editor.updateCheck; }
    // Carries out a command id of the preset browser or the gear menu, as a pick does.
    void handlePresetBarMenuResult (int id) { editor.handlePresetBarMenuResult (id); }
    // The window's clock (tap tempo, the loop, the pictures, the game and the face's
    // warnings read it): a test may supply its own, in high-resolution milliseconds.
    auto& highResolutionMsClock() { return editor.clock.replacement; }
};

inline EditorTestAccess inside (FerrovaneAudioProcessorEditor& editor)
{
    return EditorTestAccess { editor };
}
