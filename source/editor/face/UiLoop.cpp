#include "editor/PluginEditor.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorPropertyKeys.h"
#include "editor/game/GameProperties.h"
#include "processor/AudioMath.h"
#include "processor/ParameterIds.h"

#include <cmath>

// The window's timer is the UI's main loop. Every 50 ms it ends a stale tap sequence, runs
// the enable and dim pass when the power changes, feeds the meters, follows undo and redo
// and the preset bar's state, refreshes the display text, keeps the LoFi, LoFi+ and offset
// controls and the stereo controls in line with the parameters, sends the filter pair parked
// by the link knob, and repaints the warnings that pulse. While the hidden game runs it ticks
// every 8 ms and drives the game instead of the face.
//
// Work that need not run on every tick is spread over dividers kept in the editor's
// properties. Every repaint covers only the area that changed; a tick in which nothing
// changed repaints nothing.

namespace design = ferrovane::design;
using ferrovane::roundHalfAway;

namespace
{
constexpr int faceTickMs = 50;
constexpr int gameTickHz = 120;
} // namespace

void FerrovaneAudioProcessorEditor::timerCallback()
{
    tickUiLoop();
}

void FerrovaneAudioProcessorEditor::tickUiLoop()
{
    followGameModeWithTimer();

    const double now = nowMs();
    tapTempo.endSequenceIfDue (now, hasParameter (ParamIds::power) && ! isParameterOn (ParamIds::power, true));
    settlePicturesIfDue (now);

    if (isGameModeActive() && isParameterOn (ParamIds::power, true))
        endGameBecausePowerIsOn();

    followGameModeWithClicks();
    followGameModeWithBackdrop();

    if (isGameModeActive())
    {
        runGameTick();
        return;
    }

    const bool powerOn = isParameterOn (ParamIds::power, true);
    runEnableAndDimPass (powerOn);

    if (advanceDivider (PropKeys::meterUpdateCounter, 2))
        refreshMeters();

    if (advanceDivider (PropKeys::undoRedoPollCounter, 4))
    {
        pollUndoRedo();
        followPresetBarState();
    }

    const bool displayChanged = advanceDivider (PropKeys::displayUpdateCounter, 2) && refreshDisplayText();

    if (advanceDivider (PropKeys::switchUiSyncCounter, 4))
        syncSwitches (powerOn);

    syncStereoControls();
    filterLink.sendPendingPair();
    followLofiIndicator();

    if (displayChanged)
        repaintDesignArea (design::display, 5, 5, 7, 7);

    if (stereoControls.isMonoWarningShown())
        loopRepaint (FaceWarnings::monoWarningArea (layoutTransform(), warningFont(), getLocalBounds()));

    pulseDanger();
    repaintUnlockCue();
}

//==============================================================================
bool FerrovaneAudioProcessorEditor::advanceDivider (const juce::Identifier& key, int period)
{
    auto& props = getProperties();
    const int counter = ((int) props.getWithDefault (key, 0) + 1) % period;
    props.set (key, counter);
    return counter == 0;
}

// True once per change of game mode for the given key (and on the first tick, as the key
// starts absent); the new mode is stored under the key.
bool FerrovaneAudioProcessorEditor::takeGameModeChange (const juce::Identifier& key)
{
    auto& props = getProperties();
    const bool gameMode = isGameModeActive();
    if (props.contains (key) && (bool) props[key] == gameMode)
        return false;

    props.set (key, gameMode);
    return true;
}

// 8 ms while the game runs, 50 ms on the face.
void FerrovaneAudioProcessorEditor::followGameModeWithTimer()
{
    if (! takeGameModeChange (PropKeys::lastTimerSecretMode))
        return;

    if (isGameModeActive())
        startTimerHz (gameTickHz);
    else
        startTimer (faceTickMs);
}

// In game mode only the power switch takes clicks; every other click reaches the editor.
void FerrovaneAudioProcessorEditor::followGameModeWithClicks()
{
    if (! takeGameModeChange (PropKeys::lastSecretModeForMouse))
        return;

    const bool allow = ! isGameModeActive();
    for (auto* child : getChildren())
        if (child != &powerButton && child != &overloadRingsLayer)
            child->setInterceptsMouseClicks (allow, allow);
}

// While the game runs the face under it is painted once and kept (face/GameBackdrop.h).
void FerrovaneAudioProcessorEditor::followGameModeWithBackdrop()
{
    if (isGameModeActive() == gameBackdrop.isActive())
        return;

    if (isGameModeActive())
        gameBackdrop.begin (*this, { &powerButton, &overloadRingsLayer });
    else
        gameBackdrop.end();
    repaint();
}

void FerrovaneAudioProcessorEditor::runEnableAndDimPass (bool powerOn)
{
    auto& props = getProperties();
    const bool lastPowerOn = props.getWithDefault (PropKeys::lastPowerOn, true);
    const bool applied = props.getWithDefault (PropKeys::mainUiStateApplied, false);
    props.set (PropKeys::lastPowerOn, powerOn);

    if (lastPowerOn == powerOn && applied)
        return;

    props.set (PropKeys::mainUiStateApplied, true);
    enableRule.apply (powerOn, ControlEnableRule::Pass::full);
    loopRepaint (getLocalBounds());
}

void FerrovaneAudioProcessorEditor::refreshMeters()
{
    auto& props = getProperties();

    auto takeLevel = [this, &props] (MiniLedMeter& meter, const juce::Identifier& key, float levelDb)
    {
        const double stored = props.getWithDefault (key, -9999.0);
        if (! (stored < -9000.0 || std::abs ((double) levelDb - stored) >= 0.5))
            return;

        props.set (key, (double) levelDb);
        const float shown = juce::jlimit (-100.0f, 0.0f, levelDb);
        if (std::abs (shown - meter.levelDb) > 0.05f)
        {
            meter.levelDb = shown;
            loopRepaint (meter);
        }
    };

    auto takeClip = [this, &props] (MiniLedMeter& meter, const juce::Identifier& key, int hold)
    {
        const bool clip = hold > 0;
        if (clip == (bool) props.getWithDefault (key, false))
            return;

        props.set (key, clip);
        if (meter.clipped != clip)
        {
            meter.clipped = clip;
            loopRepaint (meter);
        }
    };

    takeLevel (inputMeter, PropKeys::lastInMeterDb, audioProcessor.inputMeterDb.load());
    takeLevel (outputMeter, PropKeys::lastOutMeterDb, audioProcessor.outputMeterDb.load());
    takeClip (inputMeter, PropKeys::lastInMeterClip, audioProcessor.inputClipHold.load());
    takeClip (outputMeter, PropKeys::lastOutMeterClip, audioProcessor.outputClipHold.load());
}

void FerrovaneAudioProcessorEditor::pollUndoRedo()
{
    auto& props = getProperties();
    const bool canUndo = audioProcessor.canUndo();
    const bool canRedo = audioProcessor.canRedo();
    const bool lastCanUndo = props.getWithDefault (PropKeys::lastCanUndo, canUndo);
    const bool lastCanRedo = props.getWithDefault (PropKeys::lastCanRedo, canRedo);
    props.set (PropKeys::lastCanUndo, canUndo);
    props.set (PropKeys::lastCanRedo, canRedo);

    if (canUndo != lastCanUndo || canRedo != lastCanRedo)
        repaintPresetBarArea();
}

// The preset's name, modified mark and A/B slot change without the window's doing (a knob
// turn marks the preset modified, the host restores a state): the bar is repainted whole when
// they no longer match what the display shows, or when a paint left it mixed. The repaint
// draws the present state (or a newer one, which the next pass sees).
void FerrovaneAudioProcessorEditor::followPresetBarState()
{
    if (! presetBarShown.painted)
        return;

    const auto now = readPresetBarState();
    if (! presetBarShown.stale && now == presetBarShown)
        return;

    presetBarShown = now;
    repaintPresetBarArea();
}

// The LoFi+ indicator follows the LoFi amount knob while it turns.
void FerrovaneAudioProcessorEditor::followLofiIndicator()
{
    if (lofiIndicatorShown >= 0.0f && ! juce::exactlyEqual (lofiIndicatorOpacity(), lofiIndicatorShown))
        repaintLofiIndicatorArea();
}

bool FerrovaneAudioProcessorEditor::refreshDisplayText()
{
    const auto previous = displayText;
    updateDisplayText();
    return displayText != previous;
}

// LoFi amount knob, the LoFi+ coupling and the offset knob follow their switches.
void FerrovaneAudioProcessorEditor::syncSwitches (bool powerOn)
{
    switchFollow.sync (powerOn);
}

// Every fourth tick, and at once on the tick after an X-Wide click.
void FerrovaneAudioProcessorEditor::syncStereoControls()
{
    const bool pending = stereoControls.takeSyncRequest();

    if (advanceDivider (PropKeys::uiSyncCounter, 4) || pending)
    {
        stereoControls.syncMonoOut (false);
        stereoControls.syncFromParameters (pending);
    }
}

// DANGER lights when feedback reaches 100 %: its label and the feedback knob repaint on the
// change and every second tick while it lasts.
void FerrovaneAudioProcessorEditor::pulseDanger()
{
    const bool danger = feedbackKnob.getValue() >= 1.0;
    const bool pulse = advanceDivider (PropKeys::dangerPulseCounter, 2);

    if (danger != lastFeedbackDanger || (danger && pulse))
    {
        loopRepaint (FaceWarnings::dangerLabelArea (layoutTransform(), warningFont(), getLocalBounds()));
        loopRepaint (FaceWarnings::overloadRingsArea (feedbackKnob.getBounds(), uiScale, getLocalBounds()));
    }

    lastFeedbackDanger = danger;
}

// The unlock cue repaints every second tick until its end time, and once more at the end.
void FerrovaneAudioProcessorEditor::repaintUnlockCue()
{
    const auto end = unlockCueEndMs();
    if (end == 0)
        return;

    const bool pulse = advanceDivider (PropKeys::secretHintRepaintCounter, 2);
    const bool over = FaceWarnings::unlockCueOver (end, juce::Time::getMillisecondCounter());
    if (over || pulse)
        loopRepaint (FaceWarnings::unlockCueArea (layoutTransform(), getLocalBounds()));
    if (over)
        getProperties().set (GameKeys::traceHintEndMs, 0);
}

//==============================================================================
void FerrovaneAudioProcessorEditor::repaintDesignArea (juce::Rectangle<float> designRect, int left, int top, int right,
                                                       int bottom)
{
    loopRepaint (designAreaInWindow (designRect, left, top, right, bottom));
}

void FerrovaneAudioProcessorEditor::loopRepaint (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;
    repaint (area);
    if (onLoopRepaint != nullptr)
        onLoopRepaint (area);
}

// A child repaints only itself; the observer hears of its bounds.
void FerrovaneAudioProcessorEditor::loopRepaint (juce::Component& child)
{
    child.repaint();
    if (onLoopRepaint != nullptr)
        onLoopRepaint (child.getBounds());
}

juce::Rectangle<int> FerrovaneAudioProcessorEditor::presetBarRepaintArea() const
{
    const int margin = roundHalfAway (12.0 * uiScale);
    return designAreaInWindow (design::presetBar, margin, margin, margin, margin);
}

void FerrovaneAudioProcessorEditor::repaintPresetBarArea()
{
    loopRepaint (presetBarRepaintArea());
}

void FerrovaneAudioProcessorEditor::repaintLofiIndicatorArea()
{
    repaintDesignArea (design::lofiPlusIndicator, 6, 6, 6, 6);
}
