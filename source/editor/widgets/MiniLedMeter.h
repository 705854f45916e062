#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical meter of 30 LEDs, bottom to top. LED i lights
// from -60 + 2i dB (the bottom one at -60 dB, the top one at -2 dB): pale blue up to the
// 24th, violet for the next five, red at the top. The clip flag lights the top LED too.
// The owner writes levelDb and clipped and repaints; the meter draws nothing else.
//
// The LEDs are drawn on whole pixels with one-pixel gaps, so that they look alike at every
// window size; their edges stay within a pixel of the exact layout (ledBounds), so they
// keep lining up with the scale printed beside the meter.
class MiniLedMeter : public juce::Component
{
public:
    static constexpr int numLeds = 30;

    // The label names the meter for screen readers ("IN" reads as "Input level").
    explicit MiniLedMeter (juce::String meterLabel);
    ~MiniLedMeter() override;

    void paint (juce::Graphics& g) override;

    // Threshold of LED i in dB.
    static float ledThresholdDb (int led) noexcept { return 2.0f * (float) led - 60.0f; }
    // Rectangle of LED i (0 = bottom) in a meter of the given size: 30 LEDs separated by
    // half-pixel gaps fill the height exactly.
    static juce::Rectangle<float> ledBounds (int led, float width, float height) noexcept;
    // The same LED on whole pixels as drawn: 30 LEDs and 29 gaps of one pixel fill the
    // height, LED heights differ by at most one pixel.
    static juce::Rectangle<int> ledPixelBounds (int led, int width, int height) noexcept;

    juce::String label;     // "IN" or "OUT"; not drawn
    float levelDb = -100.0f; // kept within -100..0 by the owner
    bool clipped = false;    // lights the top LED

    // What a screen reader reads as the meter's value: the level in whole dB, "-inf dB"
    // below the lowest LED, with "clipped" added while the clip flag is set.
    juce::String levelText() const;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniLedMeter)
};
