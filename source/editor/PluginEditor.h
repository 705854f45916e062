#pragma once

#include "editor/EditorGeometry.h"
#include "editor/FaceAspectConstrainer.h"
#include "editor/FaceCornerResizerLook.h"
#include "editor/GameSeat.h"
#include "editor/ImageKnobLookAndFeel.h"
#include "editor/ImageToggleButton.h"
#include "editor/MgaPopupLaf.h"
#include "editor/MgaValueEntryLaf.h"
#include "editor/MiniLedMeter.h"
#include "editor/PicturesBySize.h"
#include "editor/ScaledPictureCache.h"
#include "editor/SharedEditorImages.h"
#include "editor/SmartKnob.h"
#include "editor/LoopRepaints.h"
#include "editor/UiLoop.h"
#include "editor/UndoableAttachments.h"
#include "editor/WindowCommands.h"
#include "editor/WindowLayout.h"
#include "editor/WindowSizeSettings.h"
#include "editor/browser/PresetBarCommands.h"
#include "editor/browser/UpdateCheck.h"
#include "editor/face/FaceLayers.h"
#include "editor/face/FaceView.h"
#include "editor/face/FaceWarnings.h"
#include "editor/face/GameBackdrop.h"
#include "editor/face/OverloadRingsLayer.h"
#include "processor/PluginProcessor.h"

#include <array>
#include <atomic>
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
// Where the code lives:
//   editor/PluginEditor.cpp          construction, controls, attachments, layout, teardown
//   editor/UndoableAttachments.*     knob and switch attachments that open undo steps through the processor
//   editor/WindowLayout.*            where the controls sit in the window
//   editor/WindowSizeSettings.*      the settings file and the window size kept in it
//   editor/PicturesBySize.*          pictures kept per window size, let go when no longer shown
//   editor/ControlStateSync.cpp      enable and dim rule, inline editors, mono/stereo sync
//   editor/TimeModeButtons.cpp       HOST and ms modes, the time knob's mode settings
//   editor/TapTempo.cpp              TAP tap tempo
//   editor/FilterLinkKnob.cpp        the endless HPF/LPF link knob
//   editor/EditorPropertyKeys.h      keys of the state kept in component properties
//   editor/face/PresetBar.*          the preset bar: its paint, seven hit rectangles, clicks and cursor
//   editor/face/PresetBarLayout.*    the preset bar's geometry, without drawing
//   editor/face/TimeDisplay.*        the display: its text, paint and millisecond field (MsInlineEditor.h)
//   editor/face/DisplayText.*        the display's texts
//   editor/face/FaceLayers.*         paint order, background, LoFi+ indicator, warnings, veil
//   editor/face/FaceWarnings.*       DANGER, MONO WARNING, unlock cue and overload rings
//   editor/face/FaceFont.*           the face's typeface
//   editor/face/FaceView.h           what the face's objects read from the window
//   editor/face/TextMeasure.*        text widths shared with the preset browser
//   editor/face/FacePaintCache.h     scaled pictures and layers kept between paints
//   editor/face/GameBackdrop.*       the face under the running game, painted once
//   editor/WindowCommands.cpp        About, web pages, update check and size reset for the menus
//   editor/face/OverloadRingsLayer.* the rings' child layer, above the controls, below overlays
//   editor/GameSeat.*                the hidden game's seat in the window: loop, mouse, paint, unlock input
//   editor/game/                     the hidden game: state, rules (GameModel), drawing (GamePainter)
//   editor/UiLoop.*                  the timer: the UI's main loop, its dividers and what it last saw
//   editor/LoopRepaints.*            the loop's and the game's repaints, told to tests
class FerrovaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      private juce::Timer,
                                      private UiLoop::Window,
                                      private GameSeat::Face,
                                      private FaceView
{
public:
    using MgaPopupLaf = ::MgaPopupLaf;
    using MgaValueEntryLaf = ::MgaValueEntryLaf;

    explicit FerrovaneAudioProcessorEditor (FerrovaneAudioProcessor&);
    ~FerrovaneAudioProcessorEditor() override;

    //==============================================================================
    // Component overrides
    void paint (juce::Graphics&) override;               // the face's layers (face/FaceLayers.h)
    void paintOverChildren (juce::Graphics&) override;   // the running game
    void resized() override;                             // where the controls sit (WindowLayout.h)
    void mouseMove (const juce::MouseEvent&) override;   // the preset bar's cursor, or the game
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;     // the preset bar's clicks, or the game
    void mouseDoubleClick (const juce::MouseEvent&) override; // the display's millisecond field

    //==============================================================================
    // Layout transform (PluginEditor.cpp)

    // Scale and centring offset that fit the design canvas into the current window size.
    void updateLayoutTransform();
    // A design rectangle (background-picture pixels) in window pixels.
    juce::Rectangle<int> mapDesignRect (juce::Rectangle<float> designRect) const;
    // A design area mapped, grown by the given margins and limited to the window.
    juce::Rectangle<int> designAreaInWindow (juce::Rectangle<float> designRect,
                                             int left, int top, int right, int bottom) const;

    //==============================================================================
    // Time modes (TimeModeButtons.cpp) and tap tempo (TapTempo.cpp)

    // Switches the time mode from the window (HOST and ms buttons, TAP); 0 HOST, 1 ms.
    void setTimeModeFromUI (int mode);
    // Brings the two mode buttons and the time knob in line with uiTimeMode.
    void syncTimeModeButtonsFromParam();
    // One press of TAP.
    void handleTapButtonClick();
    // Ends an open tap sequence once 2100 ms have passed since the last tap or the power is
    // off (the UI loop calls it on every tick).
    void endTapSequenceIfDue (double now, bool powerOff);

    // Milliseconds of the high-resolution counter; tap tempo and the UI loop read the time
    // through this so that a test can supply its own clock.
    std::function<double()> highResolutionMsClock;
    double nowMs() const;

    //==============================================================================
    // Control state sync (ControlStateSync.cpp)

    enum class EnablePass
    {
        constructor, // leaves the meters and the stereo knob's look alone
        full
    };

    // Which controls are usable and how strongly they are faded for the power state.
    void applyEnableAndDimRule (bool powerOn, EnablePass pass);
    // Closes the display's millisecond field and every knob's typed entry.
    void closeAllInlineEditors();
    // Applies the output layout (mono or stereo) to the stereo controls.
    void syncMonoOutUiState (bool force);
    // Stereo knob range, the 150 % cap without X-Wide, and the MONO WARNING flag.
    void syncStereoUiFromParams (bool force);

    //==============================================================================
    // Filter link knob (FilterLinkKnob.cpp)

    // Sends the filter pair that a link drag parked to "hpf" and "lpf" (the UI loop calls it
    // on every tick).
    void sendPendingFilterLinkPair();
    static juce::String formatLinkPercent (double value);
    static double parseLinkPercent (const juce::String& text);

    //==============================================================================

    //==============================================================================
    // Face: hooks for the parts that plug into the face. Each is one line in its own file.

    // Carries out a command id picked in the preset browser or the gear menu (0 does nothing).
    void handlePresetBarMenuResult (int id) { presetBarCommands.handlePresetBarMenuResult (id); }

    // The hidden game as the mouse, paint and the HOST and ms buttons meet it (GameSeat.h).
    bool isGameModeActive() const { return gameSeat.isRunning(); }
    void paintGameLayer (juce::Graphics& g) { gameSeat.paint (g); }
    void gameMouseMove (const juce::MouseEvent& e) { gameSeat.mouseMove (e); }
    void gameMouseUp (const juce::MouseEvent& e) { gameSeat.mouseUp (e); }
    void pushSecretInputStep (int step) { gameSeat.pushSecretInputStep (step); }

    //==============================================================================
    // Condition tests on the processor, read when needed.

    // Parameter test: the tree's raw value is above 0.5.
    bool isParameterOn (const char* parameterId, bool whenMissing) const;
    float getRawValue (const char* parameterId, float whenMissing) const;
    bool hasParameter (const char* parameterId) const;
    // The processor has a main output bus with more than one channel.
    bool isStereoOutput() const;

    //==============================================================================
    // Members, in an order that fixes the order of destruction (last declared goes first).

    // Owned objects of the face: the preset browser, the About window.
    std::unique_ptr<juce::Component> presetBrowser;
    std::unique_ptr<juce::DialogWindow> aboutWindow;

    // Update check: its state and the result the gear menu and the update dot show.
    UpdateCheck updateCheck;

    FerrovaneAudioProcessor& audioProcessor;

    // Preset browser, preset flows and the menus' commands.
    PresetBarCommands presetBarCommands { audioProcessor, *this, windowCommands };

    // Pictures and the layout transform.
    std::shared_ptr<SharedEditorImages> sharedImages;
    juce::Image backgroundImage;
    juce::Image displayFrameImage;
    juce::Image lofiPlusOffImage, lofiPlusOnImage;
    juce::Image smallKnobFilmstrip, smallKnobLightImage, smallKnobImage;

    FaceAspectConstrainer windowConstrainer;
    int designWidth = 0, designHeight = 0;
    float uiScale = 1.0f;
    int uiOffsetX = 0, uiOffsetY = 0;

    // Looks.
    ImageKnobLookAndFeel bigKnobLook, smallKnobLook, linkKnobLook, lofiAmtKnobLook, lrOffsetKnobLook;
    MgaPopupLaf popupLaf;
    MgaValueEntryLaf valueEntryLaf;
    ImageKnobLookAndFeel bigKnobLookDim;

    bool lastMonoOut = false;

    // Controls and their attachments.
    SmartKnob timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, lofiAmtKnob, lrOffsetKnob,
        outGainKnob, filterLinkKnob;
    ImageToggleButton pingPongButton, lofiButton, lofiPlusButton, xWideButton, duckButton, hostModeButton,
        msModeButton, tapButton, powerButton;
    MiniLedMeter inputMeter { "IN" }, outputMeter { "OUT" };
    // The overload rings, over every control and under every overlay (face/OverloadRingsLayer.h).
    OverloadRingsLayer overloadRingsLayer { [this] (juce::Graphics& g) { paintOverloadRings (g); } };

    using SliderAttachment = UndoableSliderAttachment;
    using ButtonAttachment = UndoableButtonAttachment;

    std::unique_ptr<SliderAttachment> timeAttachment, feedbackAttachment, mixAttachment, stereoAttachment,
        lpfAttachment, hpfAttachment, lofiAmtAttachment, lrOffsetAttachment;
    std::unique_ptr<ButtonAttachment> pingPongAttachment, lofiOnAttachment, lofiPlusAttachment, xWideAttachment,
        duckAttachment, powerAttachment;
    std::unique_ptr<SliderAttachment> outGainAttachment;

    // Time mode and tap tempo.
    juce::AudioParameterChoice* timeModeParam = nullptr;
    std::unique_ptr<juce::ParameterAttachment> timeModeAttachment;
    std::atomic<int> uiTimeMode { 0 };
    bool updatingTimeModeButtons = false;

    double lastTapMs = -1.0;
    juce::Array<double> tapIntervals;
    // The undo step of the present tap sequence: openUndoStep's count just after it opened
    // (none while 0). Later taps add to it while no other step has opened.
    juce::uint64 tapUndoStep = 0;

    // Switch and warning states last seen by the UI loop.
    bool lastLofiOn = false, lastPingPong = false;
    bool lastXWide = false, monoWarningShown = false;
    std::atomic<bool> stereoSyncPending { false };

    GameBackdrop gameBackdrop; // the face under the running game, painted once
    FaceCornerResizerLook cornerResizerLook; // the resize corner, cut into the face

private:
    friend struct EditorTestAccess; // tests and benchmarks look inside through it

    // The face (face/): the preset bar, the display and its millisecond field, and the order
    // in which the face's layers are painted.
    PresetBar presetBar { audioProcessor };
    TimeDisplay timeDisplay { audioProcessor, *this, *this, timeKnob, valueEntryLaf };
    FaceLayers faceLayers { presetBar, timeDisplay };

    // The settings file and the window size kept in it; the loop's and the game's repaints;
    // the hidden game's seat; the pictures kept per window size; where the controls sit; the
    // UI loop; what the menus ask of the window.
    WindowSizeSettings windowSize;
    LoopRepaints loopRepaints { *this };
    GameSeat gameSeat { *this, *this, *this, gameBackdrop, loopRepaints, windowSize, highResolutionMsClock };
    PicturesBySize pictures { *this,
                              { &bigKnobLook, &smallKnobLook, &linkKnobLook, &lofiAmtKnobLook, &lrOffsetKnobLook, &bigKnobLookDim },
                              [this] { return nowMs(); } };
    WindowLayout windowLayout { WindowLayout::Controls {
        timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, outGainKnob, lofiAmtKnob, lrOffsetKnob, filterLinkKnob,
        pingPongButton, lofiButton, lofiPlusButton, xWideButton, duckButton, hostModeButton, msModeButton, tapButton, powerButton,
        inputMeter, outputMeter, overloadRingsLayer } };
    UiLoop uiLoop { *this, *this, *this, audioProcessor,
                    UiLoop::Controls { inputMeter, outputMeter, feedbackKnob, powerButton, overloadRingsLayer },
                    gameSeat, gameBackdrop, loopRepaints, [this] { return nowMs(); } };
    WindowCommands windowCommands {
        WindowCommands::Parts { *this, updateCheck, aboutWindow, presetBrowser, windowSize },
        [this] { return presetBar.areas().name; },
        [this] { return ferrovane::design::WindowSizeRules::forDesign (designWidth, designHeight); }
    };

    void timerCallback() override { uiLoop.tick(); }

    void settlePicturesIfDue (double now) override { pictures.settleIfDue (now); }

    // Construction steps (PluginEditor.cpp)
    void loadSharedPictures();
    void fillKnobLooks (bool lofiOn, bool pingpongOn);
    void applySmallKnobImages (ImageKnobLookAndFeel& look, bool enabled);
    void configureKnobs();
    void installKnobCallbacks();
    void configureSwitches (bool lofiOn);
    void createAttachments();
    void createTimeModeAttachment();
    void installClickHandlers();
    void applyInitialPowerState();
    void applyInitialWindowSize();

    // Time modes (TimeModeButtons.cpp)
    void switchTimeMode (int mode);
    void setTimeModeButtonStates (int mode);
    void applyTimeKnobModeRange (int mode);
    void applyTimeKnobModeSettings (int mode);
    void handleTimeModeButtonClick (int step, int mode);
    void timeModeParameterChanged (float newValue);

    // Stereo controls (ControlStateSync.cpp)
    void capStereoKnobWhileDragging();
    void handleXWideClick();
    void repaintMonoWarningBadge();

    // Filter link knob (FilterLinkKnob.cpp)
    void configureFilterLinkKnob();
    void installFilterKnobDragFlags();
    void linkDragStarted();
    void linkValueChanged();
    void linkDragEnded();

    // The face (PluginEditor.cpp): what one paint draws from, the time mode the display
    // shows, the LoFi+ indicator's opacity, the rings' layer, and the menus the bar opens.
    // The warnings are drawn with the face's transform and font, from the feedback's raw value
    // (none without the parameter) and the unlock cue's end (millisecond counter).
    FaceLayers::Inputs faceInputs() const;
    ferrovane::design::LayoutTransform layoutTransform() const override;
    int displayTimeMode() const override;
    FaceWarnings::FontSource warningFont() const;
    std::optional<float> feedbackRawValue() const;
    juce::uint32 unlockCueEndMs() const;
    float lofiIndicatorOpacity() const;
    void paintOverloadRings (juce::Graphics&);
    void showPresetNameMenu();
    void showGearMenu();

    // What the game's seat reads of the face (PluginEditor.cpp)
    void readBackdropInputs (GameBackdrop::Inputs&) const override;
    juce::Rectangle<int> faceArea() const override; // the face's area in the window

    // What the UI loop asks of the face and the controls (PluginEditor.cpp); the loop also
    // calls endTapSequenceIfDue, sendPendingFilterLinkPair, layoutTransform, warningFont,
    // feedbackRawValue and designAreaInWindow.
    void applyFullEnableAndDimRule (bool powerOn) override;
    void followPresetBarState() override;
    void followLofiIndicator() override;
    bool refreshDisplayText() override;
    void syncSwitches (bool powerOn) override;
    bool takeStereoSyncRequest() override;
    void syncStereoControls (bool force) override;
    bool isMonoWarningShown() const override { return monoWarningShown; }
    void repaintDisplayArea();
    void repaintPresetBarArea();
    juce::Rectangle<int> presetBarRepaintArea() const; // the bar and its glow, window pixels
    void repaintLofiIndicatorArea();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerrovaneAudioProcessorEditor)
};
