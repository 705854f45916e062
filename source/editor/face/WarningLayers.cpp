#include "editor/PluginEditor.h"

#include "editor/EditorPropertyKeys.h"
#include "editor/game/GameProperties.h"
#include "editor/face/FacePaintCache.h"
#include "editor/face/FaceWarnings.h"
#include "processor/ParameterIds.h"

// The face's warning layers: the unlock cue (drawn between the display and the LoFi+
// indicator), the MONO WARNING badge and the DANGER label (drawn after the indicator, under
// the power veil) and the feedback overload rings (drawn over the controls). The UI loop
// repaints their areas; what they draw is their own.

ferrovane::design::LayoutTransform FerrovaneAudioProcessorEditor::layoutTransform() const
{
    return { uiScale, uiOffsetX, uiOffsetY };
}

FaceWarnings::FontSource FerrovaneAudioProcessorEditor::warningFont() const
{
    return [this] (float height) { return getDisplayFont (height); };
}

std::optional<float> FerrovaneAudioProcessorEditor::feedbackRawValue() const
{
    if (! hasParameter (ParamIds::feedback))
        return std::nullopt;
    return getRawValue (ParamIds::feedback, 0.0f);
}

juce::uint32 FerrovaneAudioProcessorEditor::unlockCueEndMs() const
{
    return (juce::uint32) (juce::int64) getProperties().getWithDefault (GameKeys::traceHintEndMs, 0);
}

void FerrovaneAudioProcessorEditor::paintUnlockCueLayer (juce::Graphics& g)
{
    const auto end = unlockCueEndMs();
    const auto now = juce::Time::getMillisecondCounter();
    const auto powerRaw = hasParameter (ParamIds::power) ? std::optional<float> (getRawValue (ParamIds::power, 1.0f))
                                                         : std::nullopt;
    if (FaceWarnings::unlockCueShown (powerRaw, isGameModeActive(), end, now))
        FaceWarnings::drawUnlockCue (g, layoutTransform(), FaceWarnings::unlockCueLevel (end, now),
                                     juce::Time::getMillisecondCounterHiRes());
}

void FerrovaneAudioProcessorEditor::paintWarningLayers (juce::Graphics& g)
{
    const auto t = layoutTransform();
    const auto font = warningFont();
    if (stereoControls.isMonoWarningShown())
        FaceWarnings::drawMonoWarning (g, t, font, juce::Time::getMillisecondCounterHiRes() / 1000.0);
    const auto feedback = feedbackRawValue();
    if (FaceWarnings::dangerLevel (feedback).has_value())
    {
        FaceWarnings::drawDangerLabel (g, t, font, feedback);
        return;
    }

    // Below 100 % the label does not move: it is drawn once per window size and copied.
    const FacePaintCache::Placement placement { t.scale, t.offsetX, t.offsetY, getLocalBounds() };
    paintCache().darkDangerLabel.paint (
        g, placement, [&] { return FaceWarnings::dangerLabelArea (t, font, getLocalBounds()); },
        [&] (juce::Graphics& layer) { FaceWarnings::drawDangerLabel (layer, t, font, feedback); });
}

void FerrovaneAudioProcessorEditor::paintOverloadRings (juce::Graphics& g)
{
    const auto feedback = feedbackRawValue();
    if (FaceWarnings::overloadRingsShown (feedback))
        FaceWarnings::drawOverloadRings (g, feedbackKnob.getBounds(), *feedback,
                                         juce::Time::getMillisecondCounterHiRes() / 1000.0);
}
