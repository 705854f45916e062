/*
 * Pairs parameter identifiers with controls in two tables, then walks each table to name the
 * control and create its attachment. The attachments are owned here and last as long as this
 * object.
 */
#include "editor/controls/ControlAttachments.h"

#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

namespace
{
constexpr int accessibleNameLength = 64;
} // namespace

ControlAttachments::ControlAttachments (FerrovaneAudioProcessor& p, const WindowControls& c)
    : processor (p),
      controls (c)
{
}

// Meant to run once: a second call would append another attachment for each control already bound.
void ControlAttachments::attach()
{
    auto& tree = processor.apvts;
    const auto& c = controls;

    const std::pair<const char*, juce::Slider*> knobs[] = {
        { ParamIds::time, &c.time },         { ParamIds::feedback, &c.feedback }, { ParamIds::mix, &c.mix },
        { ParamIds::stereo, &c.stereo },     { ParamIds::lpf, &c.lpf },           { ParamIds::hpf, &c.hpf },
        { ParamIds::lofiAmt, &c.lofiAmount }, { ParamIds::lrOffset, &c.offset },  { ParamIds::outGain, &c.outGain },
    };
    const std::pair<const char*, ImageToggleButton*> switches[] = {
        { ParamIds::pingpong, &c.pingPong }, { ParamIds::lofiOn, &c.lofi }, { ParamIds::lofiPlus, &c.lofiPlus },
        { ParamIds::xWide, &c.xWide },       { ParamIds::duck, &c.duck },   { ParamIds::power, &c.power },
    };

    // These four are in neither table, so no parameter can supply their names.
    c.filterLink.setTitle ("Filter link");
    c.hostMode.setTitle ("Host tempo sync");
    c.msMode.setTitle ("Milliseconds");
    c.tap.setTitle ("Tap tempo");

    for (const auto& [parameterId, knob] : knobs)
    {
        // A null parameter skips both the name and the attachment, and the loop goes on with the
        // next control.
        if (auto* parameter = tree.getParameter (parameterId))
        {
            knob->setTitle (parameter->getName (accessibleNameLength));
            knobAttachments.push_back (std::make_unique<UndoableSliderAttachment> (processor, *parameter, *knob));
        }
    }

    for (const auto& [parameterId, button] : switches)
    {
        if (auto* parameter = tree.getParameter (parameterId))
        {
            button->setTitle (parameter->getName (accessibleNameLength));
            switchAttachments.push_back (std::make_unique<UndoableButtonAttachment> (processor, *parameter, *button));
        }
    }
}
