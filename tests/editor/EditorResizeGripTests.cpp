#include "EditorTestSupport.h"

// The resize grip in the window's bottom-right corner is part of the face: engraved grooves
// in the face's own dark tones (not the framework's light stripes), kept when the window
// changes size, lit in the accent blue while the mouse is on it.

namespace
{
juce::ResizableCornerComponent* findGrip (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* grip = dynamic_cast<juce::ResizableCornerComponent*> (child))
            return grip;
    return nullptr;
}

struct Tones
{
    float brightest = 0.0f;
    bool blue = false;
};

Tones tonesOf (const juce::Image& image)
{
    Tones t;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            t.brightest = std::max (t.brightest, c.getBrightness() * c.getFloatAlpha());
            t.blue = t.blue || (c.getAlpha() > 40 && c.getBlue() > c.getRed() + 60);
        }
    return t;
}
} // namespace

TEST_F (EditorTest, TheResizeGripIsDrawnInTheFacesTones)
{
    auto& e = openEditor();

    for (const auto& size : { juce::Point<int> (960, 523), juce::Point<int> (533, 291), juce::Point<int> (3200, 1744) })
    {
        e.setSize (size.x, size.y);
        auto* grip = findGrip (e);
        ASSERT_NE (grip, nullptr);
        EXPECT_EQ (grip->getBounds().getBottomRight(), e.getLocalBounds().getBottomRight());

        const auto idle = tonesOf (grip->createComponentSnapshot (grip->getLocalBounds()));
        EXPECT_GT (idle.brightest, 0.05f) << "the grooves are drawn";
        EXPECT_LT (idle.brightest, 0.3f) << "no light stripes at " << size.x;
        EXPECT_FALSE (idle.blue);
    }

    auto* grip = findGrip (e);
    juce::Image hover (juce::Image::ARGB, grip->getWidth(), grip->getHeight(), true);
    {
        juce::Graphics g (hover);
        grip->getLookAndFeel().drawCornerResizer (g, grip->getWidth(), grip->getHeight(), true, false);
    }
    EXPECT_TRUE (tonesOf (hover).blue) << "the accent blue while the mouse is on it";
}
