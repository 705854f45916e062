#include "editor/PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorGeometry.h"
#include "editor/FontResolver.h"
#include "editor/ScaledPictureCache.h"
#include "processor/AudioMath.h"

namespace design = ferrovane::design;

namespace
{
const juce::Colour displayTextColour { 0xDBB8E0FF };
const juce::Colour powerOffShade { 0x8C000000 };

float smoothStep (float x) { return x * x * (3.0f - 2.0f * x); }
} // namespace

juce::Font FerrovaneAudioProcessorEditor::getDisplayFont (float height) const
{
    return FontResolver::makeFont ("Helvetica Neue", height);
}

// The face behind the controls: background, display, LoFi+ indicator and the power-off
// shade. The preset bar and the warning layers are drawn here as well once they exist.
void FerrovaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (! backgroundImage.isValid())
        return;

    const float s = uiScale;
    auto M = [s] (float v) { return juce::roundToInt (v * s); };
    const juce::Rectangle<int> face { uiOffsetX, uiOffsetY, M ((float) designWidth), M ((float) designHeight) };

    drawScaledPicture (g, backgroundImage, { 0, 0, designWidth, designHeight }, face.toFloat());
    g.setOpacity (1.0f);

    // Display frame and text.
    if (displayFrameImage.isValid())
    {
        const auto frame = mapDesignRect (design::displayFrame).translated (1, 1);
        drawScaledPicture (g, displayFrameImage, displayFrameImage.getBounds(), frame.toFloat());
    }

    const int padX = ferrovane::roundHalfAway (18.0 * s);
    const int padY = ferrovane::roundHalfAway (12.0 * s);
    auto textBox = mapDesignRect (design::display).translated (1, 1).reduced (padX, padY);
    if (uiTimeMode.load() == 1)
        textBox.translate (ferrovane::roundHalfAway (6.0 * s), 0);

    if (displayText.isNotEmpty())
    {
        g.setColour (displayTextColour);
        g.setFont (getDisplayFont (52.0f * s));
        g.drawText (displayText, textBox, juce::Justification::centred, false);
    }

    // LoFi+ indicator: cross-fades from its off picture to its on picture as the LoFi amount
    // rises while LoFi is on.
    float k = 0.0f;
    if (isParameterOn (ParamIds::lofiOn, false))
        k = 0.2f + 0.8f * smoothStep (juce::jlimit (0.0f, 1.0f, getRawValue (ParamIds::lofiAmt, 0.0f)));

    {
        const juce::Graphics::ScopedSaveState state (g);
        const auto indicator = mapDesignRect (design::lofiPlusIndicator).toFloat();
        if (lofiPlusOffImage.isValid())
        {
            g.setOpacity (1.0f - k);
            drawScaledPicture (g, lofiPlusOffImage, lofiPlusOffImage.getBounds(), indicator);
        }
        if (lofiPlusOnImage.isValid())
        {
            g.setOpacity (k);
            drawScaledPicture (g, lofiPlusOnImage, lofiPlusOnImage.getBounds(), indicator);
        }
    }

    if (audioProcessor.apvts.getParameter (ParamIds::power) != nullptr && ! isParameterOn (ParamIds::power, true))
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.setColour (powerOffShade);
        g.fillRect (face);
    }
}

void FerrovaneAudioProcessorEditor::paintOverChildren (juce::Graphics&)
{
}
