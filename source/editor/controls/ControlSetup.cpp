/*
 * Prepares the controls before the window is used: knobs get their values and feel from a table,
 * switches their pictures by resource name, and then all are added as children. The functions own
 * none of the objects they are given. Looks are handed to the knobs as plain pointers, so each
 * look has to stay alive for as long as a knob uses it.
 */
#include "editor/controls/ControlSetup.h"

#include "editor/pictures/EmbeddedImages.h"
#include "editor/widgets/TypedValueText.h"
#include "state/ParameterIds.h"

#include <optional>

namespace
{
// Radians clockwise from the top: 1.2 pi is 216 degrees and 2.8 pi is 504, that is 144 degrees one
// turn later. The sweep is 1.6 pi, or 288 degrees, with the gap at the bottom.
constexpr float knobRotaryStart = juce::MathConstants<float>::pi * 1.2f;
constexpr float knobRotaryEnd = juce::MathConstants<float>::pi * 2.8f;
constexpr int knobPopupHideDelayMs = 2000;

// Resource names in the order in which setImages takes the pictures.
struct SwitchPictures
{
    const char* off;
    const char* on;
    const char* pressed;
};

void loadSwitchPictures (ImageToggleButton& button, const SwitchPictures& names)
{
    button.setImages (loadFromBinaryName (names.off), loadFromBinaryName (names.on), loadFromBinaryName (names.pressed));
}
} // namespace

void controlSetup::configureKnobs (const WindowControls& c, const KnobLooks& looks,
                                   const juce::AudioProcessorValueTreeState& tree, juce::Component& bubbleLayer)
{
    struct KnobSetup
    {
        SmartKnob& knob;
        ImageKnobLookAndFeel& look;
        const char* parameterId;
        // In the knob's own units; nullopt means that the knob has no snap point.
        std::optional<double> snapPoint;
    };

    const KnobSetup knobs[] = {
        { c.time, looks.big, ParamIds::time, std::nullopt },
        { c.feedback, looks.big, ParamIds::feedback, 1.0 },
        { c.mix, looks.big, ParamIds::mix, std::nullopt },
        { c.stereo, looks.big, ParamIds::stereo, 1.5 },
        { c.lpf, looks.small, ParamIds::lpf, 1.0 },
        { c.hpf, looks.small, ParamIds::hpf, 0.0 },
        { c.lofiAmount, looks.lofiAmount, ParamIds::lofiAmt, 0.0 },
        { c.offset, looks.offset, ParamIds::lrOffset, std::nullopt },
        { c.outGain, looks.small, ParamIds::outGain, 0.0 },
    };

    for (const auto& setup : knobs)
    {
        auto& knob = setup.knob;
        // The member is a reference, so this is the address of the caller's look and not of
        // something in this local table.
        knob.setLookAndFeel (&setup.look);
        knob.setRotaryParameters (knobRotaryStart, knobRotaryEnd, true);

        // The attachment replaces this by the parameter's default.
        double doubleClickValue = 0.0;
        // The parameter keeps its default in the range 0 to 1, while the knob needs it in real
        // units, hence the conversion. A missing parameter leaves 0.
        if (auto* parameter = tree.getParameter (setup.parameterId))
            doubleClickValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        knob.setDoubleClickReturnValue (true, doubleClickValue);
        knob.setPopupDisplayEnabled (true, true, &bubbleLayer, knobPopupHideDelayMs);

        knob.inlineValueForm = typedValueFormFor (setup.parameterId);

        // Emptied first, so that configuring a knob again does not pile up points.
        knob.snapPoints.clear();
        if (setup.snapPoint.has_value())
            knob.snapPoints.push_back (*setup.snapPoint);
    }

    // Has to follow the loop, which has just switched the bubble on for all nine knobs, this one
    // included.
    c.time.setPopupDisplayEnabled (false, false, nullptr, knobPopupHideDelayMs);
    c.feedback.setName ("feedbackKnob");
    c.mix.fineDragEnabled = true;
}

void controlSetup::configureSwitches (const WindowControls& c, juce::Image& lofiPlusOff, juce::Image& lofiPlusOn,
                                      bool lofiOn)
{
    loadSwitchPictures (c.pingPong, { "Ferrovane_Switch_PingPong_off.png", "Ferrovane_Switch_PingPong_on.png",
                                      "Ferrovane_Switch_PingPong_pressed.png" });
    loadSwitchPictures (c.lofi, { "Ferrovane_Switch_LoFi_off.png", "Ferrovane_Switch_LoFi_on.png",
                                  "Ferrovane_Switch_LoFi_pressed.png" });

    // A valid picture from the caller is kept. These two are the caller's own variables, so what
    // is loaded here remains available after the call.
    if (! lofiPlusOff.isValid())
        lofiPlusOff = loadFromBinaryName ("Ferrovane_LoFi_Plus_OFF.png");
    if (! lofiPlusOn.isValid())
        lofiPlusOn = loadFromBinaryName ("Ferrovane_LoFi_Plus_ON.png");
    // The first slot is the off picture. With lofiOn true all three slots hold the lit picture, so
    // the control looks lit whatever its toggle state.
    c.lofiPlus.setImages (lofiOn ? lofiPlusOn : lofiPlusOff, lofiPlusOn, lofiPlusOn);

    loadSwitchPictures (c.xWide, { "Ferrovane_Switch_xwide_off.png", "Ferrovane_Switch_xwide_on.png",
                                   "Ferrovane_Switch_xwide_pressed.png" });
    loadSwitchPictures (c.duck, { "Ferrovane_Switch_Duck_off.png", "Ferrovane_Switch_Duck_on.png",
                                  "Ferrovane_Switch_Duck_pressed.png" });
    loadSwitchPictures (c.hostMode, { "Ferrovane_btn_HOST_off.png", "Ferrovane_btn_HOST_on.png",
                                      "Ferrovane_btn_HOST_pressed.png" });
    loadSwitchPictures (c.msMode, { "Ferrovane_btn_ms_off.png", "Ferrovane_btn_ms_on.png",
                                    "Ferrovane_btn_ms_pressed.png" });
    loadSwitchPictures (c.tap, { "Ferrovane_btn_TAP_off.png", "Ferrovane_btn_TAP_on.png",
                                 "Ferrovane_btn_TAP_pressed.png" });

    auto powerOn = loadFromBinaryName ("Ferrovane_Power_ON.png");
    auto powerPressed = loadFromBinaryName ("Ferrovane_Power_pressed.png");
    // Without a pressed picture the switch shows its on picture while held down.
    if (! powerPressed.isValid())
        powerPressed = powerOn;
    c.power.setImages (loadFromBinaryName ("Ferrovane_Power_OFF.png"), powerOn, powerPressed);

    // TAP and LoFi+ are left out, so this call does not make them flip on a click.
    for (auto* button : { &c.power, &c.pingPong, &c.lofi, &c.xWide, &c.duck, &c.hostMode, &c.msMode })
        button->setClickingTogglesState (true);

    // The second false lets clicks pass through any child components as well.
    c.lofiPlus.setInterceptsMouseClicks (false, false);
}

void controlSetup::addToWindow (juce::Component& window, const WindowControls& c)
{
    for (auto* knob : c.knobs())
        window.addAndMakeVisible (*knob);

    window.addAndMakeVisible (c.power);
    window.addAndMakeVisible (c.inputMeter);
    window.addAndMakeVisible (c.outputMeter);

    for (auto* button : { &c.pingPong, &c.lofi, &c.lofiPlus, &c.xWide, &c.duck, &c.hostMode, &c.msMode, &c.tap })
        window.addAndMakeVisible (*button);

    // Has to come after the loop, because addAndMakeVisible has just made it visible.
    c.lofiPlus.setVisible (false);
}
