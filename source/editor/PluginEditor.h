#pragma once

#include "editor/browser/PresetBarCommands.h"
#include "editor/browser/UpdateCheck.h"
#include "editor/controls/ControlAttachments.h"
#include "editor/controls/ControlEnableRule.h"
#include "editor/controls/FilterLink.h"
#include "editor/controls/KnobPictures.h"
#include "editor/controls/StereoControls.h"
#include "editor/controls/SwitchFollow.h"
#include "editor/controls/TapTempo.h"
#include "editor/controls/TimeModeSwitch.h"
#include "editor/controls/WindowControls.h"
#include "editor/face/EditorGeometry.h"
#include "editor/face/FaceLayers.h"
#include "editor/face/FaceView.h"
#include "editor/face/FaceWarnings.h"
#include "editor/face/GameBackdrop.h"
#include "editor/face/OverloadRingsLayer.h"
#include "editor/face/KnobBubbleLayer.h"
#include "editor/pictures/SharedEditorImages.h"
#include "editor/widgets/FaceCornerResizerLook.h"
#include "editor/widgets/ImageKnobLookAndFeel.h"
#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/MgaPopupLaf.h"
#include "editor/widgets/MgaValueEntryLaf.h"
#include "editor/widgets/MiniLedMeter.h"
#include "editor/widgets/SmartKnob.h"
#include "editor/window/FaceAspectConstrainer.h"
#include "editor/window/GameSeat.h"
#include "editor/window/LoopRepaints.h"
#include "editor/window/PicturesBySize.h"
#include "editor/window/UiLoop.h"
#include "editor/window/WindowClock.h"
#include "editor/window/WindowCommands.h"
#include "editor/window/WindowLayout.h"
#include "editor/window/WindowSizeSettings.h"
#include "processor/PluginProcessor.h"

#include <functional>
#include <memory>
#include <optional>

// The plug-in's window: an image-drawn face with ten knobs, nine switches and two LED
// meters on a background picture that scales with the window at a fixed aspect ratio, a
// painted preset bar and a central display. The host creates it through the processor's
// createEditor() each time it shows the window and deletes it when the window closes; the
// processor outlives it.
//
// The editor never listens to the processor. Parameters reach the controls through the
// attachments; everything else (meters, display text, preset bar, enable states, the filter
// pair of the link knob) is polled by the window's timer, the UI loop.
//
// The window is a composition of the parts below; this class builds them, hands them to each
// other and to JUCE, and owns them in an order that lets each go before what it refers to.
//
// Paths below are under source/editor/, whose folders go by role: widgets/ (knob, switch,
// meter, looks), controls/ (the controls' objects and attachments), face/ (the painted face
// and its geometry), window/ (UI loop, layout, size, commands, the game's seat), pictures/
// (embedded and scaled pictures, fonts), browser/ (preset browser, dialogs, update check)
// and game/ (the hidden game).
//
//   the controls          controls/ControlSetup.*, controls/WindowControls.h, controls/KnobPictures.*,
//                         controls/ControlAttachments.* (bound to their parameters),
//                         window/WindowLayout.* (placed)
//   what they do          controls/TimeModeSwitch.* (HOST and ms), controls/TapTempo.*,
//                         controls/FilterLink.* (the endless HPF/LPF knob), controls/StereoControls.*,
//                         controls/SwitchFollow.* (LoFi amount, LoFi+, offset),
//                         controls/ControlEnableRule.* (usable and faded for the power state)
//   the face              face/FaceLayers.* (paint order), face/PresetBar.*, face/TimeDisplay.*,
//                         face/FaceWarnings.*, face/OverloadRingsLayer.*, face/GameBackdrop.*;
//                         they read the window through face/FaceView.h
//   the menus             browser/PresetBarCommands.* (preset browser, flows, gear menu) and
//                         window/WindowCommands.* (About, web pages, update check, size reset)
//   the UI loop           window/UiLoop.* (the timer's work, through UiLoop::Window),
//                         window/LoopRepaints.*
//   the hidden game       window/GameSeat.* (through GameSeat::Face) and game/
//   the window's size     window/WindowSizeSettings.* (the settings file), window/PicturesBySize.*
//   the window's clock    window/WindowClock.* (what tap tempo, the loop, the pictures, the game and
//                         the face's warnings read as the time; a test may set its own)
class FerrovaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      private juce::Timer,
                                      private UiLoop::Window,
                                      private GameSeat::Face,
                                      private FaceView
{
public:
    explicit FerrovaneAudioProcessorEditor (FerrovaneAudioProcessor&);
    ~FerrovaneAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;                    // the face's layers
    void paintOverChildren (juce::Graphics&) override;        // the running game
    void resized() override;                                  // the face's transform, the controls placed
    void mouseMove (const juce::MouseEvent&) override;        // the preset bar's cursor, or the game
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;          // the preset bar's clicks, or the game
    void mouseDoubleClick (const juce::MouseEvent&) override; // the display's millisecond field

private:
    friend struct EditorTestAccess; // tests and benchmarks look inside through it

    //==============================================================================
    // Members, in an order that fixes the order of destruction (last declared goes first).

    // The preset browser and the About window, while open.
    std::unique_ptr<juce::Component> presetBrowser;
    std::unique_ptr<juce::DialogWindow> aboutWindow;
    // The update check: its state and the result the gear menu and the update dot show.
    UpdateCheck updateCheck;

    FerrovaneAudioProcessor& audioProcessor;
    PresetBarCommands presetBarCommands { audioProcessor, *this, windowCommands };

    // Pictures, and the face's transform in the window.
    std::shared_ptr<SharedEditorImages> sharedImages;
    juce::Image backgroundImage, displayFrameImage, lofiPlusOffImage, lofiPlusOnImage;
    FaceAspectConstrainer windowConstrainer;
    int designWidth = 0, designHeight = 0;
    float uiScale = 1.0f;
    int uiOffsetX = 0, uiOffsetY = 0;

    // Looks and controls.
    ImageKnobLookAndFeel bigKnobLook, smallKnobLook, linkKnobLook, lofiAmtKnobLook, lrOffsetKnobLook;
    MgaPopupLaf popupLaf;
    MgaValueEntryLaf valueEntryLaf;
    ImageKnobLookAndFeel bigKnobLookDim;
    SmartKnob timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, lofiAmtKnob, lrOffsetKnob,
        outGainKnob, filterLinkKnob;
    ImageToggleButton pingPongButton, lofiButton, lofiPlusButton, xWideButton, duckButton, hostModeButton,
        msModeButton, tapButton, powerButton;
    MiniLedMeter inputMeter { "IN" }, outputMeter { "OUT" };
    OverloadRingsLayer overloadRingsLayer { [this] (juce::Graphics& g) { paintOverloadRings (g); } };
    KnobBubbleLayer knobBubbleLayer;
    GameBackdrop gameBackdrop;
    FaceCornerResizerLook cornerResizerLook;

    // The window's clock: tap tempo, the loop, the pictures, the game and the face's warnings
    // read the time through it, so that a test can supply its own.
    WindowClock clock;

    // The face.
    PresetBar presetBar { audioProcessor };
    TimeDisplay timeDisplay { audioProcessor, *this, *this, timeKnob, valueEntryLaf };
    FaceLayers faceLayers { presetBar, timeDisplay };

    // What the controls do; each holds references to the controls above.
    SmallKnobPictures smallKnobPictures;
    const WindowControls windowControls;
    ControlAttachments attachments;
    TimeModeSwitch timeModes;
    TapTempo tapTempo;
    FilterLink filterLink;
    StereoControls stereoControls;
    SwitchFollow switchFollow;
    ControlEnableRule enableRule;

    // The window's size, the loop, the game and the menus' window commands.
    WindowSizeSettings windowSize;
    LoopRepaints loopRepaints { *this };
    GameSeat gameSeat { *this, *this, *this, gameBackdrop, loopRepaints, windowSize, clock };
    PicturesBySize pictures { *this,
                              { &bigKnobLook, &smallKnobLook, &linkKnobLook, &lofiAmtKnobLook, &lrOffsetKnobLook, &bigKnobLookDim },
                              [this] { return clock.nowMs(); } };
    WindowLayout windowLayout { WindowLayout::Controls {
        timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, outGainKnob, lofiAmtKnob, lrOffsetKnob, filterLinkKnob,
        pingPongButton, lofiButton, lofiPlusButton, xWideButton, duckButton, hostModeButton, msModeButton, tapButton, powerButton,
        inputMeter, outputMeter, overloadRingsLayer, knobBubbleLayer } };
    UiLoop uiLoop { *this, *this, *this, audioProcessor,
                    UiLoop::Controls { inputMeter, outputMeter, feedbackKnob, powerButton, overloadRingsLayer },
                    gameSeat, gameBackdrop, loopRepaints, clock };
    WindowCommands windowCommands {
        WindowCommands::Parts { *this, updateCheck, aboutWindow, presetBrowser, windowSize },
        [this] { return presetBar.areas().name; },
        [this] { return ferrovane::design::WindowSizeRules::forDesign (designWidth, designHeight); }
    };

    //==============================================================================
    // Construction
    void loadSharedPictures();
    void installKnobCallbacks();
    void applyInitialPowerState();
    void applyInitialWindowSize();

    // The face's transform, and design rectangles (background-picture pixels) in the window.
    void updateLayoutTransform();
    ferrovane::design::LayoutTransform layoutTransform() const override;
    juce::Rectangle<int> mapDesignRect (juce::Rectangle<float> designRect) const;
    juce::Rectangle<int> designAreaInWindow (juce::Rectangle<float> designRect, int left, int top, int right,
                                             int bottom) const override;
    juce::Rectangle<int> faceArea() const override;

    // Reads of the processor: a parameter's raw value (on: above 0.5), and the output layout.
    bool isParameterOn (const char* parameterId, bool whenMissing) const;
    float getRawValue (const char* parameterId, float whenMissing) const;
    bool hasParameter (const char* parameterId) const;
    bool isStereoOutput() const;

    // The face: what one paint draws from, the time mode the display shows, the LoFi+
    // indicator's opacity, the warnings' font, the feedback's raw value (none without the
    // parameter) and the unlock cue's end (millisecond counter), the rings' layer, and the
    // menus the bar opens.
    FaceLayers::Inputs faceInputs() const;
    int displayTimeMode() const override;
    float lofiIndicatorOpacity() const;
    FaceWarnings::FontSource warningFont() const override;
    std::optional<float> feedbackRawValue() const override;
    juce::uint32 unlockCueEndMs() const;
    void paintOverloadRings (juce::Graphics&);
    void showPresetNameMenu();
    void showGearMenu();
    void handlePresetBarMenuResult (int id) { presetBarCommands.handlePresetBarMenuResult (id); }
    // Closes the display's millisecond field and every knob's typed entry.
    void closeAllInlineEditors();
    void repaintDisplayArea();
    void repaintPresetBarArea();
    juce::Rectangle<int> presetBarRepaintArea() const; // the bar and its glow, window pixels
    void repaintLofiIndicatorArea();

    // The hidden game as the mouse, paint and the HOST and ms buttons meet it.
    bool isGameModeActive() const { return gameSeat.isRunning(); }
    void pushSecretInputStep (int step) { gameSeat.pushSecretInputStep (step); }
    void readBackdropInputs (GameBackdrop::Inputs&) const override;

    // What the UI loop asks of the window's parts.
    void timerCallback() override { uiLoop.tick(); }
    void endTapSequenceIfDue (double now, bool powerOff) override;
    void settlePicturesIfDue (double now) override { pictures.settleIfDue (now); }
    void applyFullEnableAndDimRule (bool powerOn) override;
    void followPresetBarState() override;
    bool refreshDisplayText() override;
    void syncSwitches (bool powerOn) override;
    bool takeStereoSyncRequest() override;
    void syncStereoControls (bool force) override;
    void sendPendingFilterLinkPair() override;
    void followLofiIndicator() override;
    bool isMonoWarningShown() const override { return stereoControls.isMonoWarningShown(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerrovaneAudioProcessorEditor)
};
