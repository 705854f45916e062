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
#include "editor/face/FaceWarnings.h"
#include "editor/face/GameBackdrop.h"
#include "editor/face/OverloadRingsLayer.h"
#include "processor/PluginProcessor.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct FacePaintCache;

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
//   editor/face/FacePaint.cpp        paint order, background, display, LoFi+ indicator, veil
//   editor/face/PresetBarPaint.cpp   the preset bar and its seven hit rectangles
//   editor/face/PresetBarLayout.*    the preset bar's geometry, without drawing
//   editor/face/TextMeasure.*        text widths shared with the preset browser
//   editor/face/FacePaintCache.h     measurements, scaled pictures and layers kept between paints
//   editor/face/GameBackdrop.*       the face under the running game, painted once
//   editor/face/DisplayText.*        the display's text
//   editor/face/DisplayInlineEdit.cpp and MsInlineEditor.h   the display's millisecond field
//   editor/face/FaceMouse.cpp        clicks and cursor on the preset bar
//   editor/face/PresetBarMenus.cpp   the preset name's browser and the gear menu
//   editor/WindowCommands.*          About, web pages, update check and size reset for the menus
//   editor/face/WarningLayers.cpp    DANGER, MONO WARNING, unlock cue and overload rings
//   editor/face/OverloadRingsLayer.* the rings' child layer, above the controls, below overlays
//   editor/GameSeat.*                the hidden game's seat in the window: loop, mouse, paint, unlock input
//   editor/game/                     the hidden game: state, rules (GameModel), drawing (GamePainter)
//   editor/UiLoop.*                  the timer: the UI's main loop, its dividers and what it last saw
//   editor/LoopRepaints.*            the loop's and the game's repaints, told to tests
class FerrovaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      private juce::Timer,
                                      private UiLoop::Window,
                                      private GameSeat::Face
{
public:
    using MgaPopupLaf = ::MgaPopupLaf;
    using MgaValueEntryLaf = ::MgaValueEntryLaf;

    // The display's typed millisecond field (face/MsInlineEditor.h).
    class MsInlineEditor;

    explicit FerrovaneAudioProcessorEditor (FerrovaneAudioProcessor&);
    ~FerrovaneAudioProcessorEditor() override;

    //==============================================================================
    // Component overrides
    void paint (juce::Graphics&) override;               // face/FacePaint.cpp
    void paintOverChildren (juce::Graphics&) override;   // face/FacePaint.cpp
    void resized() override;                             // PluginEditor.cpp
    void mouseMove (const juce::MouseEvent&) override;   // face/FaceMouse.cpp
    void mouseExit (const juce::MouseEvent&) override;   // face/FaceMouse.cpp
    void mouseUp (const juce::MouseEvent&) override;     // face/FaceMouse.cpp
    void mouseDoubleClick (const juce::MouseEvent&) override; // face/DisplayInlineEdit.cpp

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
    // Face: display text and its millisecond field (face/DisplayText.cpp,
    // face/DisplayInlineEdit.cpp)

    // Rebuilds displayText from the time parameter, the mode and the host tempo; no repaint.
    void updateDisplayText();
    // Opens the millisecond field (the double-click's conditions are checked by the caller).
    void beginDisplayInlineEdit();
    // Closes the millisecond field if one is open and repaints the display.
    void endDisplayInlineEdit();
    // Where the display's millisecond field sits (centred in the display's ms-mode text box).
    juce::Rectangle<int> getDisplayInlineEditorBounds() const;

    //==============================================================================
    // Face: painting (face/FacePaint.cpp, face/PresetBarPaint.cpp)

    // The face font ("Helvetica Neue" or its stand-in) at a height in pixels.
    juce::Font getDisplayFont (float height) const;
    // The height of the display's text (and of its typed millisecond field).
    float displayTextHeight() const;
    // The colour of the display's text, over its shadow and glows.
    static juce::Colour displayTextColour();
    // The preset bar's font for one text: the face font, or the symbol family for the undo,
    // redo and gear glyphs where the face font lacks them.
    juce::Font getPresetBarFont (float height, const juce::String& text) const;

    // The face's layers between the background and the power veil: preset bar, display,
    // unlock cue, LoFi+ indicator, MONO WARNING and DANGER.
    void paintFaceLayers (juce::Graphics&);

    //==============================================================================
    // Face: hooks for the parts that plug into the face. Each is one line in its own file.

    // The preset name's browser and the gear menu (face/PresetBarMenus.cpp).
    void showPresetNameMenu();
    void showGearMenu();
    // Carries out a command id picked in the preset browser or the gear menu (0 does nothing).
    void handlePresetBarMenuResult (int id) { presetBarCommands.handlePresetBarMenuResult (id); }

    // Warning layers, drawn by paint() and the rings' own layer (face/WarningLayers.cpp).
    void paintUnlockCueLayer (juce::Graphics&);
    void paintWarningLayers (juce::Graphics&); // MONO WARNING badge, DANGER label
    void paintOverloadRings (juce::Graphics&);
    // What they are drawn with and from: the face's transform and font, the feedback's raw
    // value (none without the parameter) and the unlock cue's end (millisecond counter).
    ferrovane::design::LayoutTransform layoutTransform() const;
    FaceWarnings::FontSource warningFont() const;
    std::optional<float> feedbackRawValue() const;
    juce::uint32 unlockCueEndMs() const;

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

    // Preset bar hit rectangles in window pixels, stored by every paint with a valid
    // background; empty until the first such paint.
    juce::Rectangle<int> presetPrevArea, presetNextArea, presetNameArea, abCompareArea, undoArea, redoArea, gearArea;

    // What the preset bar shows on the display, or will show once the repaints asked for are
    // painted; the loop repaints the bar when the preset's name, modified mark or A/B slot no
    // longer match it. A paint that draws part of the bar from another state (the window
    // repaints a knob beside it, or the whole window) leaves the bar mixed: `stale`, and the
    // loop repaints it whole.
    struct PresetBarShown
    {
        bool painted = false; // false until a paint has drawn the bar
        bool stale = false;
        juce::String name;
        bool modified = false;
        int abSlot = 0;
        bool operator== (const PresetBarShown& o) const { return name == o.name && modified == o.modified && abSlot == o.abSlot; }
        bool operator!= (const PresetBarShown& o) const { return ! operator== (o); }
    };
    PresetBarShown presetBarShown;
    // The LoFi+ indicator's on-picture opacity when it was last painted (-1 before).
    float lofiIndicatorShown = -1.0f;
    // Text measurements of the bar and the display, kept between paints (face/FacePaintCache.h).
    std::shared_ptr<FacePaintCache> facePaintCache;

    // Owned objects of the face: the millisecond field, the preset browser, the About window.
    std::unique_ptr<MsInlineEditor> displayInlineEditor;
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

    juce::String displayText;

    GameBackdrop gameBackdrop; // the face under the running game, painted once
    FaceCornerResizerLook cornerResizerLook; // the resize corner, cut into the face

private:
    friend struct EditorTestAccess; // tests and benchmarks look inside through it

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
        [this] { return presetNameArea; },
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

    // Face painting (face/FacePaint.cpp, face/PresetBarPaint.cpp)
    void paintBackground (juce::Graphics&, juce::Rectangle<int> face);
    void paintPresetBar (juce::Graphics&);
    void paintDisplay (juce::Graphics&);
    void paintLofiPlusIndicator (juce::Graphics&);
    void paintPowerVeil (juce::Graphics&, juce::Rectangle<int> face);
    juce::GlyphArrangement setDisplayText (const juce::String& text, juce::Rectangle<int> box, float height) const;
    FacePaintCache& paintCache();
    PresetBarShown readPresetBarState() const;
    void keepWhatTheBarShows (const PresetBarShown& drawn, bool touchesBar);
    float lofiIndicatorOpacity() const;

    // Millisecond field (face/DisplayInlineEdit.cpp)
    bool isOnDisplayForEdit (juce::Point<int> position) const;
    void commitDisplayInlineEdit();
    void postEndDisplayInlineEdit();
    void repaintDisplayRect (int expansion);

    // What the game's seat reads of the face (face/FacePaint.cpp)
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
