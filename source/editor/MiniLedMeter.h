#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical meter of 30 LEDs, bottom to top, separated by half-pixel gaps. LED i lights
// from -60 + 2i dB (the bottom one at -60 dB, the top one at -2 dB): pale blue up to the
// 24th, violet for the next five, red at the top. The clip flag lights the top LED too.
// The owner writes levelDb and clipped and repaints; the meter draws nothing else.
class MiniLedMeter : public juce::Component
{
public:
    static constexpr int numLeds = 30;

    explicit MiniLedMeter (juce::String meterLabel);
    ~MiniLedMeter() override;

    void paint (juce::Graphics& g) override;

    // Threshold of LED i in dB.
    static float ledThresholdDb (int led) noexcept { return 2.0f * (float) led - 60.0f; }
    // Rectangle of LED i (0 = bottom) in a meter of the given size.
    static juce::Rectangle<float> ledBounds (int led, float width, float height) noexcept;

    juce::String label;     // "IN" or "OUT"; not drawn
    float levelDb = -100.0f; // kept within -100..0 by the owner
    bool clipped = false;    // lights the top LED

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniLedMeter)
};
