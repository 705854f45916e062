#pragma once

#include "editor/FaceAspectConstrainer.h"
#include "editor/ImageKnobLookAndFeel.h"
#include "editor/ImageToggleButton.h"
#include "editor/MgaPopupLaf.h"
#include "editor/MgaValueEntryLaf.h"
#include "editor/MiniLedMeter.h"
#include "editor/SharedEditorImages.h"
#include "editor/SmartKnob.h"
#include "editor/game/EditorGameEnvironment.h"
#include "editor/game/GameModel.h"
#include "processor/PluginProcessor.h"

#include <atomic>
#include <functional>
#include <memory>

// The plug-in's window: an image-drawn face with ten knobs, nine switches and two LED
// meters on a background picture that scales with the window at a fixed aspect ratio.
// The host creates it through the processor's createEditor() each time it shows the window
// and deletes it when the window closes; the processor outlives it.
//
// The editor never listens to the processor. Parameters reach the controls through the
// attachments; everything else (meters, display text, enable states, the filter pair of the
// link knob) is polled by the window's timer, the UI loop.
//
// Where the code lives:
//   editor/PluginEditor.cpp       construction, controls, attachments, teardown
//   editor/EditorLayout.cpp       layout transform, resized(), window size, settings file
//   editor/ControlStateSync.cpp   enable and dim rule, inline editors, mono/stereo sync
//   editor/TimeModeButtons.cpp    HOST and ms modes, the time knob's mode settings
//   editor/TapTempo.cpp           TAP tap tempo
//   editor/FilterLinkKnob.cpp     the endless HPF/LPF link knob
//   editor/face/*.cpp             painting, display text, UI loop, unlock input
class FerrovaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      private juce::Timer
{
public:
    using MgaPopupLaf = ::MgaPopupLaf;
    using MgaValueEntryLaf = ::MgaValueEntryLaf;

    // The display's typed millisecond field (face/MsInlineEditor.h).
    class MsInlineEditor;

    explicit FerrovaneAudioProcessorEditor (FerrovaneAudioProcessor&);
    ~FerrovaneAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // Layout transform, window size and settings file (EditorLayout.cpp)

    // Scale and centring offset that fit the design canvas into the current window size.
    void updateLayoutTransform();
    // A design rectangle (background-picture pixels) in window pixels.
    juce::Rectangle<int> mapDesignRect (juce::Rectangle<float> designRect) const;
    // A design area mapped, grown by the given margins and limited to the window.
    juce::Rectangle<int> designAreaInWindow (juce::Rectangle<float> designRect,
                                             int left, int top, int right, int bottom) const;
    // Where the display's millisecond field sits (centred in the display's ms-mode text box).
    juce::Rectangle<int> getDisplayInlineEditorBounds() const;
    // Opens the per-user settings file on first use; safe to call at any time.
    void initUiSizeProps();
    // Writes the window size to the settings file when it differs from the stored one.
    void saveUiSizeToDisk();
    // Where the settings file lives for the given options.
    static juce::File getUiSettingsFile (const juce::PropertiesFile::Options& options);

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
    // Face (face/)

    void updateDisplayText();
    void endDisplayInlineEdit();
    void pushSecretInputStep (int step);
    juce::Font getDisplayFont (float height) const;

    //==============================================================================
    // Condition tests on the processor, read when needed.

    // Parameter test: the tree's raw value is above 0.5.
    bool isParameterOn (const char* parameterId, bool whenMissing) const;
    float getRawValue (const char* parameterId, float whenMissing) const;
    // The processor has a main output bus with more than one channel.
    bool isStereoOutput() const;

    //==============================================================================
    // Members, in an order that fixes the order of destruction (last declared goes first).

    juce::Rectangle<int> presetPrevArea, presetNextArea, presetNameArea, abCompareArea, undoArea, redoArea, gearArea;

    std::unique_ptr<MsInlineEditor> displayInlineEditor;
    std::unique_ptr<juce::Component> presetBrowser;
    std::unique_ptr<juce::DialogWindow> aboutWindow;

    std::atomic<bool> updateCheckRunning { false };
    int updateCheckStatus = 0;
    bool updateAvailable = false;
    juce::String latestVersion, updateDownloadUrl, updateReleaseNotesUrl;

    FerrovaneAudioProcessor& audioProcessor;

    std::shared_ptr<SharedEditorImages> sharedImages;
    juce::Image backgroundImage;
    juce::Image displayFrameImage;
    juce::Image lofiPlusOffImage, lofiPlusOnImage;
    juce::Image smallKnobFilmstrip, smallKnobLightImage, smallKnobImage;

    FaceAspectConstrainer windowConstrainer;
    int designWidth = 0, designHeight = 0;
    float uiScale = 1.0f;
    int uiOffsetX = 0, uiOffsetY = 0;

    ImageKnobLookAndFeel bigKnobLook, smallKnobLook, linkKnobLook, lofiAmtKnobLook, lrOffsetKnobLook;
    MgaPopupLaf popupLaf;
    MgaValueEntryLaf valueEntryLaf;
    ImageKnobLookAndFeel bigKnobLookDim;

    bool lastMonoOut = false;

    SmartKnob timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, lofiAmtKnob, lrOffsetKnob,
        outGainKnob, filterLinkKnob;
    ImageToggleButton pingPongButton, lofiButton, lofiPlusButton, xWideButton, duckButton, hostModeButton,
        msModeButton, tapButton, powerButton;
    MiniLedMeter inputMeter { "IN" }, outputMeter { "OUT" };

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    std::unique_ptr<SliderAttachment> timeAttachment, feedbackAttachment, mixAttachment, stereoAttachment,
        lpfAttachment, hpfAttachment, lofiAmtAttachment, lrOffsetAttachment;
    std::unique_ptr<ButtonAttachment> pingPongAttachment, lofiOnAttachment, lofiPlusAttachment, xWideAttachment,
        duckAttachment, powerAttachment;
    std::unique_ptr<SliderAttachment> outGainAttachment;

    juce::AudioParameterChoice* timeModeParam = nullptr;
    std::unique_ptr<juce::ParameterAttachment> timeModeAttachment;
    std::atomic<int> uiTimeMode { 0 };
    bool updatingTimeModeButtons = false;

    double lastTapMs = -1.0;
    juce::Array<double> tapIntervals;

    bool lastLofiOn = false, lastPingPong = false;
    bool lastXWide = false, monoWarningShown = false;
    bool lastFeedbackDanger = false;
    std::atomic<bool> stereoSyncPending { false };

    juce::String displayText;

    juce::PropertiesFile::Options uiSettingsOptions;
    std::unique_ptr<juce::PropertiesFile> uiSettings;
    int lastUiWidth = 0, lastUiHeight = 0;

    // Hidden game (game/): its state and rules, and what it needs from this window. The
    // HOST and ms buttons, the UI loop and the mouse forward to `game`.
    EditorGameEnvironment gameEnvironment { *this, *this };
    GameModel game { gameEnvironment };
    // Game mode on; read by the UI loop and the mouse handlers.
    const bool& secretModeActive = game.state().secretModeActive;

private:
    void timerCallback() override;

    // Construction steps (PluginEditor.cpp)
    void loadSharedPictures();
    void readGameRecords();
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
    void setTimeModeButtonStates (int mode);
    void applyTimeKnobModeRange (int mode);
    void applyTimeKnobModeSettings (int mode);
    void handleTimeModeButtonClick (int step, int mode);
    void timeModeParameterChanged (float newValue);

    // Stereo controls (ControlStateSync.cpp)
    void capStereoKnobWhileDragging();
    void handleXWideClick();
    void repaintMonoWarningBadge (int margin);

    // Filter link knob (FilterLinkKnob.cpp)
    void configureFilterLinkKnob();
    void installFilterKnobDragFlags();
    void linkDragStarted();
    void linkValueChanged();
    void linkDragEnded();

    // UI loop (face/UiLoop.cpp)
    bool advanceDivider (const juce::Identifier& key, int period);
    void runEnableAndDimPass (bool powerOn);
    void refreshMeters();
    void pollUndoRedo();
    bool refreshDisplayText();
    void syncSwitches (bool powerOn);
    void syncStereoControls();
    void repaintDisplayArea();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerrovaneAudioProcessorEditor)
};
