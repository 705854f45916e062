// JUCE's LV2 host, which the hosted LV2 tests load the plug-in with, reads the system's LV2
// bundles as real hosts do. The LV2 core vocabulary installed under /usr/lib/lv2 (Debian's
// lv2-dev) declares itself a vocabulary bundle of LV2's own class; a host finds the plug-in
// classes it defines (Delay Plugin, Reverb Plugin, ...) only when its lilv loads such bundles
// as what they declare. A plug-in description that names one of those classes shows whether
// it does.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
constexpr auto probeUri = "urn:mossgrove:ferrovane-tests:class-probe";

// A plug-in description with no code, of the class lv2:DelayPlugin, which only the system's
// core LV2 bundle defines.
constexpr auto probeManifest = R"(@prefix doap: <http://usefulinc.com/ns/doap#> .
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .

<urn:mossgrove:ferrovane-tests:class-probe>
    a lv2:Plugin , lv2:DelayPlugin ;
    doap:name "Class probe" .
)";

// The search folder of JUCE's LV2 host that holds the LV2 core bundle, or an invalid file.
juce::File systemCoreBundle (const juce::FileSearchPath& searched)
{
    for (int i = 0; i < searched.getNumPaths(); ++i)
        if (const auto core = searched[i].getChildFile ("core.lv2");
            searched[i] != juce::File ("~/.lv2") && core.getChildFile ("manifest.ttl").existsAsFile())
            return core;
    return {};
}
} // namespace

TEST (HostedLv2World, KnowsThePluginClassesTheSystemsLv2VocabularyDefines)
{
    const auto core = systemCoreBundle (juce::LV2PluginFormat().getDefaultLocationsToSearch());
    ASSERT_TRUE (core.exists()) << "no LV2 core bundle in the LV2 host's system folders: install lv2-dev";
    ASSERT_TRUE (core.getChildFile ("manifest.ttl").loadFileAsString().contains ("<http://lv2plug.in/ns/lv2core>"))
        << core.getFullPathName() << " does not describe the LV2 core vocabulary";
    ASSERT_TRUE (core.getChildFile ("lv2core.ttl").loadFileAsString().contains ("lv2:DelayPlugin"))
        << core.getFullPathName() << " does not define the class lv2:DelayPlugin";

    // The probe goes into the test's own ~/.lv2, before the host that reads it is made.
    const auto probe = juce::File ("~/.lv2").getChildFile ("ferrovane-class-probe.lv2");
    ASSERT_TRUE (probe.createDirectory());
    ASSERT_TRUE (probe.getChildFile ("manifest.ttl").replaceWithText (probeManifest));

    juce::OwnedArray<juce::PluginDescription> found;
    {
        juce::LV2PluginFormat format;
        format.findAllTypesForFile (found, probeUri);
    }
    probe.deleteRecursively();

    ASSERT_EQ (found.size(), 1) << "JUCE's LV2 host does not list the probe in ~/.lv2";
    EXPECT_TRUE (found[0]->category.containsIgnoreCase ("delay"))
        << "the probe's class is \"" << found[0]->category << "\": the host does not know lv2:DelayPlugin, so it "
        << "did not load " << core.getFullPathName() << " as LV2 vocabulary";
}
