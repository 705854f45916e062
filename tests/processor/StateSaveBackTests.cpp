// Whatever a restore takes must save back as a state that restores to the same values: a
// save the guard refuses makes the host's next session open with defaults, and anything
// unknown that rides along is written into every project from then on.

#include "ExpectedParameters.h"
#include "ProcessorTestSupport.h"
#include "state/StateRestoreGuards.h"

#include <gtest/gtest.h>

#include <set>

using namespace processor_test;

namespace
{
// Gives the XML inside a saved blob for failure messages. It skips the 8 bytes in front of the
// text and drops one closing byte, so a blob of 109 bytes yields 100 bytes of text. The blob must
// hold at least those 9 bytes.
juce::String textOf (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

// The saved tree holds the preset name and category and one PARAM per known ID with an
// id and a value, nothing else.
void expectOnlyKnownContent (const juce::MemoryBlock& saved, const std::string& what)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    // A fatal failure ends only this helper; the calling test carries on with its next line.
    ASSERT_NE (xml, nullptr) << what;

    for (int i = 0; i < xml->getNumAttributes(); ++i)
        EXPECT_TRUE (xml->getAttributeName (i) == "mgaPresetName" || xml->getAttributeName (i) == "mgaPresetCat")
            << what << ": root attribute " << xml->getAttributeName (i);

    // Collects the ids seen, so that a repeated one shows as a failed insert.
    std::set<juce::String> ids;
    for (const auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM") << what;
        // Two attributes leave room for id and value; a third, such as a colour carried over from
        // the input, fails here.
        EXPECT_LE (child->getNumAttributes(), 2) << what << ": " << child->toString();
        EXPECT_TRUE (FerrovaneAudioProcessor::getAllParamIDs().contains (child->getStringAttribute ("id"))) << what;
        EXPECT_TRUE (ids.insert (child->getStringAttribute ("id")).second) << what << ": id twice";
    }
    // With each id known and none repeated, a smaller count means a parameter was left out of the
    // save.
    EXPECT_EQ ((int) ids.size(), numExpectedParameters) << what;
}

// One test per corpus file. The session is a fixture member, so it exists before the processors in
// the test body and is destroyed after them.
class SavedStateCorpus : public ::testing::TestWithParam<std::string>
{
protected:
    Session session;
};

// Lists the file names directly inside the corpus folder, without subfolders. A folder listing
// comes in no fixed order, so the sort keeps the order of the tests stable.
std::vector<std::string> corpusFiles()
{
    std::vector<std::string> names;
    for (const auto& file : juce::File (FERROVANE_SOURCE_DIR "/tests/fuzz/corpus/state").findChildFiles (juce::File::findFiles, false))
        names.push_back (file.getFileName().toStdString());
    std::sort (names.begin(), names.end());
    return names;
}
} // namespace

// Makes a round trip: the corpus file goes into one processor, its save into a second, and both
// must agree. The first restore may drop or replace values, so the comparison is between the two
// processors and not with the file.
TEST_P (SavedStateCorpus, EveryRestoreSavesBackAStateThatRestoresTheSame)
{
    juce::MemoryBlock blob;
    ASSERT_TRUE (juce::File (FERROVANE_SOURCE_DIR "/tests/fuzz/corpus/state").getChildFile (GetParam()).loadFileAsData (blob));

    FerrovaneAudioProcessor restored;
    restoreState (restored, blob);
    const auto saved = saveState (restored);

    // Checked before the second restore, because a save the guard refuses would make the
    // comparisons below meaningless.
    ASSERT_TRUE (ferrovane::isSafeToParse (saved.getData(), (int) saved.getSize())) << textOf (saved);
    expectOnlyKnownContent (saved, GetParam());

    FerrovaneAudioProcessor next;
    // Moves two parameters away from their fresh values first, so a restore that leaves them
    // untouched shows up as a differing snapshot.
    setPlain (next, "mix", 0.01f);
    setPlain (next, "outGain", 20.0f);
    restoreState (next, saved);
    EXPECT_EQ (snapshot (next), snapshot (restored)) << textOf (saved);
    // Saving must settle after one pass: the second blob equals the first byte for byte, so
    // repeated open and save cannot make a project grow or drift.
    EXPECT_EQ (saveState (next), saved) << "the second save differs:\n" << textOf (saveState (next)) << "\nfirst:\n" << textOf (saved);
}

// Test names allow no dots or hyphens, so only lower-case letters are kept. Names must stay unique
// after that: "a1.xml" and "a2.xml" would both become "axml".
INSTANTIATE_TEST_SUITE_P (FuzzSeeds, SavedStateCorpus, ::testing::ValuesIn (corpusFiles()),
                          [] (const auto& testInfo) { return juce::String (testInfo.param).retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString(); });

// Mixes two known values with an oversized root attribute, an extra attribute on a PARAM, a nested
// PARAM, an id that is not a parameter, and loose text.
TEST (SavedStateContent, AHostileStateTakesItsKnownValuesAndLeavesTheRestBehind)
{
    Session session;
    FerrovaneAudioProcessor processor;
    const juce::String junk = juce::String::repeatedString ("j", 100000);
    restoreState (processor, blobFromXmlText ("<PARAMS mgaPresetName=\"Hall\" mgaPresetCat=\"1\" junk=\"" + junk + "\">"
                                              "<PARAM id=\"mix\" value=\"0.25\" colour=\"" + junk + "\"/>"
                                              "<EDITOR><PARAM id=\"feedback\" value=\"0.1\"/></EDITOR>"
                                              "<PARAM id=\"volume\" value=\"1\"/>text</PARAMS>"));

    EXPECT_FLOAT_EQ (plain (processor, "mix"), 0.25f);
    // The only feedback entry sits inside EDITOR with 0.1, so reading 0.1 here would mean the
    // restore searched below the root's own children.
    EXPECT_FLOAT_EQ (plain (processor, "feedback"), 0.35f) << "a nested element is not a parameter";
    EXPECT_EQ (snapshot (processor).presetName, "Hall");

    const auto saved = saveState (processor);
    // The junk text goes in twice, over 200000 bytes in all, so even one copy kept would break
    // this limit many times over.
    EXPECT_LT (saved.getSize(), 4096u) << "junk rode along";
    expectOnlyKnownContent (saved, "hostile state");
}

//==============================================================================
// A value must be a plain decimal number to be read at all: JUCE's number parser overflows
// a signed integer on an exponent with very many digits.
struct ValueTextCase
{
    const char* text;
    // The expected answer of the number check; where it is false, the restore must also ignore the
    // text.
    bool plainFinite;
};

class ValueText : public ::testing::TestWithParam<ValueTextCase>
{
};

// Tests each text twice: directly against the number check, then as the value of mix in a restored
// state.
TEST_P (ValueText, IsReadOnlyWhenAPlainFiniteNumber)
{
    const auto& c = GetParam();
    EXPECT_EQ (ferrovane::isPlainFiniteNumber (c.text), c.plainFinite) << c.text;

    Session session;
    FerrovaneAudioProcessor processor;
    // Starts at 0.9 so that three outcomes can be told apart: 0.9 means mix was left alone, 0.5
    // means it went to its default, and anything else means the text was read.
    setPlain (processor, "mix", 0.9f);
    restoreState (processor, blobFromXmlText (juce::String ("<PARAMS><PARAM id=\"mix\" value=\"") + c.text + "\"/>"
                                              "<PARAM id=\"feedback\" value=\"0.75\"/></PARAMS>"));
    // Feedback comes after mix in the state, so this shows that a refused value does not stop the
    // entries behind it from being read.
    EXPECT_FLOAT_EQ (plain (processor, "feedback"), 0.75f) << c.text;
    if (! c.plainFinite)
    {
        EXPECT_FLOAT_EQ (plain (processor, "mix"), 0.5f) << c.text << ": not the default";
    }
}

// "2.5E+0003" passes and "1e9999" does not, though both exponents have four digits, so counting
// digits alone cannot decide. The texts hold characters a test name may not, hence names by
// position from zero: case6 is the text with the very long exponent. A row inserted higher up
// renumbers those below.
INSTANTIATE_TEST_SUITE_P (Texts, ValueText, ::testing::Values (
    ValueTextCase { "0.25", true },
    ValueTextCase { "-3", true },
    ValueTextCase { "+.5", true },
    ValueTextCase { "7.", true },
    ValueTextCase { "1e-5", true },
    ValueTextCase { "2.5E+0003", true },
    ValueTextCase { "-1e380991607666", false },
    ValueTextCase { "1e99999", false },
    ValueTextCase { "1e9999", false },
    ValueTextCase { "nan", false },
    ValueTextCase { "-inf", false },
    ValueTextCase { "loud", false },
    ValueTextCase { "0x10", false },
    ValueTextCase { "1.5.5", false },
    ValueTextCase { "0.5 ", false },
    ValueTextCase { "1e", false },
    ValueTextCase { ".", false },
    ValueTextCase { "", false },
    ValueTextCase { "0.00000000000000000000000000000000000000000000000000000000000000001", false }),
    [] (const auto& testInfo) { return "case" + std::to_string (testInfo.index); });
