#pragma once

#include "editor/game/GamePainter.h"

#include <gtest/gtest.h>

#include <functional>

// Headless renders of the game layer: a flat stand-in for the face, the painter on top, at
// fixed clocks and window sizes.
namespace GamePainterTest
{
inline const juce::Colour faceColour { 0xff202020 };

constexpr juce::uint32 nowMs = 1000000;

GamePainter::Frame frameAt (int width = 960, int height = 523, juce::uint32 now = nowMs, double hiResMs = nowMs);

struct Render
{
    juce::Image image;
    GamePainter::Result result;
};

Render render (const GameState& state, const GamePainter::Frame& frame);
inline juce::Image renderImage (const GameState& state, const GamePainter::Frame& frame = frameAt())
{
    return render (state, frame).image;
}

// A run in play on stage 1, nothing else on screen.
GameState playState();
// The title with the mode select.
GameState titleState();
// A busy moment of a stage with the game's own pictures: boss, volleys, a full set of hero
// shots, a capsule and the HUD (stage 9 is the last boss in its phase pause).
GameState busyStage (int stage);

// The game's own pictures, as the unlock loads them.
void loadSprites (GameState& state);

// Every sprite as an opaque 64 x 64 square of its own colour (see spriteColours), so that a
// pixel tells which picture was drawn there and a run of pixels how tall it was drawn.
void loadColourSquares (GameState& state);
// Colour of each square, in the order of gameSpriteFiles.
struct NamedColour
{
    const char* name;
    juce::Colour colour;
};
extern const NamedColour spriteColours[13];
// Name of the square colour nearest to c, or "face" when the stand-in face is nearer.
juce::String nearestSprite (juce::Colour c);

// Pixels of area that satisfy test.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test);
// Pixels of area that differ between a and b by more than tolerance in some channel.
int countDifferent (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 2);
// Longest vertical run at column x of pixels satisfying test.
int longestRun (const juce::Image& image, int x, const std::function<bool (juce::Colour)>& test);

bool isFace (juce::Colour c, int tolerance = 3);
// Every channel within tolerance.
bool near (juce::Colour a, juce::Colour b, int tolerance = 3);
// top drawn over the stand-in face.
inline juce::Colour over (juce::Colour top) { return faceColour.overlaidWith (top); }
// Index of the 0xRRGGBB colour in candidates nearest to c.
int nearestOf (juce::Colour c, std::initializer_list<juce::uint32> candidates);
bool isWhitish (juce::Colour c, int minimum = 170);
// Red clearly above green and blue.
bool isReddish (juce::Colour c);
// Strong red and green, little blue: the gold of the crawl and the record badge.
bool isGold (juce::Colour c);

// Saves image as a PNG in the test-output folder.
void writePng (const juce::Image& image, const juce::String& fileName);
} // namespace GamePainterTest
