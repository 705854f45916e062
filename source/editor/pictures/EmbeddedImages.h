#pragma once

#include <juce_graphics/juce_graphics.h>

// Pictures compiled into the plug-in (resources/*.png, generated into the BinaryData
// namespace). A file "Name.png" becomes the resource "Name_png"; the editor asks for
// pictures by their file names and these functions find the generated resources.

// The data of the resource that the name designates, tolerating the usual spellings of a
// file name: exact resource name, file name (dot for underscore), another extension, spaces
// or hyphens for underscores, and any letter case. Returns nullptr and sets size to 0 when
// nothing matches.
const void* getNamedResourceSmart (const juce::String& name, int& size);

// Decodes the named picture (through juce::ImageCache, so repeated loads share one decode)
// and returns it in ARGB format; a null image when the name is empty or unknown or the data
// does not decode.
juce::Image loadFromBinaryName (const char* name);

// An ARGB copy of the source whose stored (premultiplied) red, green and blue components are
// multiplied by factor, rounded half away from zero and limited to 0..255; alpha unchanged.
// A null source gives a null image. The editor darkens disabled pictures with 0.45.
juce::Image makeDarkenedCopy (const juce::Image& source, float factor);
