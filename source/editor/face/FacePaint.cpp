#include "editor/PluginEditor.h"

#include "TextMeasure.h"
#include "editor/EditorGeometry.h"
#include "editor/FontResolver.h"
#include "processor/AudioMath.h"
#include "processor/ParameterIds.h"

// The face behind the controls, back to front: background picture, preset bar, display
// frame and text, unlock cue, LoFi+ indicator, MONO WARNING badge and DANGER label, and the
// power-off veil over the whole scaled face. The letterbox around the face is left alone.
// paint() only reads state and draws it; the one thing it keeps is what the preset bar
// showed, for the hit rectangles and for the UI loop's stale-bar check.

namespace design = ferrovane::design;
using ferrovane::roundHalfAway;

namespace
{
const juce::Colour powerOffVeil { 0x8C000000 };

struct TextPass
{
    juce::Colour colour;
    int dx, dy;
};

float smoothStep (float x) { return x * x * (3.0f - 2.0f * x); }
} // namespace

juce::Font FerrovaneAudioProcessorEditor::getDisplayFont (float height) const
{
    return FontResolver::makeFont ("Helvetica Neue", height);
}

juce::Font FerrovaneAudioProcessorEditor::getPresetBarFont (float height, const juce::String& text) const
{
    return FontResolver::makeFontForText ("Helvetica Neue", height, juce::Font::plain, text);
}

void FerrovaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (! backgroundImage.isValid())
        return;

    auto M = [s = uiScale] (int v) { return juce::roundToInt ((float) v * s); };
    const juce::Rectangle<int> face { uiOffsetX, uiOffsetY, M (designWidth), M (designHeight) };

    paintBackground (g, face);
    paintFaceLayers (g);
    paintPowerVeil (g, face);
}

void FerrovaneAudioProcessorEditor::paintFaceLayers (juce::Graphics& g)
{
    paintPresetBar (g);
    paintDisplay (g);
    paintUnlockCueLayer (g);
    paintLofiPlusIndicator (g);
    paintWarningLayers (g);
}

void FerrovaneAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    paintOverloadRings (g);

    if (isGameModeActive())
        paintGameLayer (g);
}

void FerrovaneAudioProcessorEditor::paintBackground (juce::Graphics& g, juce::Rectangle<int> face)
{
    g.drawImage (backgroundImage, face.getX(), face.getY(), face.getWidth(), face.getHeight(),
                 0, 0, designWidth, designHeight);
    g.setOpacity (1.0f);
}

//==============================================================================
// The display: its frame picture and the text in four passes (shadow, two glows, face),
// each character placed alone with the display's tracking.
void FerrovaneAudioProcessorEditor::paintDisplay (juce::Graphics& g)
{
    const float s = uiScale;

    if (displayFrameImage.isValid())
        g.drawImage (displayFrameImage, mapDesignRect (design::displayFrame).translated (1, 1).toFloat());

    if (displayText.isEmpty())
        return;

    const auto display = mapDesignRect (design::display);
    const int padX = roundHalfAway (18.0 * s);
    const int padY = roundHalfAway (12.0 * s);
    int boxX = display.getX() + padX + 1;
    const int boxY = display.getY() + padY + 1;
    const int boxW = std::max (0, display.getWidth() - 2 * padX);
    const int boxH = std::max (0, display.getHeight() - 2 * padY);
    if (uiTimeMode.load() == 1)
        boxX += roundHalfAway (6.0 * s);

    const float height = 52.0f * s;
    const float tracking = 0.04f * height;
    const auto font = getDisplayFont (height);
    g.setFont (font);

    // Each character's width is taken once and used by all four passes.
    const int length = displayText.length();
    juce::HeapBlock<int> widths ((size_t) length);
    float textWidth = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        widths[i] = measureTextWidthPx (font, juce::String::charToString (displayText[i]));
        textWidth += (float) widths[i] + (i + 1 < length ? trackingAfter (displayText[i], tracking) : 0.0f);
    }

    const float ascent = font.getAscent(), descent = font.getDescent();
    const float baselineShift = ascent / (ascent + descent) * height - height / 2.0f;

    const TextPass passes[] = {
        { juce::Colour (0x52000000), 0, roundHalfAway (s) },
        { juce::Colour (0x3D5999FF), 1, 1 },
        { juce::Colour (0x1F5999FF), -1, 0 },
        { juce::Colour (0xDBB8E0FF), 0, 0 },
    };

    for (const auto& pass : passes)
    {
        g.setColour (pass.colour);
        const int x0 = boxX + pass.dx;
        const int y0 = boxY + pass.dy;
        float x = (float) (x0 + boxW / 2) - textWidth / 2.0f;
        const int baseline = roundHalfAway ((float) (y0 + boxH / 2) + baselineShift);

        for (int i = 0; i < length; ++i)
        {
            g.drawSingleLineText (juce::String::charToString (displayText[i]), roundHalfAway (x), baseline,
                                  juce::Justification::left);
            x += (float) widths[i] + (i + 1 < length ? trackingAfter (displayText[i], tracking) : 0.0f);
        }
    }
}

//==============================================================================
// LoFi+ indicator: cross-fades from its off picture to its on picture as the LoFi amount
// rises while LoFi is on.
float FerrovaneAudioProcessorEditor::lofiIndicatorOpacity() const
{
    if (! isParameterOn (ParamIds::lofiOn, false))
        return 0.0f;
    return 0.2f + 0.8f * smoothStep (juce::jlimit (0.0f, 1.0f, getRawValue (ParamIds::lofiAmt, 0.0f)));
}

void FerrovaneAudioProcessorEditor::paintLofiPlusIndicator (juce::Graphics& g)
{
    const float k = lofiIndicatorOpacity();
    lofiIndicatorShown = k;

    const juce::Graphics::ScopedSaveState state (g);
    const auto indicator = mapDesignRect (design::lofiPlusIndicator).toFloat();
    if (lofiPlusOffImage.isValid())
    {
        g.setOpacity (1.0f - k);
        g.drawImage (lofiPlusOffImage, indicator);
    }
    if (lofiPlusOnImage.isValid())
    {
        g.setOpacity (k);
        g.drawImage (lofiPlusOnImage, indicator);
    }
}

void FerrovaneAudioProcessorEditor::paintPowerVeil (juce::Graphics& g, juce::Rectangle<int> face)
{
    if (! hasParameter (ParamIds::power) || isParameterOn (ParamIds::power, true))
        return;

    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (powerOffVeil);
    g.fillRect (face);
}
