#include "editor/PluginEditor.h"

#include "FacePaintCache.h"
#include "TextMeasure.h"
#include "editor/EditorGeometry.h"
#include "editor/FontResolver.h"
#include "editor/ScaledPictureCache.h"
#include "processor/AudioMath.h"
#include "processor/ParameterIds.h"

// The face behind the controls, back to front: background picture, preset bar, display
// frame and text, unlock cue, LoFi+ indicator, MONO WARNING badge and DANGER label, and the
// power-off veil over the whole scaled face. The letterbox around the face is left alone.
// The overload rings are a child of their own above the controls (face/OverloadRingsLayer.h);
// over the children only the running game is drawn.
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

juce::Colour FerrovaneAudioProcessorEditor::displayTextColour()
{
    return juce::Colour (0xDBB8E0FF);
}

float FerrovaneAudioProcessorEditor::displayTextHeight() const
{
    return 52.0f * uiScale;
}

juce::Rectangle<int> FerrovaneAudioProcessorEditor::faceArea() const
{
    auto M = [s = uiScale] (int v) { return juce::roundToInt ((float) v * s); };
    return { uiOffsetX, uiOffsetY, M (designWidth), M (designHeight) };
}

void FerrovaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    paintedAtPicturesSize = true;
    if (! backgroundImage.isValid())
        return;

    const auto face = faceArea();

    auto paintFace = [this, face] (juce::Graphics& fg)
    {
        paintBackground (fg, face);
        paintFaceLayers (fg);
        paintPowerVeil (fg, face);
    };

    if (gameBackdrop.isActive() && GamePainter::coversWindow (game.state()))
        return; // the game's ending covers it all
    if (gameBackdrop.isActive())
    {
        gameBackdrop.paint (g, *this, face, [this] (GameBackdrop::Inputs& inputs) { readBackdropInputs (inputs); },
                            paintFace);
        // The badge pulses as it does on the face: its area is painted live over the kept face.
        if (stereoControls.isMonoWarningShown())
            gameBackdrop.paintLive (g, FaceWarnings::monoWarningArea (layoutTransform(), warningFont(), getLocalBounds()), paintFace);
    }
    else
    {
        paintFace (g);
    }
}

// What the face under the game can show that may change while the game runs: every
// parameter (the host may automate them) and the display's text.
void FerrovaneAudioProcessorEditor::readBackdropInputs (GameBackdrop::Inputs& inputs) const
{
    for (auto* parameter : audioProcessor.getParameters())
        inputs.push_back (parameter->getValue());
    inputs.push_back ((double) displayText.hashCode()); // exactly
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
    if (isGameModeActive())
        paintGameLayer (g);
}

void FerrovaneAudioProcessorEditor::paintBackground (juce::Graphics& g, juce::Rectangle<int> face)
{
    drawScaledPicture (g, backgroundImage, { 0, 0, designWidth, designHeight }, face.toFloat());
    g.setOpacity (1.0f);
}

//==============================================================================
// The display: its frame picture and the text in four passes (shadow, two glows, face),
// each character placed alone with the display's tracking. The passes differ only by whole
// pixel offsets, so the text is set once and drawn four times, shifted.
void FerrovaneAudioProcessorEditor::paintDisplay (juce::Graphics& g)
{
    const float s = uiScale;
    auto& cache = paintCache();

    const auto frame = mapDesignRect (design::displayFrame).translated (1, 1);
    const auto display = mapDesignRect (design::display);
    const int padX = roundHalfAway (18.0 * s);
    const int padY = roundHalfAway (12.0 * s);
    juce::Rectangle<int> box { display.getX() + padX + 1, display.getY() + padY + 1,
                               std::max (0, display.getWidth() - 2 * padX), std::max (0, display.getHeight() - 2 * padY) };
    if (timeModes.mode() == 1)
        box.translate (roundHalfAway (6.0 * s), 0);

    const float height = displayTextHeight();
    const int shadowDrop = roundHalfAway (s);
    const FacePaintCache::DisplayLayer inputs { displayFrameImage, frame, displayText, box, height, shadowDrop };

    // Frame and text are kept as one picture until the text or the window's size changes. It
    // is copied at full strength, whatever colour the preset bar left set (a picture takes the
    // opacity of the current colour).
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    cache.displayLayer.paint (
        g, inputs, [&] { return frame.getUnion (display).getUnion (box).expanded (4 + shadowDrop); },
        [&] (juce::Graphics& layer)
        {
            if (displayFrameImage.isValid())
                cache.displayFrame.draw (layer, displayFrameImage, frame);

            if (displayText.isEmpty())
                return;

            // The layer is rebuilt only when the text, its box or its height changes.
            const auto glyphs = setDisplayText (displayText, box, height);

            const TextPass passes[] = {
                { juce::Colour (0x52000000), 0, shadowDrop },
                { juce::Colour (0x3D5999FF), 1, 1 },
                { juce::Colour (0x1F5999FF), -1, 0 },
                { displayTextColour(), 0, 0 },
            };

            for (const auto& pass : passes)
            {
                layer.setColour (pass.colour);
                glyphs.draw (layer, juce::AffineTransform::translation ((float) pass.dx, (float) pass.dy));
            }
        });
}

// The text centred in the box by its tracked width, on the baseline that centres the font's
// ascent and descent; every character starts on a whole pixel.
juce::GlyphArrangement FerrovaneAudioProcessorEditor::setDisplayText (const juce::String& text, juce::Rectangle<int> box,
                                                                      float height) const
{
    const auto font = getDisplayFont (height);
    const float tracking = 0.04f * height;

    const float ascent = font.getAscent(), descent = font.getDescent();
    const int baseline = roundHalfAway ((float) (box.getY() + box.getHeight() / 2) + ascent / (ascent + descent) * height
                                        - height / 2.0f);
    float x = (float) (box.getX() + box.getWidth() / 2) - trackedTextWidth (font, text, tracking) / 2.0f;

    juce::GlyphArrangement glyphs;
    for (int i = 0; i < text.length(); ++i)
    {
        const auto character = juce::String::charToString (text[i]);
        glyphs.addLineOfText (font, character, (float) roundHalfAway (x), (float) baseline);
        x += (float) measureTextWidthPx (font, character) + (i + 1 < text.length() ? trackingAfter (text[i], tracking) : 0.0f);
    }
    return glyphs;
}

FacePaintCache& FerrovaneAudioProcessorEditor::paintCache()
{
    if (facePaintCache == nullptr)
        facePaintCache = std::make_shared<FacePaintCache>();
    return *facePaintCache;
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
    const auto indicator = mapDesignRect (design::lofiPlusIndicator);
    auto& cache = paintCache();
    const std::pair<const juce::Image&, FacePaintCache::Picture&> layers[] = { { lofiPlusOffImage, cache.lofiPlusOff },
                                                                              { lofiPlusOnImage, cache.lofiPlusOn } };
    for (const auto& [picture, scaled] : layers)
    {
        if (! picture.isValid())
            continue;
        g.setOpacity (&picture == &lofiPlusOffImage ? 1.0f - k : k);
        scaled.draw (g, picture, indicator);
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
