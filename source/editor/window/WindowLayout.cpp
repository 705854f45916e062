/*
 * Maps each control's design rectangle through the face's transform and sets the result as its
 * bounds. Most controls go through one table; the meters and the two layers follow with their own
 * arithmetic. Nothing is kept between calls, so a new transform or window size needs another
 * place().
 */
#include "editor/window/WindowLayout.h"

#include "editor/face/FaceWarnings.h"
#include "engine/AudioMath.h"

#include <algorithm>
#include <utility>

namespace design = ferrovane::design;
using ferrovane::roundHalfAway;

void WindowLayout::place (const design::LayoutTransform& transform, juce::Rectangle<int> window) const
{
    const std::pair<juce::Component&, const juce::Rectangle<float>&> placements[] = {
        { controls.timeKnob, design::timeKnob },
        { controls.feedbackKnob, design::feedbackKnob },
        { controls.mixKnob, design::mixKnob },
        { controls.stereoKnob, design::stereoKnob },
        { controls.lpfKnob, design::lpfKnob },
        { controls.hpfKnob, design::hpfKnob },
        { controls.outGainKnob, design::outGainKnob },
        { controls.lofiAmtKnob, design::lofiAmtKnob },
        { controls.lrOffsetKnob, design::lrOffsetKnob },
        { controls.filterLinkKnob, design::filterLinkKnob },
        { controls.pingPongSwitch, design::pingPongSwitch },
        { controls.lofiSwitch, design::lofiSwitch },
        { controls.lofiPlusIndicator, design::lofiPlusIndicator },
        { controls.xWideSwitch, design::xWideSwitch },
        { controls.duckSwitch, design::duckSwitch },
        { controls.hostModeButton, design::hostModeButton },
        { controls.msModeButton, design::msModeButton },
        { controls.tapButton, design::tapButton },
        { controls.powerSwitch, design::powerSwitch },
    };

    const float s = transform.scale;

    for (const auto& [component, rect] : placements)
    {
        auto bounds = transform.map (rect);
        // The shift grows with the face: at scale 2 the knob moves 6 px left and 4 px up.
        if (&component == &controls.lofiAmtKnob)
            bounds.translate (roundHalfAway (-3.0 * s), roundHalfAway (-2.0 * s));
        component.setBounds (bounds);
    }

    // The meters sit a little inside their slots.
    const int inset = roundHalfAway (1.5 * s);
    auto placeMeter = [&transform, inset] (juce::Component& meter, juce::Rectangle<float> rect)
    {
        const auto mapped = transform.map (rect);
        // Both sides lose the inset, so at scale 2 a 20 px wide meter becomes 14 px; the max keeps
        // a very narrow one from getting a negative width.
        meter.setBounds (mapped.getX() + inset, mapped.getY(), std::max (0, mapped.getWidth() - 2 * inset),
                         mapped.getHeight());
    };
    placeMeter (controls.inputMeter, design::inputMeter);
    placeMeter (controls.outputMeter, design::outputMeter);

    // Reads the feedback knob's bounds, so it must come after the loop that sets them.
    controls.overloadRingsLayer.setBounds (FaceWarnings::overloadRingsArea (controls.feedbackKnob.getBounds(), s, window));
    controls.knobBubbleLayer.setBounds (window);
}
