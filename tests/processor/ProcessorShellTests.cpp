// The processor as the host meets it: identity, buses, the saved state and its restore.

#include "ExpectedParameters.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace processor_test;

namespace
{
class ProcessorShell : public ::testing::Test
{
protected:
    // Members are constructed in declaration order and destroyed in reverse, so the session exists
    // before the processor and outlives it.
    Session session;
    FerrovaneAudioProcessor processor;
};

// Values away from every default; TIME MODE and LINK first, since they move other parameters.
struct PlainValue
{
    const char* id;
    float value;
};

// The table has one entry for each of the 17 parameters. A parameter added to the layout needs an
// entry here too, or the round trip will not carry a chosen value for it.
const PlainValue oddValues[] = {
    { "timeMode", 1.0f }, { "link", 0.13f },     { "power", 0.0f },    { "outGain", -7.3f },  { "time", 0.3141f },
    { "mix", 0.77f },     { "feedback", 1.05f }, { "stereo", 1.8f },   { "xWide", 1.0f },     { "pingpong", 0.0f },
    { "lrOffset", -17.5f }, { "lofiOn", 1.0f },  { "lofiPlus", 1.0f }, { "lofiAmt", 0.42f },  { "hpf", 0.21f },
    { "lpf", 0.83f },     { "duck", 1.0f },
};

void setOddValues (FerrovaneAudioProcessor& processor)
{
    // Values are applied in table order, which is what lets the later entries overwrite anything
    // that TIME MODE and LINK moved.
    for (const auto& v : oddValues)
        setPlain (processor, v.id, v.value);
}

// The XML text of a saved state, for building variants of it.
juce::String stateXmlText (FerrovaneAudioProcessor& processor)
{
    // The text sits between an 8-byte header and one terminating zero, hence the offset of 8 and
    // the length of size - 9. The blob must be a complete saved state, since nothing here checks
    // its size.
    const auto blob = saveState (processor);
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}
} // namespace

//==============================================================================
TEST_F (ProcessorShell, AFreshInstanceStartsAtItsDefaults)
{
    EXPECT_EQ (processor.getName(), "MGA Ferrovane");
    EXPECT_EQ (processor.getTailLengthSeconds(), 12.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");

    const auto s = snapshot (processor);
    EXPECT_EQ (s.presetName, "Default");
    EXPECT_EQ (s.presetCategory, FerrovaneAudioProcessor::Factory);
    EXPECT_FALSE (s.presetModified);
    EXPECT_FALSE (s.canUndo);
    EXPECT_EQ (processor.lastTimeModeIndex.load(), 0);
    EXPECT_EQ (processor.hostBpm.load(), 120.0);
    EXPECT_FALSE (processor.restoringState.load());

    // The count is asserted first because the loop indexes both lists by the same position.
    ASSERT_EQ (processor.getParameters().size(), numExpectedParameters);
    for (int i = 0; i < numExpectedParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        // The ID is read through RangedAudioParameter, so the cast has to succeed before the
        // checks below dereference it.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected.id) << "layout order";
        EXPECT_FLOAT_EQ (plain (processor, expected.id), expected.defaultValue) << expected.id;
        // The argument is the maximum name length, large enough here that no name is cut short
        // before the comparison.
        EXPECT_EQ (parameter->getName (1024), expected.name);
        EXPECT_EQ (parameter->isAutomatable(), expected.automatable) << expected.id;
    }
}

TEST_F (ProcessorShell, TheStateRoundTripsEveryValueAndThePreset)
{
    setOddValues (processor);
    // The name contains the characters that XML has to escape, so the round trip also covers
    // escaping and unescaping.
    processor.setCurrentPresetLocked (FerrovaneAudioProcessor::User, "Tape <Room/> \"'&", false);
    // The state is saved while the preset counts as modified, so the unmodified result further
    // down shows that this flag does not travel with the state.
    ASSERT_TRUE (processor.presets().isModified());
    const auto saved = saveState (processor);
    const auto before = snapshot (processor);

    // The restoring instance has changes and undo history of its own.
    FerrovaneAudioProcessor other;
    // Without a change of its own, this instance would already be unmodified with nothing to undo,
    // and the checks after the restore would pass even if the restore cleared nothing.
    makeUndoableChange (other);
    ASSERT_TRUE (other.undoManager.canUndo());
    ASSERT_TRUE (other.presets().isModified());

    restoreState (other, saved);
    const auto after = snapshot (other);

    // The values are compared exactly, so a save that rounded a parameter on its way through text
    // would fail here.
    EXPECT_EQ (after.values, before.values);
    EXPECT_EQ (after.presetName, "Tape <Room/> \"'&");
    EXPECT_EQ (after.presetCategory, FerrovaneAudioProcessor::User);
    EXPECT_FALSE (after.presetModified) << "a restore is not a modification";
    EXPECT_FALSE (after.canUndo) << "a restore clears the undo history";
    EXPECT_EQ (other.lastTimeModeIndex.load(), 1) << "follows the restored time mode";
    EXPECT_FALSE (other.restoringState.load());

    // Saving again gives the same bytes: hosts and validators compare them.
    EXPECT_EQ (saveState (other), saved);
}

TEST_F (ProcessorShell, TheStateBlobIsJuceBinaryXmlOfTheParameterTree)
{
    setPlain (processor, "mix", 0.25f);
    const auto blob = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());

    // This guards the reads below, which index the header and the last byte directly.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The length is stored little-endian and counts only the text. With 100 bytes of text the
    // whole blob is 8 + 100 + 1 = 109 bytes.
    const auto textLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (blob.getSize(), 8u + textLength + 1u);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0) << "terminating zero";

    const auto text = stateXmlText (processor);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS ")) << text;
    EXPECT_FALSE (text.containsChar ('\n')) << "one line";

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    EXPECT_EQ (xml->getStringAttribute ("mgaPresetName"), "Default");
    EXPECT_EQ (xml->getStringAttribute ("mgaPresetCat"), "0");
    EXPECT_EQ (xml->getNumChildElements(), numExpectedParameters);

    // The IDs are collected and then looked up, so the order of the children is left open.
    // Together with the child count above, this rules out both missing and extra parameters.
    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        ids.add (child->getStringAttribute ("id"));
        if (child->getStringAttribute ("id") == "mix")
        {
            EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), 0.25f) << "plain, not normalised";
        }
    }
    for (const auto& expected : expectedParameters)
        EXPECT_TRUE (ids.contains (expected.id)) << expected.id;
}

//==============================================================================
// The root element's name decides whether a saved tree is taken: "PARAMS" in any case.
struct RootCase
{
    const char* root;
    bool accepted;
};

class RestoreByRootName : public ProcessorShell, public ::testing::WithParamInterface<RootCase>
{
};

TEST_P (RestoreByRootName, TakesOnlyAParamsTree)
{
    const auto& c = GetParam();
    FerrovaneAudioProcessor source;
    setPlain (source, "mix", 0.9f);
    // Both tags are renamed so that the XML stays well formed, and a refusal can only come from
    // the name. The space after the opening tag's name keeps its attributes in place.
    const auto text = stateXmlText (source).replace ("<PARAMS ", juce::String ("<") + c.root + " ")
                                           .replace ("</PARAMS>", juce::String ("</") + c.root + ">");

    // The flag is raised beforehand to make both outcomes visible: an accepted tree clears it, and
    // a refused one must leave it and the default mix of 0.5 alone.
    processor.presets().setModified (true);
    restoreState (processor, blobFromXmlText (text));

    EXPECT_FLOAT_EQ (plain (processor, "mix"), c.accepted ? 0.9f : 0.5f);
    EXPECT_EQ (processor.presets().isModified(), ! c.accepted);
}

INSTANTIATE_TEST_SUITE_P (Roots, RestoreByRootName, ::testing::Values (
    RootCase { "PARAMS", true },
    RootCase { "params", true },
    RootCase { "Params", true },
    RootCase { "PARAMETERS", false },
    RootCase { "PARAM", false },
    RootCase { "STATE", false }));

//==============================================================================
// The preset's name and category come from the root's attributes, with fallbacks.
struct PresetAttributesCase
{
    const char* what;
    // This is inserted verbatim between the tag name and the closing bracket, so special
    // characters must already be written as entities.
    const char* attributes; // written into the root element
    const char* expectedName;
    // A plain int, because a category number outside the known ones is expected to come back
    // unchanged.
    int expectedCategory;
};

class RestorePresetAttributes : public ProcessorShell, public ::testing::WithParamInterface<PresetAttributesCase>
{
};

TEST_P (RestorePresetAttributes, FallBackToTheDefaultPreset)
{
    const auto& c = GetParam();
    // Starting from another preset shows that the fallback values are really set by the restore
    // and not just left over from a fresh instance.
    processor.setCurrentPresetLocked (FerrovaneAudioProcessor::User, "Before", false);

    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS " + juce::String::fromUTF8 (c.attributes)
                      + "><PARAM id=\"mix\" value=\"0.3\"/></PARAMS>";
    restoreState (processor, blobFromXmlText (text));

    const auto s = snapshot (processor);
    EXPECT_EQ (s.presetName, juce::String::fromUTF8 (c.expectedName)) << c.what;
    EXPECT_EQ (s.presetCategory, c.expectedCategory) << c.what;
    EXPECT_FLOAT_EQ (plain (processor, "mix"), 0.3f);
}

// An empty name counts as missing, and a missing category becomes 0. In the last row the entities
// come back as plain characters. A hex escape swallows every hex digit that follows it, so text
// placed right after one must not begin with 0-9 or a-f.
INSTANTIATE_TEST_SUITE_P (Attributes, RestorePresetAttributes, ::testing::Values (
    PresetAttributesCase { "both present", "mgaPresetName=\"Hall\" mgaPresetCat=\"1\"", "Hall", 1 },
    PresetAttributesCase { "no name", "mgaPresetCat=\"1\"", "Default", 1 },
    PresetAttributesCase { "empty name", "mgaPresetName=\"\" mgaPresetCat=\"1\"", "Default", 1 },
    PresetAttributesCase { "no category", "mgaPresetName=\"Hall\"", "Hall", 0 },
    PresetAttributesCase { "neither", "", "Default", 0 },
    PresetAttributesCase { "unknown category kept", "mgaPresetName=\"Hall\" mgaPresetCat=\"7\"", "Hall", 7 },
    PresetAttributesCase { "name beyond ASCII", "mgaPresetName=\"R\xc3\xa4um \xe2\x99\xaa &amp; &lt;\"", "R\xc3\xa4um \xe2\x99\xaa & <", 0 }));

//==============================================================================
TEST_F (ProcessorShell, ARestoreSetsNoSideEffectsOff)
{
    // The same changes made live rewrite TIME and the filters...
    FerrovaneAudioProcessor live;
    // TIME and the filters are set before the two switches, so that TIME MODE and LINK have values
    // to rewrite.
    setPlain (live, "time", 10.0f / 16.0f);
    setPlain (live, "hpf", 0.1f);
    setPlain (live, "lpf", 0.6f);
    setPlain (live, "timeMode", 1.0f);
    setPlain (live, "link", 0.9f);
    // These assertions establish that the side effects exist. If live changes left the values
    // alone, the restore checks below would prove nothing.
    ASSERT_NE (plain (live, "time"), 10.0f / 16.0f);
    ASSERT_NE (plain (live, "hpf"), 0.1f);

    // ... but a restored state keeps them as stored.
    const auto text = stateXmlText (processor)
                          .replace ("id=\"timeMode\" value=\"0.0\"", "id=\"timeMode\" value=\"1.0\"")
                          .replace ("id=\"link\" value=\"0.5\"", "id=\"link\" value=\"0.9\"")
                          .replace ("id=\"time\" value=\"0.5\"", "id=\"time\" value=\"0.625\"")
                          .replace ("id=\"hpf\" value=\"0.0\"", "id=\"hpf\" value=\"0.1\"")
                          .replace ("id=\"lpf\" value=\"1.0\"", "id=\"lpf\" value=\"0.6\"");
    // The replacements match the defaults as they are printed in the XML. If a default or its
    // number format changes, the affected replacement finds nothing and the matching check below
    // fails, because each new value differs from its default.
    restoreState (processor, blobFromXmlText (text));

    EXPECT_FLOAT_EQ (plain (processor, "timeMode"), 1.0f);
    EXPECT_FLOAT_EQ (plain (processor, "link"), 0.9f);
    EXPECT_FLOAT_EQ (plain (processor, "time"), 0.625f);
    EXPECT_FLOAT_EQ (plain (processor, "hpf"), 0.1f);
    EXPECT_FLOAT_EQ (plain (processor, "lpf"), 0.6f);
    EXPECT_EQ (processor.lastTimeModeIndex.load(), 1);

    // The next live switch converts from the restored mode.
    setPlain (processor, "timeMode", 0.0f);
    // The index follows the switch back to 0, and TIME moving away from 0.625 shows that side
    // effects work again once the restore is over.
    EXPECT_EQ (processor.lastTimeModeIndex.load(), 0);
    EXPECT_NE (plain (processor, "time"), 0.625f);
}

//==============================================================================
TEST_F (ProcessorShell, DeclaresStereoBusesThatStartDisabled)
{
    // The bus counts are asserted because the loop dereferences bus 0 in each direction.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    for (const bool isInput : { true, false })
    {
        const auto* bus = processor.getBus (isInput, 0);
        EXPECT_EQ (bus->getName(), isInput ? "Input" : "Output");
        EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_FALSE (bus->isEnabledByDefault()) << "outside the Standalone, VST3 and LV2 wrappers";
        EXPECT_FALSE (bus->isEnabled());
    }
    // The default layout is stereo, yet a disabled bus contributes no channels. A test that needs
    // audio channels therefore has to choose a layout first.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 0);
}

struct LayoutCase
{
    int in, out;
    bool accepted;
};

class BusLayouts : public ProcessorShell, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P (BusLayouts, AcceptsUpToStereoWithoutFoldingDown)
{
    const auto& c = GetParam();
    EXPECT_EQ (useLayout (processor, c.in, c.out), c.accepted) << c.in << " in, " << c.out << " out";
    // Channel counts are compared only for accepted layouts; what a refused one leaves behind is
    // not checked.
    if (c.accepted)
    {
        EXPECT_EQ (processor.getTotalNumInputChannels(), c.in);
        EXPECT_EQ (processor.getTotalNumOutputChannels(), c.out);
    }
}

// The accepted rows have at most two channels per side and no fewer outputs than inputs. So 1 in,
// 2 out passes, 2 in, 1 out would fold down, and 2 in, 3 out exceeds stereo.
INSTANTIATE_TEST_SUITE_P (Layouts, BusLayouts, ::testing::Values (
    LayoutCase { 0, 0, true },  LayoutCase { 0, 1, true },  LayoutCase { 0, 2, true },
    LayoutCase { 1, 1, true },  LayoutCase { 1, 2, true },  LayoutCase { 2, 2, true },
    LayoutCase { 2, 1, false }, LayoutCase { 1, 0, false }, LayoutCase { 2, 0, false },
    LayoutCase { 0, 3, false }, LayoutCase { 3, 2, false }, LayoutCase { 2, 3, false },
    LayoutCase { 6, 6, false }));

//==============================================================================
// A parameter that a restored tree does not mention goes back to its default (JUCE's
// replaceState), and a save made then reloads to exactly what the instance runs with.
TEST_F (ProcessorShell, AParameterLeftOutOfARestoreTakesItsDefaultAndSavesThatWay)
{
    // Both parameters are moved off their defaults first, so finding the defaults afterwards is
    // the work of the restore.
    setPlain (processor, "mix", 0.8f);
    setPlain (processor, "duck", 1.0f);
    // The text has no XML declaration, and the tree is still taken.
    restoreState (processor, blobFromXmlText ("<PARAMS mgaPresetName=\"Partial\"><PARAM id=\"feedback\" value=\"0.9\"/></PARAMS>"));
    EXPECT_FLOAT_EQ (plain (processor, "mix"), 0.5f);
    EXPECT_FLOAT_EQ (plain (processor, "duck"), 0.0f);
    EXPECT_FLOAT_EQ (plain (processor, "feedback"), 0.9f);

    FerrovaneAudioProcessor reloaded;
    // A mix that differs from the 0.5 in the saved state means the match below must come from
    // loading it.
    setPlain (reloaded, "mix", 0.3f);
    restoreState (reloaded, saveState (processor));
    EXPECT_EQ (snapshot (reloaded).values, snapshot (processor).values);
}
