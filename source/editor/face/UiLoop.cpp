#include "editor/PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorGeometry.h"
#include "processor/AudioMath.h"

#include <cmath>

// The window's timer is the UI's main loop: every 50 ms it ends a stale tap sequence, runs
// the enable and dim pass when the power changes, feeds the meters, follows undo and redo,
// refreshes the display text, keeps the LoFi, LoFi+ and offset controls and the stereo
// controls in line with the parameters, and sends the filter pair parked by the link knob.
// Work that need not run on every tick is spread over dividers kept in the editor's
// properties.
//
// Not here yet: the hidden game's ticks, the click blocking it needs, the DANGER pulse and
// the unlock cue's repaints.

namespace
{
const juce::Identifier lastPowerOnKey { "mga_lastPowerOn" };
const juce::Identifier mainUiStateAppliedKey { "mga_mainUiStateApplied" };
const juce::Identifier meterUpdateCounterKey { "mga_meterUpdateCounter" };
const juce::Identifier lastInMeterDbKey { "mga_lastInMeterDb" };
const juce::Identifier lastOutMeterDbKey { "mga_lastOutMeterDb" };
const juce::Identifier lastInMeterClipKey { "mga_lastInMeterClip" };
const juce::Identifier lastOutMeterClipKey { "mga_lastOutMeterClip" };
const juce::Identifier undoRedoPollCounterKey { "mga_undoRedoPollCounter" };
const juce::Identifier lastCanUndoKey { "mga_lastCanUndo" };
const juce::Identifier lastCanRedoKey { "mga_lastCanRedo" };
const juce::Identifier displayUpdateCounterKey { "mga_displayUpdateCounter" };
const juce::Identifier switchUiSyncCounterKey { "mga_switchUiSyncCounter" };
const juce::Identifier lastLofiPlusOnKey { "mga_lastLofiPlusOn" };
const juce::Identifier uiSyncCounterKey { "mga_uiSyncCounter" };
} // namespace

void FerrovaneAudioProcessorEditor::timerCallback()
{
    const bool powerMissing = audioProcessor.apvts.getParameter (ParamIds::power) == nullptr;
    endTapSequenceIfDue (nowMs(), ! powerMissing && ! isParameterOn (ParamIds::power, true));

    if (secretModeActive)
        return;

    const bool powerOn = isParameterOn (ParamIds::power, true);
    runEnableAndDimPass (powerOn);

    if (advanceDivider (meterUpdateCounterKey, 2))
        refreshMeters();

    if (advanceDivider (undoRedoPollCounterKey, 4))
        pollUndoRedo();

    const bool displayChanged = advanceDivider (displayUpdateCounterKey, 2) && refreshDisplayText();

    if (advanceDivider (switchUiSyncCounterKey, 4))
        syncSwitches (powerOn);

    syncStereoControls();
    sendPendingFilterLinkPair();

    if (displayChanged)
        repaintDisplayArea();

    if (monoWarningShown)
        repaintMonoWarningBadge (ferrovane::roundHalfAway (10.0 * uiScale));
}

//==============================================================================
bool FerrovaneAudioProcessorEditor::advanceDivider (const juce::Identifier& key, int period)
{
    auto& props = getProperties();
    const int counter = ((int) props.getWithDefault (key, 0) + 1) % period;
    props.set (key, counter);
    return counter == 0;
}

void FerrovaneAudioProcessorEditor::runEnableAndDimPass (bool powerOn)
{
    auto& props = getProperties();
    const bool lastPowerOn = props.getWithDefault (lastPowerOnKey, true);
    const bool applied = props.getWithDefault (mainUiStateAppliedKey, false);
    props.set (lastPowerOnKey, powerOn);

    if (lastPowerOn == powerOn && applied)
        return;

    props.set (mainUiStateAppliedKey, true);
    applyEnableAndDimRule (powerOn, EnablePass::full);
    repaint();
}

void FerrovaneAudioProcessorEditor::refreshMeters()
{
    auto& props = getProperties();

    auto takeLevel = [&props] (MiniLedMeter& meter, const juce::Identifier& key, float levelDb)
    {
        const double stored = props.getWithDefault (key, -9999.0);
        if (! (stored < -9000.0 || std::abs ((double) levelDb - stored) >= 0.5))
            return;

        props.set (key, (double) levelDb);
        const float shown = juce::jlimit (-100.0f, 0.0f, levelDb);
        if (std::abs (shown - meter.levelDb) > 0.05f)
        {
            meter.levelDb = shown;
            meter.repaint();
        }
    };

    auto takeClip = [&props] (MiniLedMeter& meter, const juce::Identifier& key, int hold)
    {
        const bool clip = hold > 0;
        if (clip == (bool) props.getWithDefault (key, false))
            return;

        props.set (key, clip);
        if (meter.clipped != clip)
        {
            meter.clipped = clip;
            meter.repaint();
        }
    };

    takeLevel (inputMeter, lastInMeterDbKey, audioProcessor.inputMeterDb.load());
    takeLevel (outputMeter, lastOutMeterDbKey, audioProcessor.outputMeterDb.load());
    takeClip (inputMeter, lastInMeterClipKey, audioProcessor.inputClipHold.load());
    takeClip (outputMeter, lastOutMeterClipKey, audioProcessor.outputClipHold.load());
}

void FerrovaneAudioProcessorEditor::pollUndoRedo()
{
    auto& props = getProperties();
    const bool canUndo = audioProcessor.canUndo();
    const bool canRedo = audioProcessor.canRedo();
    const bool lastCanUndo = props.getWithDefault (lastCanUndoKey, canUndo);
    const bool lastCanRedo = props.getWithDefault (lastCanRedoKey, canRedo);
    props.set (lastCanUndoKey, canUndo);
    props.set (lastCanRedoKey, canRedo);

    if (canUndo != lastCanUndo || canRedo != lastCanRedo)
    {
        const int margin = ferrovane::roundHalfAway (12.0 * uiScale);
        const auto area = designAreaInWindow (ferrovane::design::presetBar, margin, margin, margin, margin);
        if (! area.isEmpty())
            repaint (area);
    }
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
    const bool lofiOn = isParameterOn (ParamIds::lofiOn, false);

    if (lofiOn != lastLofiOn)
    {
        lastLofiOn = lofiOn;
        if (! lofiOn)
            lofiAmtKnob.closeInlineEditor();
        lofiAmtKnob.setEnabled (lofiOn && powerOn);
        lofiAmtKnob.inlineEditEnabled = lofiOn && powerOn;
        lofiAmtKnobLook.dimmed = ! lofiOn;
        lofiAmtKnob.repaint();
    }

    auto& lofiPlusProperties = lofiPlusButton.getProperties();
    if (lofiOn != (bool) lofiPlusProperties.getWithDefault (lastLofiPlusOnKey, false))
    {
        lofiPlusProperties.set (lastLofiPlusOnKey, lofiOn);
        if (auto* lofiPlus = audioProcessor.apvts.getParameter (ParamIds::lofiPlus))
            lofiPlus->setValueNotifyingHost (lofiOn ? 1.0f : 0.0f);
        lofiPlusButton.setImages (lofiOn ? lofiPlusOnImage : lofiPlusOffImage, lofiPlusOnImage, lofiPlusOnImage);
        lofiPlusButton.setToggleState (lofiOn, juce::dontSendNotification);
        lofiPlusButton.repaint();

        const auto area = designAreaInWindow (ferrovane::design::lofiPlusIndicator, 6, 6, 6, 6);
        if (! area.isEmpty())
            repaint (area);
    }

    const bool pingpongOn = isParameterOn (ParamIds::pingpong, false);
    if (pingpongOn != lastPingPong)
    {
        lastPingPong = pingpongOn;
        const bool enabled = powerOn && isStereoOutput() && ! pingpongOn;
        if (! enabled)
            lrOffsetKnob.closeInlineEditor();
        lrOffsetKnob.setEnabled (enabled);
        lrOffsetKnob.inlineEditEnabled = enabled;
        lrOffsetKnobLook.dimmed = ! enabled;
        lrOffsetKnob.repaint();
    }
}

void FerrovaneAudioProcessorEditor::syncStereoControls()
{
    const bool pending = stereoSyncPending.exchange (false);

    if (advanceDivider (uiSyncCounterKey, 4) || pending)
    {
        syncMonoOutUiState (false);
        syncStereoUiFromParams (pending);
    }
}
