#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file ("MGA Ferrovane.settings", opened on first use) and the window
// size kept in it. The window remembers its size as it changes and writes it when it
// closes (or at once on a size reset); the hidden game keeps its records in the same file.
class WindowSizeSettings
{
public:
    // The settings file's keys of the window size (ints, window pixels).
    static constexpr const char* widthKey = "ui_lastW";
    static constexpr const char* heightKey = "ui_lastH";

    // Where the settings file lives for the given options.
    static juce::File fileFor (const juce::PropertiesFile::Options& options);

    // The settings file, opened on first use; safe to call at any time.
    juce::PropertiesFile& file();

    // The size stored in the file (opened if it is not yet), each axis with its default
    // where the file has none.
    juce::Point<int> storedSize (int defaultWidth, int defaultHeight);

    // The window size to write (0 while none is known).
    void remember (int width, int height);
    int rememberedWidth() const noexcept { return width; }
    int rememberedHeight() const noexcept { return height; }

    // Writes the remembered size (or, while none is known, the given window size) when it
    // differs from the stored one and is not empty, and saves the file at once. Does
    // nothing while the file has not been opened.
    void save (int windowWidth, int windowHeight);

private:
    juce::PropertiesFile::Options options;
    std::unique_ptr<juce::PropertiesFile> settings;
    int width = 0, height = 0;
};
