// The harness programs' entry point: where the built bundles are, and a home folder of the
// test's own for JUCE's LV2 host and the plug-in's settings.

#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

//==============================================================================
namespace
{
juce::String argumentAfter (int argc, char** argv, const char* option)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (juce::String (argv[i]) == option)
            return argv[i + 1];
    return {};
}
} // namespace

// Usage: FerrovaneHostHarness --vst3 <MGAFerrovane.vst3> --lv2 <MGAFerrovane.lv2> --lv2-uri <uri>
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    host::Bundles bundles;
    bundles.vst3 = juce::File (argumentAfter (argc, argv, "--vst3"));
    bundles.lv2 = juce::File (argumentAfter (argc, argv, "--lv2"));
    bundles.lv2Uri = argumentAfter (argc, argv, "--lv2-uri");

    if (! bundles.vst3.isDirectory() || ! bundles.lv2.isDirectory() || bundles.lv2Uri.isEmpty())
    {
        std::cerr << "usage: " << argv[0] << " --vst3 <bundle> --lv2 <bundle> --lv2-uri <uri>\n";
        return 2;
    }

    // JUCE's LV2 host looks only in ~/.lv2 and the system folders: give it a home of its
    // own with a copy of the bundle. The harness programs run side by side, so the folder is
    // made and claimed in one step: a name merely free when looked at could be taken by
    // another harness, and deleted under it when that one ends.
    auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName()
                    + "/ferrovane-host-home-XXXXXX").toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        std::cerr << "cannot make a home folder in " << pattern << "\n";
        return 2;
    }
    const juce::File homeFolder (pattern);
    homeFolder.getChildFile (".lv2").createDirectory();
    if (! bundles.lv2.copyDirectoryTo (homeFolder.getChildFile (".lv2").getChildFile (bundles.lv2.getFileName())))
    {
        std::cerr << "cannot copy the LV2 bundle into " << homeFolder.getFullPathName() << "\n";
        return 2;
    }
    setenv ("HOME", homeFolder.getFullPathName().toRawUTF8(), 1);
    // The plug-in keeps its settings (the window size) in the configuration folder: that too
    // is the test's own.
    setenv ("XDG_CONFIG_HOME", homeFolder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        host::startHosting (bundles);
        result = RUN_ALL_TESTS();
        host::stopHosting();
    }

    homeFolder.deleteRecursively();
    return result;
}
