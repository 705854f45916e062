#include "GamePainterTestSupport.h"

#include <algorithm>
#include <cstdlib>

// The game on a scaled display: painted into a context with twice the window's pixels, every
// picture the painter keeps between frames (sprites resampled to their drawn size, shot
// discs, stars) must be made for the physical pixels it covers. Drawn from copies made for
// window pixels and scaled up, sprites and discs would come out soft.
using namespace GamePainterTest;

namespace
{
// The last boss in its phase pause with both volleys, two dozen hero shots, a capsule, the
// HUD's texts, the stage banner and a boss going down in a burst.
GameState busiestPlay (juce::uint32 now)
{
    auto s = busyStage (9);
    s.defeatedBossKind = 8;
    s.bossBurstX = 0.6f;
    s.bossBurstY = 0.3f;
    s.bossBurstUntilMs = s.healTextUntilMs = now + 3600000u;
    s.stageIntroIndex = 9;
    s.stageIntroStartMs = now - 500u;
    return s;
}

juce::Image renderAt (GamePainter& painter, const GameState& state, const GamePainter::Frame& frame, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) frame.width * scale),
                       juce::roundToInt ((float) frame.height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (faceColour);
    painter.paint (g, state, frame);
    return image;
}

struct Comparison
{
    int largest = 0, beyondTwo = 0;
};

Comparison compare (const juce::Image& a, const juce::Image& b)
{
    Comparison c;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            c.largest = std::max (c.largest, d);
            c.beyondTwo += d > 2 ? 1 : 0;
        }
    return c;
}
} // namespace

TEST (GamePainterScale, TheBusiestFrameAtTwiceThePixelsMatchesAStraightRender)
{
    const auto frame = frameAt();
    const auto state = busiestPlay (frame.nowMs);

    GamePainter kept, straight;
    straight.setKeepsPictures (false);
    // A frame at 1x first: copies kept for window pixels must not be reused at 2x.
    renderAt (kept, state, frame, 1.0f);

    const auto fromKept = renderAt (kept, state, frame, 2.0f);
    const auto direct = renderAt (straight, state, frame, 2.0f);
    writePng (fromKept, "game-busiest-frame-2x.png");
    // The frame is busy: sprites and shots cover a good part of it.
    EXPECT_GT (countDifferent (fromKept, renderAt (kept, playState(), frame, 2.0f), fromKept.getBounds()),
               fromKept.getWidth() * fromKept.getHeight() / 50);

    const auto c = compare (fromKept, direct);
    EXPECT_LE (c.largest, 2) << c.beyondTwo << " pixels differ by more than two levels";
}
