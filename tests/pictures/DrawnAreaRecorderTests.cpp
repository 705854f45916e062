// The context that notes where drawing would go: each case paints the same drawing into a real
// picture and into the recorder. Every pixel the picture changed must lie in the noted areas,
// and the areas must stay close around it (no more than a few pixels, or a glyph's box for
// text, beyond what was drawn).

#include "editor/pictures/DrawnAreaRecorder.h"
#include "editor/pictures/FontResolver.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Both the real picture and the recorder get this size, so noted areas and changed pixels share
// one coordinate system.
constexpr int width = 200, height = 120;

// One drawing, run once per context. It must depend on nothing but the Graphics it is given, or
// the two runs could not be compared.
struct Case
{
    const char* name;
    std::function<void (juce::Graphics&)> draw;
    // Counted in pixels on every side of the bounding box of the changed pixels. For the plain
    // rectangle at 10, 12 of 30 by 8, a slack of 1 allows x from 9 to 41 and y from 11 to 21.
    int slack; // how far the areas may reach beyond the drawn pixels
};

// The ellipse leaves a transparent margin of 1 pixel. Drawn at three times the size that margin
// becomes 3 pixels, so an area covering the whole sprite still fits the slack of 4.
juce::Image sprite()
{
    juce::Image image (juce::Image::ARGB, 16, 10, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::orange);
    g.fillEllipse (1.0f, 1.0f, 14.0f, 8.0f);
    return image;
}

const Case cases[] {
    { "rectangle", [] (juce::Graphics& g) { g.fillRect (10, 12, 30, 8); }, 1 },
    { "fractional rectangle", [] (juce::Graphics& g) { g.fillRect (juce::Rectangle<float> (10.3f, 12.6f, 30.2f, 8.5f)); }, 1 },
    { "ellipse moved by the origin",
      [] (juce::Graphics& g)
      {
          g.setOrigin ({ 50, 20 });
          g.fillEllipse (3.5f, 4.5f, 40.0f, 25.0f);
      },
      1 },
    { "stroke under a rotation",
      [] (juce::Graphics& g)
      {
          g.addTransform (juce::AffineTransform::rotation (0.4f, 100.0f, 60.0f));
          g.drawRoundedRectangle ({ 60.0f, 40.0f, 70.0f, 30.0f }, 6.0f, 3.0f);
      },
      6 },
    { "line", [] (juce::Graphics& g) { g.drawLine (20.0f, 100.0f, 150.0f, 70.0f, 2.5f); }, 2 },
    { "scaled picture", [] (juce::Graphics& g) { g.drawImage (sprite(), 70, 30, 48, 30, 0, 0, 16, 10); }, 4 },
    { "picture under a transform",
      [] (juce::Graphics& g) { g.drawImageTransformed (sprite(), juce::AffineTransform::scale (3.0f).rotated (0.3f).translated (90.0f, 20.0f)); },
      6 },
    { "cut by a clip",
      [] (juce::Graphics& g)
      {
          // This clip lies wholly inside the ellipse below, so the changed pixels are exactly the
          // clip rectangle and no slack is needed.
          g.reduceClipRegion (40, 30, 50, 20);
          g.fillEllipse (20.0f, 10.0f, 120.0f, 80.0f);
      },
      0 },
    { "clip restored",
      [] (juce::Graphics& g)
      {
          {
              const juce::Graphics::ScopedSaveState state (g);
              g.reduceClipRegion (0, 0, 10, 10);
          }
          // Lies entirely outside the inner clip. A recorder that failed to restore the clip would
          // note nothing here and miss the whole rectangle.
          g.fillRect (150, 90, 20, 20);
      },
      1 },
    { "text",
      [] (juce::Graphics& g)
      {
          g.setFont (FontResolver::makeFont ("Arial", 22.0f, juce::Font::bold));
          g.drawFittedText ("SCORE  12345", 20, 40, 160, 30, juce::Justification::centred, 1);
      },
      26 },
    { "text in a transparency layer",
      [] (juce::Graphics& g)
      {
          g.beginTransparencyLayer (0.5f);
          g.setFont (FontResolver::makeFont ("Arial", 14.0f, juce::Font::plain));
          g.drawText ("GUARD", 120, 80, 60, 20, juce::Justification::left);
          g.endTransparencyLayer();
      },
      18 },
};

// Relies on the picture starting out fully transparent: any alpha above zero then means drawn,
// faint antialiased edges included.
juce::RectangleList<int> changedPixels (const juce::Image& image)
{
    juce::RectangleList<int> changed;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                changed.add (x, y, 1, 1);
    return changed;
}
} // namespace

TEST (DrawnAreaRecorder, NotesEveryPixelTheDrawingTouchesAndLittleMore)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Image picture (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (picture);
            g.setColour (juce::Colours::white);
            c.draw (g);
        }

        DrawnAreaRecorder recorder ({ width, height });
        {
            juce::Graphics g (recorder);
            g.setColour (juce::Colours::white);
            c.draw (g);
        }

        juce::RectangleList<int> noted;
        for (const auto& area : recorder.areas())
            noted.add (area);

        const auto changed = changedPixels (picture);
        // Without this, a drawing that left no pixel would pass the missed-pixel check for
        // nothing.
        ASSERT_FALSE (changed.isEmpty());
        auto missed = changed;
        missed.subtract (noted);
        EXPECT_TRUE (missed.isEmpty()) << "missed " << missed.getBounds().toString();

        // Compares bounding boxes only, while the subtraction above works pixel by pixel.
        EXPECT_TRUE (changed.getBounds().expanded (c.slack).contains (noted.getBounds()))
            << noted.getBounds().toString() << " around " << changed.getBounds().toString();
    }
}

TEST (DrawnAreaRecorder, KeepsWithinItsTargetAndNotesNothingForAnEmptyClip)
{
    DrawnAreaRecorder recorder ({ width, height });
    juce::Graphics g (recorder);
    // Reaches past the target on all sides, so the noted area must be cut to 0, 0, 200, 120.
    g.fillRect (-50, -50, 1000, 1000);
    ASSERT_EQ (recorder.areas().size(), 1u);
    EXPECT_EQ (recorder.areas()[0], juce::Rectangle<int> (width, height));

    // Outside the target, so nothing is left of the clip. The next fill covers the full target,
    // yet the count must stay at 1.
    g.reduceClipRegion (500, 500, 10, 10);
    g.fillRect (0, 0, width, height);
    EXPECT_EQ (recorder.areas().size(), 1u);
}
