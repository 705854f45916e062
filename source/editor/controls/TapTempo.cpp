/*
 * Measures the time between presses of TAP, averages the recent intervals and writes the result to
 * the time parameter. lastTapMs holds the open sequence and is negative when there is none;
 * intervals holds the accepted gaps. The first tap only starts the clock, so a time is set from
 * the second tap onwards. The UI loop closes the sequence through endSequenceIfDue, using the same
 * clock as the taps.
 */
#include "editor/controls/TapTempo.h"

#include "editor/controls/ParameterReads.h"
#include "editor/controls/TimeModeSwitch.h"
#include "editor/controls/UndoableAttachments.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double shortestIntervalMs = 100.0;
constexpr double longestIntervalMs = 2000.0;
// Longer than the longest interval, so a tap at the 2000 ms limit still finds its sequence open.
constexpr double sequenceTimeoutMs = 2100.0;
constexpr int intervalsAveraged = 3;
constexpr const char* tapUndoStepName = "TAP DELAY TIME";

double average (const juce::Array<double>& values)
{
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    return values.isEmpty() ? 0.0 : sum / values.size();
}
} // namespace

TapTempo::TapTempo (FerrovaneAudioProcessor& p, ImageToggleButton& button, SmartKnob& knob, TimeModeSwitch& modes,
                    std::function<double()> clock, Display d)
    : processor (p),
      tapButton (button),
      timeKnob (knob),
      timeModes (modes),
      clockMs (std::move (clock)),
      display (std::move (d))
{
}

void TapTempo::attach()
{
    tapButton.onClick = [this] { tap(); };
}

void TapTempo::lightButton()
{
    tapButton.showToggleState (true, juce::dontSendNotification);
    tapButton.repaint();
}

void TapTempo::tap()
{
    if (parameterReads::isPresentAndOff (processor.apvts, ParamIds::power))
        return;

    if (display.closeField != nullptr)
        display.closeField();
    timeKnob.closeInlineEditor();

    const double now = clockMs();

    if (lastTapMs < 0.0)
    {
        lastTapMs = now;
        intervals.clearQuick();
        lightButton();
        return;
    }

    const double interval = now - lastTapMs;
    // Updated before the checks, so after a rejected interval the next one is measured from this
    // tap.
    lastTapMs = now;

    if (interval < shortestIntervalMs || interval > longestIntervalMs)
    {
        intervals.clearQuick();
        lightButton();
        return;
    }

    if (! intervals.isEmpty())
    {
        const double mean = average (intervals);
        // With a mean of 500 ms the allowance is 175 ms, so 325 to 675 is accepted. With 200 ms,
        // 35 % would be only 70, so the 80 ms floor applies and 120 to 280 is accepted.
        if (std::abs (interval - mean) > std::max (0.35 * mean, 80.0))
        {
            intervals.clearQuick();
            lightButton();
            return;
        }
    }

    intervals.add (interval);
    // Drops the oldest first, so the mean follows a gradual change of tempo.
    while (intervals.size() > intervalsAveraged)
        intervals.remove (0);

    const double mean = average (intervals);

    // A sequence is one undo step: the first tap that sets a time opens it, later taps add to
    // it while no other edit has opened a step in between. From HOST the step also holds the
    // switch to ms, and is named for the mode change.
    if (undoStep == 0 || undoStep != undoStepsOpenedSoFar())
    {
        // The name is chosen before switchTo below changes the mode, and the step is opened first
        // so that the switch falls inside it.
        openUndoStep (processor, timeModes.mode() == TimeModeSwitch::msMode ? tapUndoStepName
                                                                           : TimeModeSwitch::undoStepName);
        // Read after opening, so the count includes this step; a different count at a later tap
        // means another edit came in between.
        undoStep = undoStepsOpenedSoFar();
    }

    if (timeModes.mode() != TimeModeSwitch::msMode)
        timeModes.switchTo (TimeModeSwitch::msMode);

    // Maps 1 to 2000 ms onto 0 to 1: a mean of 500 ms gives 499 / 1999, about 0.25.
    const float value = juce::jlimit (0.0f, 1.0f,
                                      (float) ((std::clamp (mean, shortestIntervalMs, longestIntervalMs) - 1.0) / 1999.0));

    if (auto* time = processor.apvts.getParameter (ParamIds::time))
    {
        time->beginChangeGesture();
        time->setValueNotifyingHost (value);
        time->endChangeGesture();
    }

    // The parameter already has the value, so the knob is moved without sending it again.
    timeKnob.setValue (value, juce::dontSendNotification);
    if (display.showNewTime != nullptr)
        display.showNewTime();
    lightButton();
}

void TapTempo::endSequenceIfDue (double now, bool powerOff)
{
    // After a last tap at 10000 ms, the sequence ends on the first tick later than 12100 ms, or at
    // once when the power is off.
    if (lastTapMs < 0.0 || ! (powerOff || now - lastTapMs > sequenceTimeoutMs))
        return;

    lastTapMs = -1.0;
    intervals.clearQuick();
    undoStep = 0;
    tapButton.showToggleState (false, juce::dontSendNotification);
    tapButton.repaint();
}
