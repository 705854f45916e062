#pragma once

// Tools for the hidden game's sprites. Each sprite is drawn in design units 100 high (its
// width follows the picture's proportions) and mapped onto the picture's pixels. Shapes get
// a dark outline that separates them from the face behind, a body gradient lit from the
// upper left, a core shadow along the lower right and a bright rim light on the upper left.

#include "ArtKit.h"

namespace art
{
struct Sprite
{
    Sprite (int pixelWidth, int pixelHeight);

    juce::Image image;
    float unit;      // pixels per design unit
    float width;     // design width (height is 100)

    juce::Path px (juce::Path designPath) const; // design units to pixels
    float toPx (float designLength) const noexcept { return designLength * unit; }

    // A lit, outlined body part.
    void body (const juce::Path& shape, juce::Colour light, juce::Colour dark, juce::Colour rim,
               float outline = 2.2f, float rimWidth = 1.6f);
    // A soft glow behind or over a shape.
    void glow (const juce::Path& shape, juce::Colour colour, float radius);
    // A flat fill (details such as teeth, markings), optionally with an outline.
    void fill (const juce::Path& shape, juce::Colour colour, float outline = 0.0f);
    void fillGradient (const juce::Path& shape, juce::Colour from, juce::Point<float> p0, juce::Colour to, juce::Point<float> p1, bool radial);
    // A glowing eye: dark socket, bright iris, pupil offset towards lookX (negative: left).
    void eye (juce::Point<float> centre, float radius, juce::Colour iris, float lookX = -0.35f);
    void stroke (const juce::Path& path, float thickness, juce::Colour colour);
};

juce::Path ellipse (float cx, float cy, float rx, float ry);
// A closed, smooth wobbly outline round (cx, cy): radii modulated by lobes.
juce::Path blob (float cx, float cy, float rx, float ry, int lobes, float amount, float phase);
// A smooth closed path through the points (Catmull-Rom).
juce::Path smoothClosed (const std::vector<juce::Point<float>>& points);
juce::Path smoothOpen (const std::vector<juce::Point<float>>& points);

// Creatures that come in a regular and a boss form (SpriteCreatures.cpp).
void drawBatBoss (Sprite& s);
void drawSlimeBoss (Sprite& s);
void drawCrusherBoss (Sprite& s);

void drawHero (const juce::File& out);
void drawCreatures (const juce::File& out);
void drawBosses (const juce::File& out);
} // namespace art
