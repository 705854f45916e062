// FerrovaneArtwork: draws the plug-in's pictures into a folder.
//   FerrovaneArtwork <resources folder> [background|knobs|switches|logo|sprites ...]
// With no group named, every picture is drawn.

#include "Artwork.h"

// Returns 2 without a folder argument, 1 when the folder can't be made, and 0 once the wanted
// groups have been called.
int main (int argc, char* argv[])
{
    // Must stay alive until main returns, since the drawing below uses JUCE fonts and images.
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <resources folder> [groups...]\n", argv[0]);
        return 2;
    }

    // A relative path is resolved against the working directory; an absolute one is taken as it
    // is.
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! out.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", out.getFullPathName().toRawUTF8());
        return 1;
    }

    juce::StringArray groups;
    for (int i = 2; i < argc; ++i)
        groups.add (argv[i]);

    // Matching is case-sensitive, and an unknown name simply draws nothing.
    const auto wanted = [&groups] (const char* name) { return groups.isEmpty() || groups.contains (name); };

    if (wanted ("background")) art::drawBackground (out);
    if (wanted ("knobs")) art::drawKnobs (out);
    if (wanted ("switches")) art::drawSwitches (out);
    if (wanted ("logo")) art::drawLogo (out);
    if (wanted ("sprites")) art::drawSprites (out);
    return 0;
}
