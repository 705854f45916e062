#pragma once

#include "editor/pictures/KeptByKey.h"
#include "editor/pictures/LayerPicture.h"
#include "editor/pictures/ScaledPictureCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// Draws a knob from pictures: either a vertical (or horizontal) filmstrip whose frame is
// chosen from the knob's position, or a single picture turned with the position. Two
// optional overlays go on top (one fixed, one turning), an optional dark disc goes behind,
// and a dimmed look lays a dark disc over the whole knob.
//
// The settings are plain members: the editor fills them and repaints the knobs that use
// the look. Pictures are shared juce::Image handles; the look never decodes them, and draws
// copies resampled once per drawn size (ScaledPictureCache), which it holds a share of.
// Each knob position drawn is composited once into a picture of the knob's bounds and
// copied from then on (the last 48 kept per look). A look without knobImage draws a magenta
// ring with an upward tick so that a missing picture is obvious.
class ImageKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ImageKnobLookAndFeel();
    ~ImageKnobLookAndFeel() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider& slider) override;

    // Filmstrip or single knob picture; null draws the fallback marker.
    juce::Image knobImage;
    // Side of the knob square relative to the smaller side of the knob's bounds.
    float knobScale = 0.98f;
    // true: knobImage is a filmstrip; false: a single picture turned with the value.
    bool useFilmstrip = false;
    int filmstripFrames = 0;
    // Frames stacked top to bottom (frame side = picture width), else left to right.
    bool filmstripVertical = true;
    // Shift of the drawn frame in filmstrip pixels; scaled with the frame.
    juce::Point<float> frameOffset { 0.0f, 0.0f };

    bool backplateWithFilmstrip = true;
    bool backplateWithImage = false;
    juce::Colour backplateColour { 0xFF0F1116 }; // its alpha is replaced by backplateAlpha
    float backplateAlpha = 1.0f;                  // no disc at 0 or below
    float backplateInset = 1.0f;                  // pixels off the radius; negative counts as 0
    float backplateRadiusFactor = 1.0f;           // of half the smaller side, limited to 0..1.5

    juce::Image rotatingOverlayImage;
    float rotatingOverlayScale = 0.98f;
    float rotatingOverlayAlpha = 1.0f;

    juce::Image staticOverlayImage;
    float staticOverlayScale = 0.98f;
    float staticOverlayAlpha = 1.0f;

    // Lays a dark disc over the knob (disabled knobs).
    bool dimmed = false;

    // The window took a new size: composites of sizes before the previous one go. Once it
    // has settled at its new size, only the composites drawn at that size stay.
    void windowResized();
    void windowSettled();
    size_t numComposites() const { return composites.size(); }

private:
    // Everything a composite knob picture depends on.
    struct Composite
    {
        juce::Image knobImage;
        float knobScale;
        bool useFilmstrip;
        int filmstripFrames;
        bool filmstripVertical;
        juce::Point<float> frameOffset;
        bool backplateWithFilmstrip, backplateWithImage;
        juce::Colour backplateColour;
        float backplateAlpha, backplateInset, backplateRadiusFactor;
        juce::Image rotatingOverlayImage;
        float rotatingOverlayScale, rotatingOverlayAlpha;
        juce::Image staticOverlayImage;
        float staticOverlayScale, staticOverlayAlpha;
        bool dimmed;
        float rotaryStart, rotaryEnd, deviceScale;
        juce::Rectangle<int> area, knobBounds;
        int frameIndex, turnStep;

        bool operator== (const Composite&) const;
    };

    static constexpr int turnSteps = 4096;
    static constexpr size_t maxComposites = 48;

    int filmstripIndex (float sliderPosProportional) const;
    void drawLayers (juce::Graphics&, int x, int y, int width, int height, int frameIndex, float angle) const;

    KeptByKey<Composite, LayerPicture::Picture> composites { maxComposites };
    juce::uint64 sizeStartMark = 0; // the composites' use mark when the window took its size
    std::shared_ptr<ScaledPictureCache> scaledPictures = ScaledPictureCache::getShared();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageKnobLookAndFeel)
};
