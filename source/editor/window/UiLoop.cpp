#include "editor/window/UiLoop.h"

#include "editor/face/GameBackdrop.h"
#include "editor/face/TimeDisplay.h"
#include "editor/game/GameProperties.h"
#include "editor/widgets/MiniLedMeter.h"
#include "editor/window/EditorPropertyKeys.h"
#include "editor/window/GameSeat.h"
#include "editor/window/LoopRepaints.h"
#include "editor/window/LoopTimerRate.h"
#include "engine/AudioMath.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <cmath>

namespace design = ferrovane::design;

UiLoop::UiLoop (Window& w, juce::Component& windowComponent, juce::Timer& windowTimer, FerrovaneAudioProcessor& p,
                Controls c, GameSeat& g, GameBackdrop& b, LoopRepaints& r, const WindowClock& windowClock)
    : window (w), component (windowComponent), timer (windowTimer), processor (p), controls (c), game (g), backdrop (b),
      repaints (r), clock (windowClock)
{
}

void UiLoop::tick()
{
    followGameModeWithTimer();

    const double now = clock.nowMs();
    window.endTapSequenceIfDue (now, hasParameter (ParamIds::power) && ! isParameterOn (ParamIds::power, true));
    window.settlePicturesIfDue (now);

    if (game.isRunning() && isParameterOn (ParamIds::power, true))
        game.powerTurnedOn();

    followGameModeWithClicks();
    followGameModeWithBackdrop();

    if (game.isRunning())
    {
        runGameTick();
        return;
    }

    const bool powerOn = isParameterOn (ParamIds::power, true);
    runEnableAndDimPass (powerOn);

    if (meters.advance())
        refreshMeters();

    if (undoRedo.advance())
    {
        pollUndoRedo();
        window.followPresetBarState();
    }

    const bool displayChanged = display.advance() && window.refreshDisplayText();

    if (switches.advance())
        window.syncSwitches (powerOn);

    syncStereoControls();
    window.sendPendingFilterLinkPair();
    window.followLofiIndicator();

    if (displayChanged)
        repaints.area (TimeDisplay::textRepaintArea (window.layoutTransform(), component.getLocalBounds()));

    repaintMonoWarning();
    pulseDanger();
    repaintUnlockCue();
}

juce::Rectangle<int> UiLoop::presetBarRepaintArea() const
{
    const int margin = ferrovane::roundHalfAway (12.0 * window.layoutTransform().scale);
    return window.designAreaInWindow (design::presetBar, margin, margin, margin, margin);
}

std::optional<bool> UiLoop::timerGameMode() const
{
    const auto& props = component.getProperties();
    if (! props.contains (GameKeys::lastTimerSecretMode))
        return std::nullopt;
    return (bool) props[GameKeys::lastTimerSecretMode];
}

//==============================================================================
bool UiLoop::isParameterOn (const char* parameterId, bool whenMissing) const
{
    if (auto* value = processor.apvts.getRawParameterValue (parameterId))
        return value->load() > 0.5f;
    return whenMissing;
}

bool UiLoop::hasParameter (const char* parameterId) const
{
    return processor.apvts.getParameter (parameterId) != nullptr;
}

// 8 ms while the game runs, 50 ms on the face. The game sets the key itself when it starts
// or ends the fast rate (GameKeys::lastTimerSecretMode), so that the loop leaves the rate be.
void UiLoop::followGameModeWithTimer()
{
    const bool gameMode = game.isRunning();
    if (timerGameMode() == gameMode)
        return;

    component.getProperties().set (GameKeys::lastTimerSecretMode, gameMode);
    loopTimer::setRate (timer, gameMode);
}


// In game mode only the power switch takes clicks; every other click reaches the window.
// The first tick sets every child but those two to take clicks.
void UiLoop::followGameModeWithClicks()
{
    const bool gameMode = game.isRunning();
    if (last.clicksGameMode == gameMode)
        return;

    last.clicksGameMode = gameMode;
    const bool allow = ! gameMode;
    for (auto* child : component.getChildren())
        if (child != &controls.powerButton && child != &controls.overloadRingsLayer)
            child->setInterceptsMouseClicks (allow, allow);
}

// While the game runs the face under it is painted once and kept (face/GameBackdrop.h).
void UiLoop::followGameModeWithBackdrop()
{
    if (game.isRunning() == backdrop.isActive())
        return;

    if (game.isRunning())
        backdrop.begin (component, { &controls.powerButton, &controls.overloadRingsLayer });
    else
        backdrop.end();
    component.repaint();
}

// Each game tick also repaints the face's warnings that move with time, the overload rings
// and the MONO WARNING badge, so that they go on moving under the game as they do on the
// face (whether or not the game has anything new to show), unless the game's ending covers
// them.
void UiLoop::runGameTick()
{
    game.tick();
    if (game.coversWindow())
        return; // the ending hides the face

    if (FaceWarnings::overloadRingsShown (window.feedbackRawValue()))
        repaints.area (controls.overloadRingsLayer.getBounds());
    repaintMonoWarning();
}

void UiLoop::runEnableAndDimPass (bool powerOn)
{
    const bool powerBefore = last.powerOn;
    last.powerOn = powerOn;

    if (powerBefore == powerOn && last.enablePassApplied)
        return;

    last.enablePassApplied = true;
    window.applyFullEnableAndDimRule (powerOn);
    repaints.area (component.getLocalBounds());
}

void UiLoop::refreshMeters()
{
    auto takeLevel = [this] (MiniLedMeter& meter, double& stored, float levelDb)
    {
        if (! (stored < -9000.0 || std::abs ((double) levelDb - stored) >= 0.5))
            return;

        stored = (double) levelDb;
        const float shown = juce::jlimit (-100.0f, 0.0f, levelDb);
        if (std::abs (shown - meter.levelDb) > 0.05f)
        {
            meter.levelDb = shown;
            repaints.child (meter);
        }
    };

    auto takeClip = [this] (MiniLedMeter& meter, bool& stored, int hold)
    {
        const bool clip = hold > 0;
        if (clip == stored)
            return;

        stored = clip;
        if (meter.clipped != clip)
        {
            meter.clipped = clip;
            repaints.child (meter);
        }
    };

    takeLevel (controls.inputMeter, last.inputMeterDb, processor.inputMeterDb.load());
    takeLevel (controls.outputMeter, last.outputMeterDb, processor.outputMeterDb.load());
    takeClip (controls.inputMeter, last.inputMeterClip, processor.inputClipHold.load());
    takeClip (controls.outputMeter, last.outputMeterClip, processor.outputClipHold.load());
}

// The availability stays in the window's properties: the preset bar's painting reads it.
void UiLoop::pollUndoRedo()
{
    auto& props = component.getProperties();
    const bool canUndo = processor.canUndo();
    const bool canRedo = processor.canRedo();
    const bool lastCanUndo = props.getWithDefault (PropKeys::lastCanUndo, canUndo);
    const bool lastCanRedo = props.getWithDefault (PropKeys::lastCanRedo, canRedo);
    props.set (PropKeys::lastCanUndo, canUndo);
    props.set (PropKeys::lastCanRedo, canRedo);

    if (canUndo != lastCanUndo || canRedo != lastCanRedo)
        repaints.area (presetBarRepaintArea());
}

// Every fourth tick, and at once on the tick after an X-Wide click.
void UiLoop::syncStereoControls()
{
    const bool pending = window.takeStereoSyncRequest();

    if (stereo.advance() || pending)
        window.syncStereoControls (pending);
}

void UiLoop::repaintMonoWarning()
{
    if (window.isMonoWarningShown())
        repaints.area (FaceWarnings::monoWarningArea (window.layoutTransform(), window.warningFont(), component.getLocalBounds()));
}

// DANGER lights when feedback reaches 100 %: its label and the feedback knob repaint on the
// change and every second tick while it lasts.
void UiLoop::pulseDanger()
{
    const bool danger = controls.feedbackKnob.getValue() >= 1.0;
    const bool pulse = dangerPulse.advance();

    if (danger != last.feedbackDanger || (danger && pulse))
    {
        const auto bounds = component.getLocalBounds();
        const auto transform = window.layoutTransform();
        repaints.area (FaceWarnings::dangerLabelArea (transform, window.warningFont(), bounds));
        repaints.area (FaceWarnings::overloadRingsArea (controls.feedbackKnob.getBounds(), transform.scale, bounds));
    }

    last.feedbackDanger = danger;
}

// The unlock cue repaints every second tick until its end time, and once more at the end
// (the game sets the end, GameKeys::traceHintEndMs).
void UiLoop::repaintUnlockCue()
{
    auto& props = component.getProperties();
    const auto end = (juce::uint32) (juce::int64) props.getWithDefault (GameKeys::traceHintEndMs, 0);
    if (end == 0)
        return;

    const bool pulse = unlockCuePulse.advance();
    const bool over = FaceWarnings::unlockCueOver (end, clock.counterMs());
    if (over || pulse)
        repaints.area (FaceWarnings::unlockCueArea (window.layoutTransform(), component.getLocalBounds()));
    if (over)
        props.set (GameKeys::traceHintEndMs, 0);
}
