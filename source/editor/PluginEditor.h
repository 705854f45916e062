#pragma once

#include "editor/ControlAttachments.h"
#include "editor/ControlEnableRule.h"
#include "editor/EditorGeometry.h"
#include "editor/FaceAspectConstrainer.h"
#include "editor/FaceCornerResizerLook.h"
#include "editor/FilterLink.h"
#include "editor/ImageKnobLookAndFeel.h"
#include "editor/ImageToggleButton.h"
#include "editor/KnobPictures.h"
#include "editor/MgaPopupLaf.h"
#include "editor/MgaValueEntryLaf.h"
#include "editor/MiniLedMeter.h"
#include "editor/ScaledPictureCache.h"
#include "editor/SharedEditorImages.h"
#include "editor/SmartKnob.h"
#include "editor/StereoControls.h"
#include "editor/SwitchFollow.h"
#include "editor/TapTempo.h"
#include "editor/TimeModeSwitch.h"
#include "editor/WindowControls.h"
#include "editor/browser/PresetBarCommands.h"
#include "editor/browser/UpdateCheck.h"
#include "editor/face/FaceWarnings.h"
#include "editor/face/GameBackdrop.h"
#include "editor/face/OverloadRingsLayer.h"
#include "editor/game/EditorGameEnvironment.h"
#include "editor/game/GameFramePlanner.h"
#include "editor/game/GameModel.h"
#include "editor/game/GamePainter.h"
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
//   editor/PluginEditor.cpp          construction, teardown
//   editor/ControlSetup.*            the knobs' and switches' set-up and stacking order
//   editor/ControlAttachments.*      the controls bound to their parameters (UndoableAttachments.*)
//   editor/EditorLayout.cpp          layout transform, resized(), window size, settings file
//   editor/PicturesBySize.cpp        pictures kept per window size, let go when no longer shown
//   editor/KnobPictures.*            the knob looks' pictures
//   editor/WindowControls.h          the controls by name, for the parts that act on many
//   editor/ControlEnableRule.*       which controls are usable and faded for the power state
//   editor/StereoControls.*          mono/stereo output, the stereo cap without X-Wide
//   editor/SwitchFollow.*            LoFi amount, LoFi+ and the offset knob follow their switches
//   editor/TimeModeSwitch.*          HOST and ms modes, the time knob's mode settings
//   editor/TapTempo.*                TAP tap tempo
//   editor/FilterLink.*              the endless HPF/LPF link knob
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
//   editor/WindowCommands.cpp        About, web pages, update check and size reset for the menus
//   editor/face/WarningLayers.cpp    DANGER, MONO WARNING, unlock cue and overload rings
//   editor/face/OverloadRingsLayer.* the rings' child layer, above the controls, below overlays
//   editor/face/GameHooks.cpp        where the hidden game meets the loop, mouse and paint
//   editor/game/                     the hidden game: state, rules (GameModel), drawing (GamePainter)
//   editor/face/UiLoop.cpp           the timer: the UI's main loop
//   editor/face/SecretInput.cpp      the unlock input
class FerrovaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      private juce::Timer,
                                      private PresetBarCommands::Host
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
    void resized() override;                             // EditorLayout.cpp
    void mouseMove (const juce::MouseEvent&) override;   // face/FaceMouse.cpp
    void mouseExit (const juce::MouseEvent&) override;   // face/FaceMouse.cpp
    void mouseUp (const juce::MouseEvent&) override;     // face/FaceMouse.cpp
    void mouseDoubleClick (const juce::MouseEvent&) override; // face/DisplayInlineEdit.cpp

    //==============================================================================
    // Layout transform, window size and settings file (EditorLayout.cpp)

    // Scale and centring offset that fit the design canvas into the current window size.
    void updateLayoutTransform();
    // A design rectangle (background-picture pixels) in window pixels.
    juce::Rectangle<int> mapDesignRect (juce::Rectangle<float> designRect) const;
    // A design area mapped, grown by the given margins and limited to the window.
    juce::Rectangle<int> designAreaInWindow (juce::Rectangle<float> designRect,
                                             int left, int top, int right, int bottom) const;
    // Opens the per-user settings file on first use; safe to call at any time.
    void initUiSizeProps();
    // Writes the window size to the settings file when it differs from the stored one.
    void saveUiSizeToDisk();
    // Where the settings file lives for the given options.
    static juce::File getUiSettingsFile (const juce::PropertiesFile::Options& options);

    //==============================================================================
    // Milliseconds of the high-resolution counter; tap tempo and the UI loop read the time
    // through this so that a test can supply its own clock.
    std::function<double()> highResolutionMsClock;
    double nowMs() const;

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
    // UI loop (face/UiLoop.cpp)

    // One pass of the loop; the timer calls it every 50 ms (8 ms in game mode), tests and
    // benchmarks call it to drive the loop tick by tick.
    void tickUiLoop();
    // Told of every area the loop repaints (window pixels), for tests and benchmarks.
    std::function<void (juce::Rectangle<int>)> onLoopRepaint;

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

    // The hidden game as the loop, the mouse and paint meet it (face/GameHooks.cpp).
    bool isGameModeActive() const;
    void runGameTick();                // one game tick; the loop's face work is skipped
    void endGameBecausePowerIsOn();    // the power came on while the game ran
    void paintGameLayer (juce::Graphics&);
    void repaintGameFrame();           // plans the game's next frame and repaints where it draws
    void gameMouseMove (const juce::MouseEvent&);
    void gameMouseUp (const juce::MouseEvent&);

    void pushSecretInputStep (int step);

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
    PresetBarCommands presetBarCommands { audioProcessor, *this, *this };

    // Pictures and the layout transform.
    std::shared_ptr<SharedEditorImages> sharedImages;
    std::shared_ptr<ScaledPictureCache> scaledPictures = ScaledPictureCache::getShared();
    juce::Image backgroundImage;
    juce::Image displayFrameImage;
    juce::Image lofiPlusOffImage, lofiPlusOnImage;

    // Pictures kept for window sizes (PicturesBySize.cpp): the size they are kept for, when
    // the window counts as settled there (-1: it has), and whether it has painted at it.
    juce::Rectangle<int> picturesSize;
    double picturesSettleDueMs = -1.0;
    bool paintedAtPicturesSize = false;

    FaceAspectConstrainer windowConstrainer;
    int designWidth = 0, designHeight = 0;
    float uiScale = 1.0f;
    int uiOffsetX = 0, uiOffsetY = 0;

    // Looks.
    ImageKnobLookAndFeel bigKnobLook, smallKnobLook, linkKnobLook, lofiAmtKnobLook, lrOffsetKnobLook;
    MgaPopupLaf popupLaf;
    MgaValueEntryLaf valueEntryLaf;
    ImageKnobLookAndFeel bigKnobLookDim;

    // Controls (bound to their parameters by ControlAttachments).
    SmartKnob timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, lofiAmtKnob, lrOffsetKnob,
        outGainKnob, filterLinkKnob;
    ImageToggleButton pingPongButton, lofiButton, lofiPlusButton, xWideButton, duckButton, hostModeButton,
        msModeButton, tapButton, powerButton;
    MiniLedMeter inputMeter { "IN" }, outputMeter { "OUT" };
    // The overload rings, over every control and under every overlay (face/OverloadRingsLayer.h).
    OverloadRingsLayer overloadRingsLayer { [this] (juce::Graphics& g) { paintOverloadRings (g); } };

    // Switch and warning states last seen by the UI loop.
    bool lastFeedbackDanger = false;

    juce::String displayText;

    // Settings file.
    juce::PropertiesFile::Options uiSettingsOptions;
    std::unique_ptr<juce::PropertiesFile> uiSettings;
    int lastUiWidth = 0, lastUiHeight = 0;

    // Hidden game (game/): its state and rules, and what it needs from this window. The
    // HOST and ms buttons, the UI loop and the mouse forward to `game`.
    EditorGameEnvironment gameEnvironment { *this, *this };
    GameModel game { gameEnvironment };
    GamePainter gamePainter;
    GameBackdrop gameBackdrop; // the face under the running game, painted once
    GameFramePlanner gameFrames; // each game frame's moment and the areas it repaints
    FaceCornerResizerLook cornerResizerLook; // the resize corner, cut into the face
    // Game mode on; read by the UI loop and the mouse handlers.
    const bool& secretModeActive = game.state().secretModeActive;

private:
    friend struct EditorTestAccess; // tests and benchmarks look inside through it

    // The controls' concerns, each an object of its own; they hold references to the controls
    // above and are let go before them.
    SmallKnobPictures smallKnobPictures;
    const WindowControls windowControls;
    ControlAttachments attachments;
    TimeModeSwitch timeModes;
    TapTempo tapTempo;
    FilterLink filterLink;
    StereoControls stereoControls;
    SwitchFollow switchFollow;
    ControlEnableRule enableRule;

    void timerCallback() override;

    // What the menus' commands need of the window (WindowCommands.cpp).
    void repaintWindow() override { repaint(); }
    juce::Rectangle<int> getPresetNameArea() override { return presetNameArea; }
    std::unique_ptr<juce::Component>& presetBrowserSlot() override { return presetBrowser; }
    void showAbout() override;
    void openHomePage() override;
    void openDownloadPage() override;
    void openWebPage (const juce::String& url);
    void checkForUpdates() override;
    void resetWindowSize() override;
    void connectMenusAndUpdateCheck();

    // Pictures kept for window sizes (PicturesBySize.cpp)
    std::array<ImageKnobLookAndFeel*, 6> knobLooks();
    void followWindowSizeWithPictures(); // resized()
    void settlePicturesIfDue (double now); // the UI loop

    // Construction steps (PluginEditor.cpp)
    void loadSharedPictures();
    void readGameRecords();
    void installKnobCallbacks();
    // Closes the display's millisecond field and every knob's typed entry.
    void closeAllInlineEditors();
    void applyInitialPowerState();
    void applyInitialWindowSize();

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

    // UI loop (face/UiLoop.cpp)
    bool advanceDivider (const juce::Identifier& key, int period);
    bool takeGameModeChange (const juce::Identifier& key);
    void followGameModeWithTimer();
    void followGameModeWithClicks();
    void followGameModeWithBackdrop();
    void readBackdropInputs (GameBackdrop::Inputs&) const;
    juce::Rectangle<int> faceArea() const; // the face's area in the window
    void runEnableAndDimPass (bool powerOn);
    void refreshMeters();
    void pollUndoRedo();
    void followPresetBarState();
    void followLofiIndicator();
    bool refreshDisplayText();
    void syncSwitches (bool powerOn);
    void syncStereoControls();
    void pulseDanger();
    void repaintUnlockCue();
    void repaintDisplayArea();
    void repaintPresetBarArea();
    juce::Rectangle<int> presetBarRepaintArea() const; // the bar and its glow, window pixels
    void repaintLofiIndicatorArea();
    void repaintDesignArea (juce::Rectangle<float> designRect, int left, int top, int right, int bottom);
    void loopRepaint (juce::Rectangle<int> area);
    void loopRepaint (juce::Component& child);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerrovaneAudioProcessorEditor)
};
