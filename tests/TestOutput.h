#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

// Writes an image as a PNG into the build tree's test-output folder, for people to look at.
inline void writeTestOutputPng (const juce::Image& image, const juce::String& fileName)
{
    juce::File folder (FERROVANE_TEST_OUTPUT_DIR);
    folder.createDirectory();
    auto file = folder.getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
