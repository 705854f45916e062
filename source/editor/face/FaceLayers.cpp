#include "FaceLayers.h"

#include "FaceFont.h"
#include "editor/face/EditorGeometry.h"
#include "editor/pictures/ScaledPictureCache.h"

// The face's paint order and the layers that are not objects of their own: background,
// LoFi+ indicator, unlock cue, MONO WARNING, DANGER and the power veil. The overload rings
// are a child of their own above the controls (face/OverloadRingsLayer.h); over the children
// only the running game is drawn. A paint only reads state and draws it; the preset bar keeps
// what it showed, for its hit rectangles and the UI loop's stale-bar check.

namespace design = ferrovane::design;

namespace
{
const juce::Colour powerOffVeil { 0x8C000000 };

float smoothStep (float x) { return x * x * (3.0f - 2.0f * x); }
} // namespace

FaceLayers::FaceLayers (PresetBar& bar, TimeDisplay& timeDisplay) : presetBar (bar), display (timeDisplay) {}

void FaceLayers::paint (juce::Graphics& g, const Inputs& in)
{
    paintBackground (g, in);
    paintLayers (g, in);
    paintPowerVeil (g, in);
}

void FaceLayers::paintLayers (juce::Graphics& g, const Inputs& in)
{
    presetBar.paint (g, in.presetBar);
    display.paint (g, in.displayFrame);
    paintUnlockCue (g, in);
    paintLofiPlusIndicator (g, in);
    paintWarnings (g, in);
}

void FaceLayers::paintBackground (juce::Graphics& g, const Inputs& in)
{
    drawScaledPicture (g, in.background, { 0, 0, in.designWidth, in.designHeight }, in.face.toFloat());
    g.setOpacity (1.0f);
}

//==============================================================================
float FaceLayers::lofiOpacityFor (bool lofiOn, float lofiAmount)
{
    if (! lofiOn)
        return 0.0f;
    return 0.2f + 0.8f * smoothStep (juce::jlimit (0.0f, 1.0f, lofiAmount));
}

void FaceLayers::paintLofiPlusIndicator (juce::Graphics& g, const Inputs& in)
{
    const float k = in.lofiOpacity;
    lofiShown = k;

    const juce::Graphics::ScopedSaveState state (g);
    const auto indicator = in.transform.map (design::lofiPlusIndicator);
    const std::pair<const juce::Image&, FacePaintCache::Picture&> layers[] = { { in.lofiPlusOff, cache.lofiPlusOff },
                                                                              { in.lofiPlusOn, cache.lofiPlusOn } };
    for (const auto& [picture, scaled] : layers)
    {
        if (! picture.isValid())
            continue;
        g.setOpacity (&picture == &in.lofiPlusOff ? 1.0f - k : k);
        scaled.draw (g, picture, indicator);
    }
}

void FaceLayers::paintPowerVeil (juce::Graphics& g, const Inputs& in)
{
    if (! in.powerOff)
        return;

    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (powerOffVeil);
    g.fillRect (in.face);
}

//==============================================================================
// The warning layers: the unlock cue (drawn between the display and the LoFi+ indicator),
// the MONO WARNING badge and the DANGER label (drawn after the indicator, under the power
// veil) and the feedback overload rings (drawn over the controls). The UI loop repaints their
// areas; what they draw is their own.

FaceWarnings::FontSource FaceLayers::fontSource()
{
    return [] (float height) { return FaceFont::at (height); };
}

void FaceLayers::paintUnlockCue (juce::Graphics& g, const Inputs& in)
{
    const auto end = in.unlockCueEndMs;
    const auto now = in.nowCounterMs;
    if (FaceWarnings::unlockCueShown (in.powerRaw, in.gameRunning, end, now))
        FaceWarnings::drawUnlockCue (g, in.transform, FaceWarnings::unlockCueLevel (end, now), in.nowMs);
}

void FaceLayers::paintWarnings (juce::Graphics& g, const Inputs& in)
{
    const auto& t = in.transform;
    const auto font = fontSource();
    if (in.monoWarning)
        FaceWarnings::drawMonoWarning (g, t, font, in.nowMs / 1000.0);
    const auto feedback = in.feedbackRaw;
    if (FaceWarnings::dangerLevel (feedback).has_value())
    {
        FaceWarnings::drawDangerLabel (g, t, font, feedback);
        return;
    }

    // Below 100 % the label does not move: it is drawn once per window size and copied.
    const FacePaintCache::Placement placement { t.scale, t.offsetX, t.offsetY, in.window };
    cache.darkDangerLabel.paint (
        g, placement, [&] { return FaceWarnings::dangerLabelArea (t, font, in.window); },
        [&] (juce::Graphics& layer) { FaceWarnings::drawDangerLabel (layer, t, font, feedback); });
}

void FaceLayers::paintRings (juce::Graphics& g, juce::Rectangle<int> feedbackKnobBounds,
                                     std::optional<float> feedbackRaw, double nowMs)
{
    if (FaceWarnings::overloadRingsShown (feedbackRaw))
        FaceWarnings::drawOverloadRings (g, feedbackKnobBounds, *feedbackRaw, nowMs / 1000.0);
}
