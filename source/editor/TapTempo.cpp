#include "PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double shortestIntervalMs = 100.0;
constexpr double longestIntervalMs = 2000.0;
constexpr double sequenceTimeoutMs = 2100.0;
constexpr int intervalsAveraged = 3;

double average (const juce::Array<double>& values)
{
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    return values.isEmpty() ? 0.0 : sum / values.size();
}
} // namespace

// Turns a series of taps into a delay time in milliseconds: each accepted interval between
// two taps joins the last three, and their mean sets "time". An interval out of range, or
// one that strays too far from the mean, starts a new sequence from that tap.
void FerrovaneAudioProcessorEditor::handleTapButtonClick()
{
    if (audioProcessor.apvts.getParameter (ParamIds::power) != nullptr && ! isParameterOn (ParamIds::power, true))
        return;

    timeDisplay.endEdit();
    timeKnob.closeInlineEditor();

    const double now = nowMs();

    auto lightTapButton = [this]
    {
        tapButton.showToggleState (true, juce::dontSendNotification);
        tapButton.repaint();
    };

    if (lastTapMs < 0.0)
    {
        lastTapMs = now;
        tapIntervals.clearQuick();
        lightTapButton();
        return;
    }

    const double interval = now - lastTapMs;
    lastTapMs = now;

    if (interval < shortestIntervalMs || interval > longestIntervalMs)
    {
        tapIntervals.clearQuick();
        lightTapButton();
        return;
    }

    if (! tapIntervals.isEmpty())
    {
        const double mean = average (tapIntervals);
        if (std::abs (interval - mean) > std::max (0.35 * mean, 80.0))
        {
            tapIntervals.clearQuick();
            lightTapButton();
            return;
        }
    }

    tapIntervals.add (interval);
    while (tapIntervals.size() > intervalsAveraged)
        tapIntervals.remove (0);

    const double mean = average (tapIntervals);

    // A sequence is one undo step: the first tap that sets a time opens it (with the switch
    // from HOST to ms when it comes from HOST), later taps add to it while no other edit has
    // opened a step in between.
    if (tapUndoStep == 0 || tapUndoStep != undoStepsOpenedSoFar())
    {
        openUndoStep (audioProcessor, "TAP DELAY TIME");
        tapUndoStep = undoStepsOpenedSoFar();
    }

    if (uiTimeMode.load() != 1)
        switchTimeMode (1);

    const float value = juce::jlimit (0.0f, 1.0f,
                                      (float) ((std::clamp (mean, shortestIntervalMs, longestIntervalMs) - 1.0) / 1999.0));

    if (auto* time = audioProcessor.apvts.getParameter (ParamIds::time))
    {
        time->beginChangeGesture();
        time->setValueNotifyingHost (value);
        time->endChangeGesture();
    }

    timeKnob.setValue (value, juce::dontSendNotification);
    timeDisplay.updateText();
    repaintDisplayArea();
    lightTapButton();
}

void FerrovaneAudioProcessorEditor::endTapSequenceIfDue (double now, bool powerOff)
{
    if (lastTapMs < 0.0 || ! (powerOff || now - lastTapMs > sequenceTimeoutMs))
        return;

    lastTapMs = -1.0;
    tapIntervals.clearQuick();
    tapUndoStep = 0;
    tapButton.showToggleState (false, juce::dontSendNotification);
    tapButton.repaint();
}

void FerrovaneAudioProcessorEditor::repaintDisplayArea()
{
    const auto area = designAreaInWindow (ferrovane::design::display, 5, 5, 7, 7);
    if (! area.isEmpty())
        repaint (area);
}
