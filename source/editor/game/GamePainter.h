#pragma once

#include "EndingSky.h"
#include "GamePaintKit.h"
#include "GameState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

// Draws the hidden game over the face, from its state alone: one frame per call.
//
// The frame reads the state, the window size, the layout scale and the two clocks; it changes
// nothing. The one thing a frame may ask for is the removal of the LOOP banner's two window
// properties once the banner has ended (see Result).
//
// Between frames the painter keeps only what makes drawing cheaper: fonts, sprites resampled
// to the sizes they are drawn at, the ending's sky for the window size and the texts of the
// numbers it last showed.
class GamePainter
{
public:
    // What the title needs from the window's property set.
    struct TitleInputs
    {
        bool introActive = false;     // the story pages show instead of the mode select
        int introPage = 0;            // 0, 1, anything else = the third page
        int loopBannerLoop = 0;       // loop number of the Score Attack LOOP banner
        juce::uint32 loopBannerEndMs = 0; // its end; 0 = none
    };

    struct Frame
    {
        int width = 0, height = 0;    // the editor's size in window pixels
        float uiScale = 1.0f;         // the layout scale (the result screen's badge follows it)
        juce::uint32 nowMs = 0;       // juce::Time::getMillisecondCounter()
        double hiResMs = 0.0;         // juce::Time::getMillisecondCounterHiRes()
        TitleInputs title;
    };

    struct Result
    {
        bool loopBannerExpired = false; // remove the LOOP banner's properties
    };

    // A frame at the given clocks (the game's millisecond counter and high-resolution clock).
    static Frame frameAt (int width, int height, float uiScale, TitleInputs title, juce::uint32 nowMs, double hiResMs);

    Result paint (juce::Graphics& g, const GameState& state, const Frame& frame);

    // True while what the game draws covers the whole window opaquely (the story ending):
    // nothing under it needs painting.
    static bool coversWindow (const GameState& state)
    {
        return state.secretModeActive && ! state.titleScreenActive && state.endingActive;
    }

    // A frame over the editor at the given clocks (the system's when left out): the title
    // inputs come from the editor's property set, and the LOOP banner's properties are removed
    // there once it has ended.
    void paintOver (juce::Graphics& g, const GameState& state, juce::Component& editor, float uiScale);
    void paintOver (juce::Graphics& g, const GameState& state, juce::Component& editor, float uiScale,
                    juce::uint32 nowMs, double hiResMs);
    // The frame over the editor at the given clocks, and that frame painted over it.
    static Frame frameOver (juce::Component& editor, float uiScale, juce::uint32 nowMs, double hiResMs);
    void paintOver (juce::Graphics& g, const GameState& state, juce::Component& editor, const Frame& frame);

private:
    // Title and story pages, banners over every screen (GameTitlePainter.cpp)
    void paintLabel (juce::Graphics&, const Frame&);
    void paintStageOverlay (juce::Graphics&, const GameState&, const Frame&);
    void paintLoopBanner (juce::Graphics&, const Frame&);
    void paintModeSelect (juce::Graphics&, const GameState&, const Frame&);
    void paintRecords (juce::Graphics&, const GameState&, const Frame&);
    void paintStoryPage (juce::Graphics&, const Frame&);

    // Play field, HUD and the screens over it (GamePlayPainter.cpp)
    void paintPlay (juce::Graphics&, const GameState&, const Frame&);
    void paintHero (juce::Graphics&, const GameState&, const Frame&);
    void paintBoss (juce::Graphics&, const GameState&, const Frame&);
    void paintLastBossGlows (juce::Graphics&, const GameState&, const Frame&, float cx, float cy, float dw, float S);
    void paintEnemy (juce::Graphics&, const GameState&, const Frame&);
    void paintShots (juce::Graphics&, const GameState&, const Frame&);
    void paintCapsule (juce::Graphics&, const GameState&, const Frame&);
    void paintScore (juce::Graphics&, const GameState&, const Frame&);
    void paintBossBurst (juce::Graphics&, const GameState&, const Frame&);
    void paintHudBottom (juce::Graphics&, const GameState&, const Frame&);
    void paintStageClear (juce::Graphics&, const GameState&, const Frame&);
    void paintWarning (juce::Graphics&, const Frame&);
    void paintGameOver (juce::Graphics&, const Frame&);

    // Story ending and Score Attack result (GameEndingPainter.cpp)
    void paintEnding (juce::Graphics&, const GameState&, const Frame&);
    void paintSky (juce::Graphics&, const Frame&, float wash, juce::Rectangle<int> area);
    void paintBreakUp (juce::Graphics&, const GameState&, const Frame&, float e);
    void paintCrawl (juce::Graphics&, const Frame&, float e);
    void layOutCrawl (int width);
    struct StarImage;
    static std::vector<StarImage> drawStarImages (int width, int height, float deviceScale);
    void paintResult (juce::Graphics&, const GameState&, const Frame&);

public:
    // Off: sprites and shots are drawn straight from their pictures and shapes instead of from
    // the copies kept at their drawn sizes (slower; what the kept copies stand for).
    void setKeepsPictures (bool keep)
    {
        sprites.keepsCopies = keep;
        shots.keepsStamps = keep;
    }

private:

    void fitSizeCaches (const Frame&);

    GamePaint::GameFonts fonts;
    GamePaint::SpriteScaler sprites;
    GamePaint::ShotStamps shots;
    int cachedWidth = -1, cachedHeight = -1;
    EndingSky sky;
    juce::Path glowRings; // scratch path for the last boss's glows
    juce::Path shockRing; // scratch path for the ending's shock ring
    // Outlines of the words of each crawl line, laid out in the line's box with the box's top
    // at 0, for the window's width; the lean and scroll are applied when they are filled.
    std::vector<std::vector<juce::Path>> crawlWords;
    struct StarImage
    {
        juce::Image image;       // at the device scale of its set
        juce::Point<int> corner; // in window pixels
    };
    // The stars' pictures at the last two device scales drawn at (a frame is planned at one
    // and may be painted at another), for the window size.
    struct StarSet
    {
        float scale = 0.0f;
        std::vector<StarImage> images;
    };
    std::array<StarSet, 2> starSets;
    const std::vector<StarImage>& starImagesAt (float deviceScale, int width, int height);

    GamePaint::NumberText loopBannerText, scoreText, loopText, stageText, modeTimerText;
    GamePaint::NumberText bestScoreText, bestLoopText, bestTimeText;
    GamePaint::NumberText resultScoreText, resultBestText, resultLoopText, resultTimeText;
};
