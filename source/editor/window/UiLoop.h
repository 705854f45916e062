#pragma once

#include "editor/face/EditorGeometry.h"
#include "editor/face/FaceWarnings.h"
#include "editor/window/WindowClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

class FerrovaneAudioProcessor;
class GameBackdrop;
class GameSeat;
class LoopRepaints;
class MiniLedMeter;

// The window's timer is the UI's main loop. Every 50 ms it ends a stale tap sequence, runs
// the enable and dim pass when the power changes, feeds the meters, follows undo and redo
// and the preset bar's state, refreshes the display text, keeps the LoFi, LoFi+ and offset
// controls and the stereo controls in line with the parameters, sends the filter pair parked
// by the link knob, and repaints the warnings that pulse. While the hidden game runs it ticks
// every 8 ms and drives the game instead of the face.
//
// Work that need not run on every tick is spread over dividers. Every repaint covers only the
// area that changed; a tick in which nothing changed repaints nothing. The loop keeps what it
// last saw here; only the undo and redo availability (read by the preset bar's painting) and
// the game mode the timer runs at (set by the game as well) live in the window's properties.
class UiLoop
{
public:
    // What a tick asks of the window's other parts, in the order it asks.
    class Window
    {
    public:
        virtual ~Window() = default;

        // Ends an open tap sequence once it has timed out or the power is off.
        virtual void endTapSequenceIfDue (double now, bool powerOff) = 0;
        // Lets the pictures of earlier window sizes go once the window has settled.
        virtual void settlePicturesIfDue (double now) = 0;
        // The full enable and dim pass for the power state.
        virtual void applyFullEnableAndDimRule (bool powerOn) = 0;
        // Repaints the preset bar when what it shows no longer matches the preset.
        virtual void followPresetBarState() = 0;
        // Rebuilds the display's text; true when it changed.
        virtual bool refreshDisplayText() = 0;
        // The LoFi amount knob, LoFi+ and the offset knob follow their switches.
        virtual void syncSwitches (bool powerOn) = 0;
        // True once after an X-Wide click asked the stereo controls to follow at once.
        virtual bool takeStereoSyncRequest() = 0;
        // The stereo controls follow the output layout and the parameters.
        virtual void syncStereoControls (bool force) = 0;
        // Sends the filter pair that a link drag parked.
        virtual void sendPendingFilterLinkPair() = 0;
        // Repaints the LoFi+ indicator when the amount knob has moved its opacity.
        virtual void followLofiIndicator() = 0;
        virtual bool isMonoWarningShown() const = 0;
        // The feedback's raw value (none without the parameter): the overload rings show from it.
        virtual std::optional<float> feedbackRawValue() const = 0;

        // The face's transform and font, and a design area mapped into the window, grown by
        // margins and limited to it.
        virtual ferrovane::design::LayoutTransform layoutTransform() const = 0;
        virtual FaceWarnings::FontSource warningFont() const = 0;
        virtual juce::Rectangle<int> designAreaInWindow (juce::Rectangle<float> designRect, int left, int top, int right,
                                                         int bottom) const = 0;
    };

    // The controls the loop reads or repaints itself.
    struct Controls
    {
        MiniLedMeter& inputMeter;
        MiniLedMeter& outputMeter;
        juce::Slider& feedbackKnob;
        juce::Component& powerButton;        // takes clicks in game mode too
        juce::Component& overloadRingsLayer; // ditto, and stays live over the game
    };


    // windowComponent is the window as a component, windowTimer its timer (restarted at the
    // game's rate and back); clock is the window's.
    UiLoop (Window& window, juce::Component& windowComponent, juce::Timer& windowTimer, FerrovaneAudioProcessor& processor,
            Controls controls, GameSeat& game, GameBackdrop& backdrop, LoopRepaints& repaints, const WindowClock& clock);

    // One pass of the loop; the window's timer calls it every 50 ms (8 ms in game mode),
    // tests and benchmarks call it to drive the loop tick by tick.
    void tick();

    // The power state the window opened with (the first tick's pass runs anyway).
    void startWithPower (bool powerOn) { last.powerOn = powerOn; }

    // The preset bar and its glow in window pixels.
    juce::Rectangle<int> presetBarRepaintArea() const;

    // Counts ticks and says when a period is complete (the count starts at 0 and the first
    // complete period is at tick `period`).
    class Divider
    {
    public:
        explicit Divider (int ticksPerPass) : period (ticksPerPass) {}
        bool advance()
        {
            count = (count + 1) % period;
            return count == 0;
        }
        int ticks() const noexcept { return count; }

    private:
        int period;
        int count = 0;
    };

    // A meter level not taken yet.
    static constexpr double noLevel = -9999.0;

    // What the loop has seen, for tests.
    struct Seen
    {
        std::optional<bool> clicksGameMode; // game mode the children's clicks were last set for
        bool powerOn = true;                // power state on the previous face tick
        bool enablePassApplied = false;     // the enable and dim pass has run at least once
        double inputMeterDb = noLevel, outputMeterDb = noLevel; // levels last taken, dB
        bool inputMeterClip = false, outputMeterClip = false;
        bool feedbackDanger = false;
    };
    const Seen& seen() const noexcept { return last; }
    const Divider& meterDivider() const noexcept { return meters; }
    // The game mode the timer's period was last set for (none before the first tick).
    std::optional<bool> timerGameMode() const;

private:
    bool isParameterOn (const char* parameterId, bool whenMissing) const;
    bool hasParameter (const char* parameterId) const;

    void followGameModeWithTimer();
    void followGameModeWithClicks();
    void followGameModeWithBackdrop();
    void runGameTick();
    void runEnableAndDimPass (bool powerOn);
    void refreshMeters();
    void pollUndoRedo();
    void syncStereoControls();
    void repaintMonoWarning();
    void pulseDanger();
    void repaintUnlockCue();

    Window& window;
    juce::Component& component;
    juce::Timer& timer;
    FerrovaneAudioProcessor& processor;
    Controls controls;
    GameSeat& game;
    GameBackdrop& backdrop;
    LoopRepaints& repaints;
    const WindowClock& clock;

    Divider meters { 2 }, undoRedo { 4 }, display { 2 }, switches { 4 }, stereo { 4 }, dangerPulse { 2 },
        unlockCuePulse { 2 };

    Seen last;
};
