/*
 * Draws a level in dB as a column of LEDs and gives the same level to screen readers as text. Both
 * paths test the level against ledThresholdDb, so the text turns from "-inf dB" into a number at
 * the level where the bottom LED lights. Nothing is cached: painting and the spoken value read
 * levelDb and clipped when asked, so a new level shows only after a repaint.
 */
#include "MiniLedMeter.h"

#include <algorithm>

namespace
{
constexpr float ledGap = 0.5f;
constexpr int pixelGap = 1;

const juce::Colour clipLit { 0xF2FF3333 };
const juce::Colour clipUnlit { 0x38FF3333 };
const juce::Colour hotLit { 0xDBC76BFF };
const juce::Colour normalLit { 0xDBB8E0FF };
const juce::Colour unlit { 0x59000000 };
const juce::Colour outlineLit { 0x1AFFFFFF };
const juce::Colour outlineUnlit { 0x0FFFFFFF };
} // namespace

MiniLedMeter::MiniLedMeter (juce::String meterLabel) : label (std::move (meterLabel))
{
    setTitle (label == "IN" ? "Input level" : label == "OUT" ? "Output level" : label + " level");
}

juce::String MiniLedMeter::levelText() const
{
    // At -60.0 the lowest threshold is met and the text is "-60 dB"; -60.1 gives "-inf dB".
    auto text = levelDb < ledThresholdDb (0) ? juce::String ("-inf dB") : juce::String (juce::roundToInt (levelDb)) + " dB";
    return clipped ? text + ", clipped" : text;
}

std::unique_ptr<juce::AccessibilityHandler> MiniLedMeter::createAccessibilityHandler()
{
    class LevelValue : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit LevelValue (const MiniLedMeter& m) : meter (m) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return meter.levelText(); }
        void setValueAsString (const juce::String&) override {}

    private:
        const MiniLedMeter& meter;
    };

    // The component owns its handler, so the meter reference inside LevelValue stays valid while
    // the handler exists.
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::progressBar, juce::AccessibilityActions(),
        juce::AccessibilityHandler::Interfaces { std::make_unique<LevelValue> (*this) });
}

MiniLedMeter::~MiniLedMeter() = default;

juce::Rectangle<float> MiniLedMeter::ledBounds (int led, float width, float height) noexcept
{
    // 30 LEDs and 29 gaps fill the height exactly.
    const float ledHeight = (height - ledGap * (float) (numLeds - 1)) / (float) numLeds;
    // At height 314.5 an LED is 10 high: LED 0 starts at 304.5, LED 1 spans 294 to 304, and LED 29
    // starts at 0.
    return { 0.0f, height - (float) (led + 1) * ledHeight - ledGap * (float) led, width, ledHeight };
}

juce::Rectangle<int> MiniLedMeter::ledPixelBounds (int led, int width, int height) noexcept
{
    // Cells of equal pitch, each an LED with a one-pixel gap above it (the top cell's gap
    // lies above the meter); the cell edges are rounded to whole pixels.
    const double pitch = (double) (height + pixelGap) / (double) numLeds;
    // At height 149 the pitch is 5: LED 0 covers rows 145 to 148, row 144 is the gap, and LED 29
    // starts at row 0.
    const int bottom = height - juce::roundToInt ((double) led * pitch);
    const int top = height - juce::roundToInt ((double) (led + 1) * pitch) + pixelGap;
    // Below 29 pixels the pitch is under one, both edges of a cell can round to the same row, and
    // the height would come out as -1.
    return { 0, top, width, std::max (0, bottom - top) };
}

void MiniLedMeter::paint (juce::Graphics& g)
{
    for (int i = 0; i < numLeds; ++i)
    {
        const auto bounds = ledPixelBounds (i, getWidth(), getHeight());
        const bool lit = levelDb >= ledThresholdDb (i);

        juce::Colour fill = unlit;
        // The top LED is tested first because its index would also pass the hot test below, which
        // is meant for LEDs 24 to 28 (-12 to -4 dB).
        if (i == numLeds - 1)
            fill = (lit || clipped) ? clipLit : clipUnlit;
        else if (lit)
            fill = i >= 24 ? hotLit : normalLit;

        g.setColour (fill);
        g.fillRect (bounds);

        // A one-pixel rim inside the LED, where there is room for one.
        if (bounds.getHeight() >= 3 && bounds.getWidth() >= 3)
        {
            g.setColour (lit ? outlineLit : outlineUnlit);
            g.drawRect (bounds, 1);
        }
    }
}
