/*
 * Turns the motion of an endless knob into shifts of a band held as a centre and a width. The
 * start of a drag reads the band from the parameters, each value change moves the centre and parks
 * the resulting pair, and sendPendingPair later writes that pair to the parameters. The callbacks
 * share the drag and pending records, so the start has to run before value changes have an effect.
 * All positions are in the range 0 to 1.
 */
#include "editor/controls/FilterLink.h"

#include "editor/controls/ParameterReads.h"
#include "editor/controls/UndoableAttachments.h"
#include "engine/AudioMath.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <cmath>

namespace
{
constexpr float maxStep = 0.075f;         // largest knob move taken from one change
constexpr float minMove = 0.00055f;       // smaller moves are dropped
constexpr float applyThreshold = 0.0021f; // movement gathered before the band moves
constexpr float bandFollow = 0.6f;        // band movement per knob movement
// Differences up to this size, in the 0 to 1 range, are not sent.
constexpr double sendTolerance = 5.0e-4;
constexpr int dragPixelsPerTurn = 300;
constexpr int linkKnobPopupHideDelayMs = 2000;
} // namespace

FilterLink::FilterLink (FerrovaneAudioProcessor& p, SmartKnob& link, SmartKnob& hpf, SmartKnob& lpf,
                        std::function<void()> closeEditors)
    : processor (p),
      linkKnob (link),
      hpfKnob (hpf),
      lpfKnob (lpf),
      closeInlineEditors (std::move (closeEditors))
{
}

//==============================================================================
juce::String FilterLink::formatPercent (double value)
{
    return juce::String (ferrovane::roundHalfAway (juce::jlimit (0.0, 1.0, value) * 100.0)) + "%";
}

// Text without digits, signs or points counts as 0, and the result is held in range: "45 %" gives
// 0.45 and "150" gives 1.
double FilterLink::parsePercent (const juce::String& text)
{
    const auto number = text.trim().toLowerCase().removeCharacters ("%").retainCharacters ("0123456789.-+");
    const double percent = number.isEmpty() ? 0.0 : number.getDoubleValue();
    return juce::jlimit (0.0, 100.0, percent) / 100.0;
}

void FilterLink::configureKnob (ImageKnobLookAndFeel& look)
{
    auto& knob = linkKnob;
    knob.setLookAndFeel (&look);
    // One full turn without end stops: the value jumps between 1 and 0 at the top, which
    // valueChanged has to undo.
    knob.setRotaryParameters (0.0f, juce::MathConstants<float>::twoPi, false);
    knob.inlineEditEnabled = false;
    knob.setPopupDisplayEnabled (false, false, nullptr, linkKnobPopupHideDelayMs);
    knob.setVelocityBasedMode (false);
    knob.setMouseDragSensitivity (dragPixelsPerTurn);
    knob.setScrollWheelEnabled (false);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setValue (0.5, juce::dontSendNotification);
    knob.setDoubleClickReturnValue (true, 0.5);
    knob.snapPoints.clear();
    knob.textFromValueFunction = [] (double v) { return formatPercent (v); };
    knob.valueFromTextFunction = [] (const juce::String& t) { return parsePercent (t); };
}

// Each of these members holds a single handler, so assigning one again elsewhere would replace
// what is set here.
void FilterLink::connect()
{
    linkKnob.onDragStart = [this] { dragStarted(); };
    linkKnob.onDragEnd = [this] { dragEnded(); };
    linkKnob.onValueChange = [this] { valueChanged(); };

    hpfHeld = false;
    lpfHeld = false;

    hpfKnob.onDragStart = [this]
    {
        closeInlineEditors();
        hpfHeld = true;
    };
    hpfKnob.onDragEnd = [this] { hpfHeld = false; };

    lpfKnob.onDragStart = [this]
    {
        closeInlineEditors();
        lpfHeld = true;
    };
    lpfKnob.onDragEnd = [this] { lpfHeld = false; };
}

//==============================================================================
void FilterLink::dragStarted()
{
    closeInlineEditors();

    // A pair parked by the previous drag goes out first, so that the band starts from what
    // the filter knobs show and the parameters never miss a value the knobs showed.
    if (pending.waiting)
        sendPendingPair();

    // Opened only after the parked pair has gone out, so that the earlier drag's last values are
    // sent before this step begins.
    openUndoStep (processor, "FILTER LINK");

    drag.active = true;
    drag.accumulated = 0.0;

    float h = parameterReads::raw (processor.apvts, ParamIds::hpf, 0.0f);
    float l = parameterReads::raw (processor.apvts, ParamIds::lpf, 1.0f);
    drag.previousKnob = linkKnob.getValue();
    pending.waiting = false;

    // A filter at its end stop counts as slightly inside it.
    h = juce::jlimit (0.0f, 1.0f, h);
    l = juce::jlimit (0.0f, 1.0f, l);
    // With the filters fully open, 0 and 1 become 0.01 and 0.99: width 0.98, centre 0.5. The
    // centre can then move between 0.49 and 0.51, whereas a width of 1 would leave it no room at
    // all.
    if (h <= 0.0001f)
        h = 0.01f;
    if (l >= 0.9999f)
        l = 0.99f;

    // The lower limit gives two equal cut-offs a band 0.02 wide.
    drag.width = (double) juce::jlimit (0.02f, 1.0f, std::abs (l - h));
    drag.centre = (double) ((h + l) / 2.0f);

    setGesturesOpen (true);
}

void FilterLink::valueChanged()
{
    if (! drag.active)
        return;

    const float width = (float) drag.width;
    const float centre = (float) drag.centre;
    const float previous = (float) drag.previousKnob;
    const float k = (float) linkKnob.getValue();
    // Stored before any of the early returns below, so a dropped move is not made up for by the
    // next change.
    drag.previousKnob = (double) k;

    // Crossing the wrap point of the endless knob counts as a small move.
    float diff = k - previous;
    // From 0.98 to 0.02 the plain difference is -0.96; adding 1 gives the 0.04 that the knob
    // really turned.
    if (diff > 0.5f)
        diff -= 1.0f;
    if (diff < -0.5f)
        diff += 1.0f;

    const float step = juce::jlimit (-maxStep, maxStep, diff);
    const float half = width * 0.5f;

    // At an edge, further outward movement is not gathered, so turning back does not first have to
    // work it off. The small margin absorbs float rounding.
    const bool pushesOutAtBottom = step < 0.0f && centre <= half + 1.0e-6f;
    const bool pushesOutAtTop = step > 0.0f && centre >= 1.0f - half - 1.0e-6f;
    if (pushesOutAtBottom || pushesOutAtTop || std::abs (diff) < minMove)
        return;

    // Slow turns add up: two moves of 0.0015 give 0.003, which passes the threshold and shifts the
    // band by 0.0018. Moves in opposite directions cancel out.
    const float accum = (float) drag.accumulated + step;
    if (std::abs (accum) < applyThreshold)
    {
        drag.accumulated = (double) accum;
        return;
    }

    drag.accumulated = 0.0;
    // Holding the centre half a width from both ends keeps the pair in range without changing its
    // distance. With centre 0.5, width 0.4 and 0.05 gathered, the centre becomes 0.53 and the pair
    // 0.33 and 0.73. One change shifts the band by at most 0.045.
    const float newCentre = juce::jlimit (half, 1.0f - half,
                                          centre + bandFollow * juce::jlimit (-maxStep, maxStep, accum));
    const float pendingH = newCentre - half;
    const float pendingL = newCentre + half;

    drag.centre = (double) newCentre;
    // A newer pair overwrites one not yet sent, so several changes between two ticks result in one
    // update.
    pending.hpf = (double) pendingH;
    pending.lpf = (double) pendingL;
    pending.waiting = true;

    // The knob the user holds is left where the user put it.
    if (! hpfHeld)
        hpfKnob.setValue (juce::jlimit (0.0f, 1.0f, pendingH), juce::dontSendNotification);
    if (! lpfHeld)
        lpfKnob.setValue (juce::jlimit (0.0f, 1.0f, pendingL), juce::dontSendNotification);

    hpfKnob.repaint();
    lpfKnob.repaint();
}

void FilterLink::dragEnded()
{
    // A pair still parked is not sent here; it waits for the next sendPendingPair or the next
    // drag.
    drag.active = false;
    drag.previousKnob = linkKnob.getValue();

    // The flag pairs each end with an earlier begin, so an end without a start closes nothing.
    if (drag.gestureOpen)
        setGesturesOpen (false);
}

// Begins or ends a change gesture on "hpf" and "lpf" (each where the parameter exists).
void FilterLink::setGesturesOpen (bool open)
{
    drag.gestureOpen = open;
    for (auto* id : { ParamIds::hpf, ParamIds::lpf })
    {
        if (auto* parameter = processor.apvts.getParameter (id))
        {
            if (open)
                parameter->beginChangeGesture();
            else
                parameter->endChangeGesture();
        }
    }
}

void FilterLink::sendPendingPair()
{
    if (! pending.waiting)
        return;

    // Cleared before the parameters are set, since their listeners run during that call and a
    // nested call then finds nothing to send.
    pending.waiting = false;

    const double pair[] = { juce::jlimit (0.0, 1.0, pending.hpf), juce::jlimit (0.0, 1.0, pending.lpf) };
    const char* ids[] = { ParamIds::hpf, ParamIds::lpf };

    for (int i = 0; i < 2; ++i)
        if (auto* parameter = processor.apvts.getParameter (ids[i]))
            if (std::abs ((double) parameter->getValue() - pair[i]) > sendTolerance)
                parameter->setValueNotifyingHost ((float) pair[i]);
}
