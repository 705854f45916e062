#include "PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorPropertyKeys.h"
#include "processor/AudioMath.h"

#include <cmath>

// The small endless knob between the HPF and LPF knobs slides the filter band as a whole:
// it moves the high-pass and low-pass cut-offs together and keeps their distance. During a
// drag the new pair shows on the two filter knobs at once and is parked in the link knob's
// props; the UI loop sends it to the parameters on its next tick. A whole drag is one
// undo step, "FILTER LINK".

namespace
{
using PropKeys::linkDragging;
using PropKeys::linkAccum;
using PropKeys::linkPrevKnob;
using PropKeys::linkDelta;
using PropKeys::linkCenter;
using PropKeys::linkGestureActive;
using PropKeys::linkPendingH;
using PropKeys::linkPendingL;
using PropKeys::linkHasPending;
using PropKeys::hpfDragging;
using PropKeys::lpfDragging;

constexpr float maxStep = 0.075f;         // largest knob move taken from one change
constexpr float minMove = 0.00055f;       // smaller moves are dropped
constexpr float applyThreshold = 0.0021f; // movement gathered before the band moves
constexpr float bandFollow = 0.6f;        // band movement per knob movement
constexpr double sendTolerance = 5.0e-4;

float getFloat (const juce::NamedValueSet& props, const juce::Identifier& key, double whenAbsent)
{
    return (float) (double) props.getWithDefault (key, whenAbsent);
}
} // namespace

//==============================================================================
juce::String FerrovaneAudioProcessorEditor::formatLinkPercent (double value)
{
    return juce::String (ferrovane::roundHalfAway (juce::jlimit (0.0, 1.0, value) * 100.0)) + "%";
}

double FerrovaneAudioProcessorEditor::parseLinkPercent (const juce::String& text)
{
    const auto number = text.trim().toLowerCase().removeCharacters ("%").retainCharacters ("0123456789.-+");
    const double percent = number.isEmpty() ? 0.0 : number.getDoubleValue();
    return juce::jlimit (0.0, 100.0, percent) / 100.0;
}

void FerrovaneAudioProcessorEditor::configureFilterLinkKnob()
{
    auto& knob = filterLinkKnob;
    knob.setLookAndFeel (&linkKnobLook);
    knob.setRotaryParameters (0.0f, juce::MathConstants<float>::twoPi, false);
    knob.inlineEditEnabled = false;
    knob.setPopupDisplayEnabled (false, false, nullptr, 2000);
    knob.setVelocityBasedMode (false);
    knob.setMouseDragSensitivity (300);
    knob.setScrollWheelEnabled (false);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setValue (0.5, juce::dontSendNotification);
    knob.setDoubleClickReturnValue (true, 0.5);
    knob.snapPoints.clear();
    knob.textFromValueFunction = [] (double v) { return formatLinkPercent (v); };
    knob.valueFromTextFunction = [] (const juce::String& t) { return parseLinkPercent (t); };
}

void FerrovaneAudioProcessorEditor::installFilterKnobDragFlags()
{
    hpfKnob.getProperties().set (hpfDragging, false);
    lpfKnob.getProperties().set (lpfDragging, false);

    hpfKnob.onDragStart = [this]
    {
        closeAllInlineEditors();
        hpfKnob.getProperties().set (hpfDragging, true);
    };
    hpfKnob.onDragEnd = [this] { hpfKnob.getProperties().set (hpfDragging, false); };

    lpfKnob.onDragStart = [this]
    {
        closeAllInlineEditors();
        lpfKnob.getProperties().set (lpfDragging, true);
    };
    lpfKnob.onDragEnd = [this] { lpfKnob.getProperties().set (lpfDragging, false); };
}

//==============================================================================
void FerrovaneAudioProcessorEditor::linkDragStarted()
{
    closeAllInlineEditors();

    auto& props = filterLinkKnob.getProperties();

    // A pair parked by the previous drag goes out first, so that the band starts from what
    // the filter knobs show and the parameters never miss a value the knobs showed.
    if ((bool) props.getWithDefault (linkHasPending, false))
        sendPendingFilterLinkPair();

    openUndoStep (audioProcessor, "FILTER LINK");

    props.set (linkDragging, true);
    props.set (linkAccum, 0.0);

    float h = getRawValue (ParamIds::hpf, 0.0f);
    float l = getRawValue (ParamIds::lpf, 1.0f);
    props.set (linkPrevKnob, filterLinkKnob.getValue());
    props.set (linkHasPending, false);

    // A filter at its end stop counts as slightly inside it.
    h = juce::jlimit (0.0f, 1.0f, h);
    l = juce::jlimit (0.0f, 1.0f, l);
    if (h <= 0.0001f)
        h = 0.01f;
    if (l >= 0.9999f)
        l = 0.99f;

    props.set (linkDelta, (double) juce::jlimit (0.02f, 1.0f, std::abs (l - h)));
    props.set (linkCenter, (double) ((h + l) / 2.0f));

    props.set (linkGestureActive, true);
    for (auto* id : { ParamIds::hpf, ParamIds::lpf })
        if (auto* parameter = audioProcessor.apvts.getParameter (id))
            parameter->beginChangeGesture();
}

void FerrovaneAudioProcessorEditor::linkValueChanged()
{
    auto& props = filterLinkKnob.getProperties();

    if (! (bool) props.getWithDefault (linkDragging, false))
        return;

    const float delta = getFloat (props, linkDelta, 0.3);
    const float centre = getFloat (props, linkCenter, 0.5);
    const float previous = getFloat (props, linkPrevKnob, 0.5);
    const float k = (float) filterLinkKnob.getValue();
    props.set (linkPrevKnob, (double) k);

    // Crossing the wrap point of the endless knob counts as a small move.
    float diff = k - previous;
    if (diff > 0.5f)
        diff -= 1.0f;
    if (diff < -0.5f)
        diff += 1.0f;

    const float step = juce::jlimit (-maxStep, maxStep, diff);
    const float half = delta * 0.5f;

    const bool pushesOutAtBottom = step < 0.0f && centre <= half + 1.0e-6f;
    const bool pushesOutAtTop = step > 0.0f && centre >= 1.0f - half - 1.0e-6f;
    if (pushesOutAtBottom || pushesOutAtTop || std::abs (diff) < minMove)
        return;

    const float accum = getFloat (props, linkAccum, 0.0) + step;
    if (std::abs (accum) < applyThreshold)
    {
        props.set (linkAccum, (double) accum);
        return;
    }

    props.set (linkAccum, 0.0);
    const float newCentre = juce::jlimit (half, 1.0f - half,
                                          centre + bandFollow * juce::jlimit (-maxStep, maxStep, accum));
    const float pendingH = newCentre - half;
    const float pendingL = newCentre + half;

    props.set (linkCenter, (double) newCentre);
    props.set (linkPendingH, (double) pendingH);
    props.set (linkPendingL, (double) pendingL);
    props.set (linkHasPending, true);

    // The knob the user holds is left where the user put it.
    if (! (bool) hpfKnob.getProperties().getWithDefault (hpfDragging, false))
        hpfKnob.setValue (juce::jlimit (0.0f, 1.0f, pendingH), juce::dontSendNotification);
    if (! (bool) lpfKnob.getProperties().getWithDefault (lpfDragging, false))
        lpfKnob.setValue (juce::jlimit (0.0f, 1.0f, pendingL), juce::dontSendNotification);

    hpfKnob.repaint();
    lpfKnob.repaint();
}

void FerrovaneAudioProcessorEditor::linkDragEnded()
{
    auto& props = filterLinkKnob.getProperties();
    props.set (linkDragging, false);
    props.set (linkPrevKnob, filterLinkKnob.getValue());

    if ((bool) props.getWithDefault (linkGestureActive, false))
    {
        props.set (linkGestureActive, false);
        for (auto* id : { ParamIds::hpf, ParamIds::lpf })
            if (auto* parameter = audioProcessor.apvts.getParameter (id))
                parameter->endChangeGesture();
    }
}

void FerrovaneAudioProcessorEditor::sendPendingFilterLinkPair()
{
    auto& props = filterLinkKnob.getProperties();

    if (! (bool) props.getWithDefault (linkHasPending, false))
        return;

    props.set (linkHasPending, false);

    const double pair[] = { juce::jlimit (0.0, 1.0, (double) props.getWithDefault (linkPendingH, 0.0)),
                            juce::jlimit (0.0, 1.0, (double) props.getWithDefault (linkPendingL, 1.0)) };
    const char* ids[] = { ParamIds::hpf, ParamIds::lpf };

    for (int i = 0; i < 2; ++i)
        if (auto* parameter = audioProcessor.apvts.getParameter (ids[i]))
            if (std::abs ((double) parameter->getValue() - pair[i]) > sendTolerance)
                parameter->setValueNotifyingHost ((float) pair[i]);
}
