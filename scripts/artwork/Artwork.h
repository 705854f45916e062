#pragma once

// Entry points of the artwork generator, one per group of pictures. Each writes its PNG
// files into the given folder (the repository's resources/).

#include "ArtKit.h"

namespace art
{
void drawBackground (const juce::File& out);
void drawKnobs (const juce::File& out);
void drawSwitches (const juce::File& out);
void drawLogo (const juce::File& out);
void drawSprites (const juce::File& out);
} // namespace art
