#include "WidgetTestSupport.h"

#include "editor/widgets/FaceCornerResizerLook.h"

// The resize corner is cut into the dark face: its grooves show, stay dark against the
// graphite (no light grey bars as a default corner draws), and light up under the pointer.
namespace
{
const juce::Colour panel { 0xFF15171C };

juce::Image corner (bool over, bool dragging)
{
    juce::Image image (juce::Image::ARGB, 16, 16, true);
    image.clear (image.getBounds(), panel);
    juce::Graphics g (image);
    FaceCornerResizerLook().drawCornerResizer (g, 16, 16, over, dragging);
    return image;
}

struct Brightness
{
    int changed = 0;
    float brightest = 0.0f, total = 0.0f;
};

Brightness measure (const juce::Image& image)
{
    Brightness b;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            b.changed += c != panel ? 1 : 0;
            b.brightest = std::max (b.brightest, c.getBrightness());
            b.total += c.getBrightness();
        }
    return b;
}
} // namespace

TEST (FaceCornerResizerLook, GroovesCutIntoTheFaceAndLightUnderThePointer)
{
    const auto idle = measure (corner (false, false));
    const auto over = measure (corner (true, false));
    const auto dragging = measure (corner (true, true));

    EXPECT_GT (idle.changed, 20) << "the grooves show";
    EXPECT_LT (dragging.brightest, 0.6f) << "no light bars on the dark face";
    EXPECT_GT (over.total, idle.total);
    EXPECT_GT (dragging.total, over.total);

    // Nothing is drawn in the upper-left half, away from the corner.
    const auto image = corner (true, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8 - y; ++x)
            EXPECT_EQ (image.getPixelAt (x, y), panel) << x << ", " << y;
}
