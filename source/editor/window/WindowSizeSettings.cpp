/*
 * Keeps a settings file that is opened lazily, and a window size held in memory until it is
 * written. Reading goes through file(), which fills in the options and creates the PropertiesFile
 * once; later calls return that same object. remember() changes memory only, so a size reaches the
 * disk through save().
 */
#include "editor/window/WindowSizeSettings.h"

juce::File WindowSizeSettings::fileFor (const juce::PropertiesFile::Options& options)
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE would put the folder straight into the home folder; keep it with the user's
    // other configuration ($XDG_CONFIG_HOME, normally ~/.config).
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + "." + options.filenameSuffix);
   #else
    return options.getDefaultFile();
   #endif
}

juce::PropertiesFile& WindowSizeSettings::file()
{
    if (settings != nullptr)
        return *settings;

    options.applicationName = "MGA Ferrovane";
    options.filenameSuffix = "settings";
    options.folderName = "Mossgrove Audio";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;

    // The options must be complete by now, since fileFor builds the path from them.
    settings = std::make_unique<juce::PropertiesFile> (fileFor (options), options);
    return *settings;
}

juce::Point<int> WindowSizeSettings::storedSize (int defaultWidth, int defaultHeight)
{
    auto& stored = file();
    return { stored.getIntValue (widthKey, defaultWidth), stored.getIntValue (heightKey, defaultHeight) };
}

void WindowSizeSettings::remember (int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
}

void WindowSizeSettings::save (int windowWidth, int windowHeight)
{
    if (settings == nullptr)
        return;

    // Each axis falls back by itself: a remembered 800 x 0 in a 1000 x 600 window gives 800 x 600.
    const int w = width > 0 ? width : windowWidth;
    const int h = height > 0 ? height : windowHeight;
    if (w <= 0 || h <= 0)
        return;

    // Both sizes are positive here, so the default of -1 makes a missing key count as a
    // difference.
    if (settings->getIntValue (widthKey, -1) == w && settings->getIntValue (heightKey, -1) == h)
        return;

    settings->setValue (widthKey, w);
    settings->setValue (heightKey, h);
    settings->saveIfNeeded();
}
