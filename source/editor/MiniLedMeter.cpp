/*
 * Draws the level as a column of LEDs. Each paint compares levelDb with every LED's threshold
 * afresh, so a changed level or clip flag shows only after a repaint.
 */
#include "MiniLedMeter.h"

namespace
{
constexpr float ledGap = 0.5f;
constexpr float cornerSize = 1.0f;

const juce::Colour clipLit { 0xF2FF3333 };
const juce::Colour clipUnlit { 0x38FF3333 };
const juce::Colour hotLit { 0xDBC76BFF };
const juce::Colour normalLit { 0xDBB8E0FF };
const juce::Colour unlit { 0x59000000 };
const juce::Colour outlineLit { 0x1AFFFFFF };
const juce::Colour outlineUnlit { 0x0FFFFFFF };
} // namespace

MiniLedMeter::MiniLedMeter (juce::String meterLabel) : label (std::move (meterLabel)) {}

MiniLedMeter::~MiniLedMeter() = default;

juce::Rectangle<float> MiniLedMeter::ledBounds (int led, float width, float height) noexcept
{
    // 30 LEDs and 29 gaps fill the height exactly.
    const float ledHeight = (height - ledGap * (float) (numLeds - 1)) / (float) numLeds;
    // Y runs downwards, so LED 0 ends at the bottom edge. At height 74.5 each LED is 2 high: LED 0
    // starts at 72.5, LED 29 at 0.
    return { 0.0f, height - (float) (led + 1) * ledHeight - ledGap * (float) led, width, ledHeight };
}

void MiniLedMeter::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    for (int i = 0; i < numLeds; ++i)
    {
        const auto bounds = ledBounds (i, width, height);
        // Reaching the threshold is enough: -20 dB lights LEDs 0 to 20.
        const bool lit = levelDb >= ledThresholdDb (i);

        juce::Colour fill = unlit;
        // Tested first, so the top LED never turns violet; 24 to 28 do, from -12 dB.
        if (i == numLeds - 1)
            fill = (lit || clipped) ? clipLit : clipUnlit;
        else if (lit)
            fill = i >= 24 ? hotLit : normalLit;

        g.setColour (fill);
        g.fillRoundedRectangle (bounds, cornerSize);

        g.setColour (lit ? outlineLit : outlineUnlit);
        g.drawRoundedRectangle (bounds, cornerSize, 1.0f);
    }
}
