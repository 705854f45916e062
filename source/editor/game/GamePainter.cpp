/*
 * Carries one frame from the editor to the screen painters. The paintOver overloads form a chain:
 * one adds the two clocks, the next has frameOver read the window size and title inputs from the
 * editor, and the last hands the frame to paint. paint takes one route, the ending alone, a title
 * page or the play field, and reports an ended LOOP banner in its Result, leaving it to paintOver
 * to change the editor.
 */
#include "GamePainter.h"
#include "GameProperties.h"

GamePainter::Frame GamePainter::frameAt (int width, int height, float uiScale, TitleInputs title, juce::uint32 nowMs,
                                         double hiResMs)
{
    Frame f;
    f.width = width;
    f.height = height;
    f.uiScale = uiScale;
    f.nowMs = nowMs;
    f.hiResMs = hiResMs;
    f.title = title;
    return f;
}

void GamePainter::fitSizeCaches (const Frame& f)
{
    // The cached size starts at -1 by -1, so the first frame lays everything out. Fonts and shot
    // stamps do not depend on the window size and are kept.
    if (f.width == cachedWidth && f.height == cachedHeight)
        return;

    cachedWidth = f.width;
    cachedHeight = f.height;
    sprites.clear();

    sky.layOut (f.width, f.height);
    layOutCrawl (f.width);
    starSets = {};
}

GamePainter::Result GamePainter::paint (juce::Graphics& g, const GameState& state, const Frame& f)
{
    Result result;
    if (! state.secretModeActive)
        return result;

    // Has to come before the painters, since the sky, the crawl and the stars are laid out for the
    // window size.
    fitSizeCaches (f);

    // The LOOP banner's properties go on the first frame drawn after its end.
    result.loopBannerExpired = f.title.loopBannerEndMs != 0 && f.nowMs >= f.title.loopBannerEndMs;

    // The ending fills the whole window opaquely: whatever the frame draws before it is
    // never seen, so it is not drawn.
    if (coversWindow (state))
    {
        paintEnding (g, state, f);
        return result;
    }
    sky.releasePicture();

    paintLabel (g, f);
    if (! state.titleScreenActive && ! state.endingActive && ! state.gameOver)
        paintStageOverlay (g, state, f);
    paintLoopBanner (g, f);

    if (state.titleScreenActive)
    {
        if (f.title.introActive)
            paintStoryPage (g, f);
        else
            paintModeSelect (g, state, f);
        return result;
    }

    paintPlay (g, state, f);
    return result;
}

void GamePainter::paintOver (juce::Graphics& g, const GameState& state, juce::Component& editor, float uiScale)
{
    paintOver (g, state, editor, uiScale, juce::Time::getMillisecondCounter(), juce::Time::getMillisecondCounterHiRes());
}

void GamePainter::paintOver (juce::Graphics& g, const GameState& state, juce::Component& editor, float uiScale,
                             juce::uint32 nowMs, double hiResMs)
{
    paintOver (g, state, editor, frameOver (editor, uiScale, nowMs, hiResMs));
}

GamePainter::Frame GamePainter::frameOver (juce::Component& editor, float uiScale, juce::uint32 nowMs, double hiResMs)
{
    auto& properties = editor.getProperties();
    const auto banner = getLoopBanner (properties);
    const TitleInputs title { getSecretIntroActive (properties), getSecretIntroPage (properties), banner.loop, banner.endMs };
    return frameAt (editor.getWidth(), editor.getHeight(), uiScale, title, nowMs, hiResMs);
}

void GamePainter::paintOver (juce::Graphics& g, const GameState& state, juce::Component& editor, const Frame& frame)
{
    if (! state.secretModeActive)
        return;

    // The properties are removed after paint returns; the frame carries its own copy of the
    // banner's values, so the drawing does not depend on them.
    if (paint (g, state, frame).loopBannerExpired)
        clearLoopBanner (editor.getProperties());
}
