#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A graphics context that draws nothing and notes where drawing would have gone.
//
// Painting into it with a juce::Graphics gives the areas of the target, in its own pixels,
// that the same painting would touch: every fill, stroke, picture and run of text, moved by
// the origin and transforms in force and cut by the clip. The areas are generous rather than
// tight: each is the smallest whole-pixel rectangle around what is drawn, one pixel wider on
// every side for the edges' antialiasing, and text is taken as a box around each glyph that
// holds any glyph of its font. A clip cut out of the region (excludeClipRectangle) is ignored,
// so the areas may cover more than is drawn, never less.
class DrawnAreaRecorder final : public juce::LowLevelGraphicsContext
{
public:
    // target: the context's whole area, as a real context over the same pixels would have it.
    // physicalScale: what the context reports as its scale to physical pixels.
    explicit DrawnAreaRecorder (juce::Rectangle<int> target, float physicalScale = 1.0f);

    // Everything drawn so far, within the target: one rectangle per drawing, in the order
    // drawn (they may overlap).
    const std::vector<juce::Rectangle<int>>& areas() const noexcept { return drawn; }

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
    float getPhysicalPixelScaleFactor() const override;

    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;

    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }

    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>&, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;

    void setFont (const juce::Font&) override;
    const juce::Font& getFont() override;
    void drawGlyphs (juce::Span<const uint16_t>, juce::Span<const juce::Point<float>>,
                     const juce::AffineTransform&) override;

    std::unique_ptr<juce::ImageType> getPreferredImageTypeForTemporaryImages() const override;
    uint64_t getFrameId() const override { return 0; }

private:
    struct State
    {
        juce::AffineTransform transform;  // user space to target pixels
        juce::Rectangle<float> clip;      // in target pixels
        juce::Font font { juce::FontOptions {} };
    };

    // Notes area (in user space) as drawn, after the transform and the clip.
    void note (juce::Rectangle<float> userArea);
    void noteInTarget (juce::Rectangle<float> targetArea);
    void clipTo (juce::Rectangle<float> targetArea);

    juce::Rectangle<int> target;
    float scale;
    State state;
    std::vector<State> saved;
    std::vector<juce::Rectangle<int>> drawn;
};
