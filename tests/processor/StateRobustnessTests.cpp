// Damaged and hostile state blobs: a host may hand over anything (a truncated project file,
// another plug-in's chunk, random bytes). None of them may crash the plug-in, and a blob
// that is not a state of ours changes nothing at all.

#include "ExpectedParameters.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace processor_test;

namespace
{
// A processor with a state of its own to lose: values, preset, modified flag and undo history.
class StateRobustness : public ::testing::Test
{
protected:
    // The values differ from the defaults and from those in the test blobs, so both a reset and a
    // wrongly accepted blob show up in a snapshot. The undoable change makes canUndo true, which
    // lets the snapshot reveal a cleared history.
    StateRobustness()
    {
        setPlain (processor, "mix", 0.8f);
        setPlain (processor, "outGain", -3.0f);
        setPlain (processor, "timeMode", 1.0f);
        processor.setCurrentPresetLocked (FerrovaneAudioProcessor::User, "Keep Me", false);
        makeUndoableChange (processor);
    }

    // Declared before the processor, so JUCE is running for the whole of its life.
    Session session;
    FerrovaneAudioProcessor processor;
};

// Saved by a second processor, which leaves the one under test alone. Its mix of 0.2 is unlike the
// fixture's, so taking even part of the blob would be noticed. JUCE must already be initialised by
// the caller.
juce::MemoryBlock validBlob()
{
    FerrovaneAudioProcessor source;
    setPlain (source, "mix", 0.2f);
    return saveState (source);
}

// Works on its own copy of the blob, which must hold at least the 8 header bytes.
juce::MemoryBlock withLengthField (juce::MemoryBlock blob, juce::uint32 length)
{
    // The field is little-endian.
    auto* bytes = static_cast<juce::uint8*> (blob.getData());
    // Byte 4 + i takes bits 8i and up: 60 is written as 3C 00 00 00, and 0xFFFFFFFF as four FF
    // bytes, which read as -1 when signed.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (juce::uint8) (length >> (8 * i));
    return blob;
}

juce::MemoryBlock truncated (const juce::MemoryBlock& blob, size_t size)
{
    // A size beyond the blob yields the whole blob. A size of 20 keeps the 8 header bytes and 12
    // characters of text.
    return juce::MemoryBlock (blob.getData(), std::min (size, blob.getSize()));
}

juce::MemoryBlock randomBytes (size_t size, juce::int64 seed)
{
    // The seed makes the bytes the same in every run, so a failing case can be repeated.
    juce::Random random (seed);
    juce::MemoryBlock blob (size);
    for (size_t i = 0; i < size; ++i)
        blob[i] = (char) random.nextInt (256);
    return blob;
}

// Random bytes behind a valid magic, so the loader goes on to the length and the text.
juce::MemoryBlock randomAfterMagic (size_t size, juce::int64 seed)
{
    // The size must be at least 4, as the magic overwrites the first four bytes. The length field
    // behind it stays random.
    auto blob = randomBytes (size, seed);
    const char magic[] = { 'V', 'C', '2', '!' };
    blob.copyFrom (magic, 0, 4);
    return blob;
}

// A PARAMS tree whose first child holds `repeat` copies of a fragment.
juce::MemoryBlock nested (const char* fragment, int repeat)
{
    // The fragments follow a complete mix element, and nothing closes them or the root: "<a>"
    // repeated 17 times ends 17 levels below PARAMS. A loader that kept what it had read so far
    // would change mix.
    juce::MemoryOutputStream text;
    text << "<PARAMS><PARAM id=\"mix\" value=\"0.2\"/>";
    for (int i = 0; i < repeat; ++i)
        text << fragment;
    return blobFromXmlText (text.toString());
}

// A state blob around raw bytes, which need not be valid UTF-8.
juce::MemoryBlock blobFromBytes (const std::string& text)
{
    // Writes the bytes exactly as given, with no detour through juce::String. A literal passed in
    // ends at its first zero byte, so a zero inside the text has to be made in another way.
    juce::MemoryOutputStream out;
    out.writeInt ((int) 0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String paramsXml (const juce::String& children)
{
    // The preset name differs from the fixture's "Keep Me", so a tree that is taken shows in the
    // preset as well as in the values.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS mgaPresetName=\"Other\" mgaPresetCat=\"0\">" + children
           + "</PARAMS>";
}

struct RejectedCase
{
    const char* what;
    // A function, not a finished blob: the cases are created when the tests are registered, before
    // a fixture has started JUCE, while validBlob needs a live processor. The test calls it in its
    // body.
    std::function<juce::MemoryBlock()> blob;
};

// StateRobustness is already a gtest Test, so only the parameter interface is added.
class RejectedBlobs : public StateRobustness, public ::testing::WithParamInterface<RejectedCase>
{
};
} // namespace

TEST_P (RejectedBlobs, ChangeNothing)
{
    const auto& c = GetParam();
    // Taken before the blob is built and the restore is tried, so it is the state that must
    // survive.
    const auto before = snapshot (processor);
    const auto blob = c.blob();

    processor.setStateInformation (blob.getData(), (int) blob.getSize());

    // Covers all values, the preset, its modified flag and the undo status at once; a mismatch
    // prints both snapshots.
    EXPECT_EQ (snapshot (processor), before) << c.what;
    // The flag must be down after a refusal too, not only after a restore that went through.
    EXPECT_FALSE (processor.restoringState.load());
}

// Each blob spoils one thing, so a failure points to one check. Cases are named by index, because
// gtest allows only letters, digits and underscores in a test name, and the descriptions contain
// spaces.
INSTANTIATE_TEST_SUITE_P (Blobs, RejectedBlobs, ::testing::Values (
    RejectedCase { "empty", [] { return juce::MemoryBlock(); } },
    RejectedCase { "one byte", [] { return truncated (validBlob(), 1); } },
    RejectedCase { "magic only", [] { return truncated (validBlob(), 4); } },
    RejectedCase { "magic and length only", [] { return truncated (validBlob(), 8); } },
    RejectedCase { "cut inside the declaration", [] { return truncated (validBlob(), 20); } },
    RejectedCase { "cut in the middle", [] { const auto b = validBlob(); return truncated (b, b.getSize() / 2); } },
    RejectedCase { "cut after the last value", [] { const auto b = validBlob(); return truncated (b, b.getSize() - 10); } },
    RejectedCase { "wrong magic", [] { auto b = validBlob(); b[0] = 'X'; return b; } },
    RejectedCase { "magic of another byte order", [] { auto b = validBlob(); std::swap (b[0], b[3]); std::swap (b[1], b[2]); return b; } },
    RejectedCase { "stated length 0", [] { return withLengthField (validBlob(), 0); } },
    RejectedCase { "stated length negative", [] { return withLengthField (validBlob(), 0xFFFFFFFFu); } },
    RejectedCase { "stated length too short for the text", [] { return withLengthField (validBlob(), 60); } },
    RejectedCase { "stated length beyond a cut text", [] {
        // The text is cut to half, and the length then claims four times the whole blob, about
        // eight times the bytes that are there. A reader trusting the field would run past the
        // end.
        const auto b = validBlob();
        return withLengthField (truncated (b, b.getSize() / 2), (juce::uint32) b.getSize() * 4); } },
    RejectedCase { "random bytes, 9", [] { return randomBytes (9, 1); } },
    RejectedCase { "random bytes, 64", [] { return randomBytes (64, 2); } },
    RejectedCase { "random bytes, 4096", [] { return randomBytes (4096, 3); } },
    RejectedCase { "random text behind the magic", [] { return randomAfterMagic (512, 4); } },
    RejectedCase { "not XML", [] { return blobFromXmlText ("PARAMS mix=0.2"); } },
    RejectedCase { "empty text", [] { return blobFromXmlText (""); } },
    RejectedCase { "another root", [] { return blobFromXmlText ("<PRESET><PARAM id=\"mix\" value=\"0.2\"/></PRESET>"); } },
    RejectedCase { "our tree inside another root", [] {
        // The inner tree would be taken if it stood alone; only the root element decides here.
        return blobFromXmlText ("<HOST>" + paramsXml ("<PARAM id=\"mix\" value=\"0.2\"/>") + "</HOST>"); } },
    RejectedCase { "unclosed elements", [] { return blobFromXmlText ("<PARAMS><PARAM id=\"mix\" value=\"0.2\">"); } },
    RejectedCase { "mismatched tags", [] { return blobFromXmlText ("<PARAMS><PARAM id=\"mix\" value=\"0.2\"></PARAMS>"); } },
    RejectedCase { "unterminated attribute", [] { return blobFromXmlText ("<PARAMS mgaPresetName=\"x><PARAM/></PARAMS>"); } },
    RejectedCase { "a repeated attribute", [] {
        // The two values contradict each other, so the element has no single meaning.
        return blobFromXmlText (paramsXml ("<PARAM id=\"mix\" value=\"0.2\" value=\"0.9\"/>")); } },
    RejectedCase { "a comment", [] { return blobFromXmlText (paramsXml ("<!-- --><PARAM id=\"mix\" value=\"0.2\"/>")); } },
    RejectedCase { "a DOCTYPE with entities", [] {
        // The value of mix is given only through an entity that the document defines for itself.
        return blobFromXmlText ("<!DOCTYPE PARAMS [<!ENTITY v \"0.2\">]>" + paramsXml ("<PARAM id=\"mix\" value=\"&v;\"/>")); } },
    RejectedCase { "a processing instruction before text", [] {
        return blobFromXmlText (paramsXml ("<PARAM id=\"mix\" value=\"0.2\"/><?pi x?>text")); } },
    // JUCE's parser recurses once per level: these would overflow the stack.
    RejectedCase { "300000 nested elements", [] { return nested ("<a>", 300000); } },
    RejectedCase { "nesting behind closing tags in comments", [] { return nested ("<a><!--</-->", 100000); } },
    RejectedCase { "nesting behind a self-closing mark in quotes", [] { return nested ("<a x=\"/>\">", 100000); } },
    RejectedCase { "17 levels", [] { return nested ("<a>", 17); } },
    // The parser steps over a multi-byte sequence whole, past the end of the text.
    RejectedCase { "a UTF-8 lead byte at the end", [] { return blobFromBytes ("<PARAMS mgaPresetName=\"&gt; &qut;\xe3"); } },
    RejectedCase { "a UTF-8 lead byte before the closing quote", [] {
        // F0 announces four bytes, so a parser trusting it swallows the closing quote and the two
        // characters after it, and the attribute runs on into the markup.
        return blobFromBytes ("<PARAMS mgaPresetName=\"a\xf0\"><PARAM id=\"mix\" value=\"0.2\"/></PARAMS>"); } },
    RejectedCase { "a stray continuation byte", [] {
        // 80 may only follow a lead byte, and here none comes before it.
        return blobFromBytes ("<PARAMS mgaPresetName=\"\x80\"><PARAM id=\"mix\" value=\"0.2\"/></PARAMS>"); } },
    RejectedCase { "a lead byte before a plain character", [] {
        // CB announces two bytes, but the full stop after it is not a continuation byte.
        return blobFromBytes ("<PARAMS mgaPresetName=\"\xcb.\"><PARAM id=\"mix\" value=\"0.2\"/></PARAMS>"); } },
    // Taken, these would be written back by the next save as text that no longer loads.
    RejectedCase { "an overlong sequence in an element name", [] {
        // C1 B2 spells 0x72, the letter r, in two bytes, where UTF-8 allows only the one-byte
        // form.
        return blobFromBytes ("<PARAMS><PARAM id=\"mix\" value=\"0.2\"/><X\xc1\xb2/></PARAMS>"); } },
    RejectedCase { "an encoded surrogate in a value", [] {
        // ED A0 80 works out to U+D800, a surrogate, which is not a character and has no place in
        // UTF-8.
        return blobFromBytes ("<PARAMS mgaPresetName=\"\xed\xa0\x80\"><PARAM id=\"mix\" value=\"0.2\"/></PARAMS>"); } },
    RejectedCase { "a zero byte inside the text", [] {
        auto b = validBlob();
        // Byte 40 is 32 characters into the text. The length field still states the full length,
        // so text and length disagree for a reader that stops at the zero.
        b[40] = 0;
        return b; } }),
    [] (const auto& testInfo) { return "case" + std::to_string (testInfo.index); });

TEST_F (StateRobustness, ANullPointerOrNegativeSizeChangesNothing)
{
    const auto before = snapshot (processor);
    const auto blob = validBlob();

    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, 1000);
    // The data is a valid blob here, so the size alone has to cause the refusal. Converted to an
    // unsigned size, -1 would become an enormous length.
    processor.setStateInformation (blob.getData(), -1);
    processor.setStateInformation (blob.getData(), std::numeric_limits<int>::min());

    EXPECT_EQ (snapshot (processor), before);
}

//==============================================================================
// A PARAMS tree is taken even when single values are damaged. Each parameter must then hold
// a finite value inside its range, the well-formed values must arrive, and the engine must
// go on producing finite audio.
struct DamagedValueCase
{
    const char* what;
    // Raw XML placed inside the PARAMS element, ahead of the healthy feedback value that the test
    // adds.
    const char* children;
};

class DamagedValues : public StateRobustness, public ::testing::WithParamInterface<DamagedValueCase>
{
};

TEST_P (DamagedValues, StayInRangeAndKeepTheAudioFinite)
{
    const auto& c = GetParam();
    // The good value comes last, so it arrives only if the loader carries on past the damage.
    const auto text = paramsXml (juce::String (c.children) + "<PARAM id=\"feedback\" value=\"0.9\"/>");
    restoreState (processor, blobFromXmlText (text));

    EXPECT_FLOAT_EQ (plain (processor, "feedback"), 0.9f) << c.what;
    // The preset name comes from the root element and shows that the tree was taken, not refused.
    EXPECT_EQ (snapshot (processor).presetName, "Other");

    // Checks all expected parameters, including those the blob doesn't mention. The finite check
    // stands by itself so that a NaN or infinity is reported as such.
    for (const auto& expected : expectedParameters)
    {
        const float v = plain (processor, expected.id);
        EXPECT_TRUE (std::isfinite (v)) << c.what << ": " << expected.id;
        EXPECT_GE (v, expected.min) << c.what << ": " << expected.id;
        EXPECT_LE (v, expected.max) << c.what << ": " << expected.id;
    }

    // Prepared after the restore, so the engine starts from the restored values.
    ASSERT_TRUE (useLayout (processor, 2, 2));
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        // A sine at half level whose phase runs on across blocks, at about 351 Hz for 44.1 kHz:
        // smooth input, so a value that isn't finite comes from the parameters.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (block * 256 + i)));
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << c.what << " block " << block;
    }
}

// The values range from absent and unreadable through far out of range to not finite, together
// with unknown ids, a repeated id and elements that aren't parameters. Which of two duplicates
// wins is left open: either is in range.
INSTANTIATE_TEST_SUITE_P (Values, DamagedValues, ::testing::Values (
    DamagedValueCase { "value missing", "<PARAM id=\"mix\"/>" },
    DamagedValueCase { "value not a number", "<PARAM id=\"mix\" value=\"loud\"/><PARAM id=\"outGain\" value=\"\"/>" },
    DamagedValueCase { "values out of range", "<PARAM id=\"mix\" value=\"5\"/><PARAM id=\"outGain\" value=\"-1000\"/>"
                                              "<PARAM id=\"timeMode\" value=\"7\"/><PARAM id=\"lrOffset\" value=\"1e30\"/>" },
    DamagedValueCase { "not finite", "<PARAM id=\"mix\" value=\"nan\"/><PARAM id=\"outGain\" value=\"inf\"/>"
                                     "<PARAM id=\"time\" value=\"-inf\"/><PARAM id=\"stereo\" value=\"NaN\"/>" },
    DamagedValueCase { "unknown and duplicate ids", "<PARAM id=\"volume\" value=\"1\"/><PARAM id=\"mix\" value=\"0.1\"/>"
                                                    "<PARAM id=\"mix\" value=\"0.7\"/><PARAM value=\"0.3\"/>" },
    DamagedValueCase { "foreign children", "<EDITOR width=\"-1\"/><PARAM/>text" }),
    [] (const auto& testInfo) { return "case" + std::to_string (testInfo.index); });

TEST_F (StateRobustness, ValuesThatAreNotFiniteTakeTheirDefaults)
{
    // Three kinds of non-finite value beside one good one, which has to arrive unchanged.
    restoreState (processor, blobFromXmlText (paramsXml ("<PARAM id=\"mix\" value=\"nan\"/><PARAM id=\"outGain\" value=\"inf\"/>"
                                                         "<PARAM id=\"time\" value=\"-inf\"/><PARAM id=\"feedback\" value=\"0.9\"/>")));

    // The default is required here, not merely some value in range: clamping infinity would pass
    // the range check above, yet leave the gain at its maximum.
    EXPECT_FLOAT_EQ (plain (processor, "mix"), 0.5f);
    EXPECT_FLOAT_EQ (plain (processor, "outGain"), 0.0f) << "not +24 dB";
    EXPECT_FLOAT_EQ (plain (processor, "time"), 0.5f);
    EXPECT_FLOAT_EQ (plain (processor, "feedback"), 0.9f);

    // Saved again, the project is whole.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (saveState (processor).getData()) + 8);
    // The text starts behind the 8 bytes of magic and length and ends at the blob's terminating
    // zero. The temporary blob lives until the string has made its copy. The search covers the
    // whole text, so these letters in an id or a preset name would fail it too.
    EXPECT_FALSE (text.containsIgnoreCase ("nan")) << text;
    EXPECT_FALSE (text.containsIgnoreCase ("inf")) << text;
}

