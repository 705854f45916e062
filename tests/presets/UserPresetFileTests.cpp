/*
 * Checks how the processor maps preset names to files in the user preset folder, and what saving,
 * loading, overwriting, deleting and listing do to those files. Tests built on PresetLibraryTest
 * share its processor, its home directory and the preset folder below it. The usual path is to
 * write a file, move the parameters to other values, then load and compare, so a load that did
 * nothing would be noticed. Failure tests record the settings first and expect them unchanged.
 * Parameterised suites run one test body over tables of names, refused documents and unusual
 * folder entries. POSIX calls make the modes, links and pipes, so a Unix-like system is needed.
 */
#include "PresetTestSupport.h"
#include "presets/PresetFileReading.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using Category = FerrovaneAudioProcessor::PresetCategory;

//==============================================================================
struct SanitiseCase
{
    // Held as UTF-8 bytes; the test converts both fields with fromUTF8, because juce::String's
    // plain constructor from char* expects ASCII and the table has accented letters and an emoji.
    const char* typed;
    const char* expected;
};

// Needs no processor or folder, since sanitizePresetName is called as a static function, so the
// plain gtest base is enough here.
class SanitisePresetName : public ::testing::TestWithParam<SanitiseCase> {};

TEST_P (SanitisePresetName, GivesAFileSafeName)
{
    const auto& c = GetParam();
    EXPECT_EQ (FerrovaneAudioProcessor::sanitizePresetName (juce::String::fromUTF8 (c.typed)), juce::String::fromUTF8 (c.expected));
}

INSTANTIATE_TEST_SUITE_P (TypedNames, SanitisePresetName, ::testing::Values (
    SanitiseCase { "  My/Preset  ", "My_Preset" },
    SanitiseCase { "a   b", "a b" },
    SanitiseCase { "     ", "Preset" },
    SanitiseCase { "", "Preset" },
    SanitiseCase { "a?b", "a_b" },
    SanitiseCase { "Tape.xml", "Tape.xml" },
    SanitiseCase { "Echo /", "Echo _" },
    SanitiseCase { "\\/:*?\"<>|", "_________" },
    SanitiseCase { "~/victim", "~_victim" },
    SanitiseCase { u8"Über 🎛", u8"Über 🎛" }));

//==============================================================================
TEST_F (PresetLibraryTest, SaveListLoadAndOverwriteRoundTripThroughFiles)
{
    // Alpha gets values that the later changes for beta partly undo, so the two snapshots differ
    // in mix and a load of the wrong file shows up.
    setPlain ("mix", 0.8f);
    setPlain ("feedback", 0.6f);
    setPlain ("lrOffset", -7.0f);
    setNormalised ("duck", 1.0f);
    const auto alphaValues = snapshot();
    const auto alphaFile = saveAs ("Alpha");
    EXPECT_EQ (alphaFile, folder.getChildFile ("Alpha.xml"));

    setPlain ("mix", 0.2f);
    setNormalised ("pingpong", 0.0f);
    const auto betaValues = snapshot();
    saveAs ("beta");

    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro argument at the comma between the names.
    EXPECT_EQ (processor->listPresetsInFolder (folder), (juce::StringArray { "Alpha", "beta" }));

    // Without an undo step in place beforehand, the canUndo check after the load would hold even
    // if the load cleared nothing.
    makeUndoHistory();
    processor->loadUserPreset ("Alpha");
    expectSameSettings (snapshot(), alphaValues);
    EXPECT_EQ (currentName(), "Alpha");
    EXPECT_EQ (currentCategory(), Category::User);
    EXPECT_FALSE (processor->presets().isModified());
    EXPECT_FALSE (processor->undoManager.canUndo()) << "a user preset load clears the undo history";

    // Overwrite the current preset with changed settings.
    setPlain ("mix", 0.33f);
    // The load left the preset unmodified, so moving mix from 0.8 to 0.33 must raise the flag by
    // itself, and the overwrite below must lower it again.
    EXPECT_TRUE (processor->presets().isModified());
    ASSERT_TRUE (processor->saveCurrentUserPreset());
    EXPECT_TRUE (processor->getLastPresetError().isEmpty());
    EXPECT_FALSE (processor->presets().isModified());
    const auto overwrittenValues = snapshot();

    // Loading beta in between moves the parameters away from the overwritten values. Alpha's
    // second load can then match only by reading what saveCurrentUserPreset wrote to disk.
    processor->loadUserPreset ("beta");
    expectSameSettings (snapshot(), betaValues);
    processor->loadUserPreset ("Alpha");
    expectSameSettings (snapshot(), overwrittenValues);
    EXPECT_EQ (processor->listPresetsInFolder (folder), (juce::StringArray { "Alpha", "beta" }));
}

TEST_F (PresetLibraryTest, SavedFileHasTheDocumentFormOfTheState)
{
    setPlain ("mix", 0.75f);
    setCurrent (Category::Factory, "A Rather Long Factory Preset Name For Wrapping");
    const auto file = saveAs ("Shape");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // The length is passed because the bytes of a file loaded into a MemoryBlock carry no
    // terminating null.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS "));
    EXPECT_TRUE (text.endsWith ("</PARAMS>\r\n"));

    // Looks at each line feed, not just those in the header and the last line. The test for i > 0
    // comes first, so a line feed at the very start fails the assertion instead of reading index
    // -1.
    for (int i = 0; i < text.length(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_TRUE (i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
        }
    }

    // The root's two attributes do not fit in 60 columns, so the second starts a new,
    // indented line; every PARAM fits on one line.
    const auto lines = juce::StringArray::fromLines (text);
    // indexOf compares whole lines, so a match also proves that the line breaks right after the
    // first attribute. With this name that attribute ends at column 70. A miss gives -1, which the
    // assertion stops before rootLine + 1 is used.
    const int rootLine = lines.indexOf ("<PARAMS mgaPresetName=\"A Rather Long Factory Preset Name For Wrapping\"");
    ASSERT_GE (rootLine, 0) << text;
    EXPECT_TRUE (lines[rootLine + 1].trimStart().startsWith ("mgaPresetCat=\"0\">"));
    EXPECT_TRUE (lines[rootLine + 1].startsWith (" "));

    const auto xml = juce::XmlDocument::parse (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    // The name and category current when the file was written: Save As switches afterwards.
    EXPECT_EQ (xml->getStringAttribute ("mgaPresetName"), "A Rather Long Factory Preset Name For Wrapping");
    // The fallback of -1 keeps a missing attribute from passing as category 0.
    EXPECT_EQ (xml->getIntAttribute ("mgaPresetCat", -1), 0);

    juce::StringArray ids;
    // The parameters have not moved since the save, so their present plain values are the ones the
    // file should hold.
    for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ids.add (param->getStringAttribute ("id"));
        EXPECT_FLOAT_EQ ((float) param->getDoubleAttribute ("value"), plain (param->getStringAttribute ("id").toRawUTF8()));
    }
    // Both lists are sorted because the order of the PARAM elements is not part of this check. As
    // StringArray compares item by item, a missing, extra or repeated id still fails.
    ids.sort (false);
    auto expectedIds = FerrovaneAudioProcessor::getAllParamIDs();
    expectedIds.sort (false);
    EXPECT_EQ (ids, expectedIds);

    int paramLines = 0;
    for (const auto& line : lines)
    {
        // The space after "<PARAM" keeps the root line, which starts with "<PARAMS", out of the
        // count.
        if (line.contains ("<PARAM "))
        {
            ++paramLines;
            EXPECT_TRUE (line.startsWith ("  <PARAM id=\"") && line.endsWith ("\"/>")) << line;
        }
    }
    EXPECT_EQ (paramLines, 17);
}

TEST_F (PresetLibraryTest, SaveAsThenRenameAndDeleteKeepOnlyTheRightFiles)
{
    // The two presets get different mix values, 0.4 and 0.6, so the loads further down can tell
    // which file was kept, moved or removed.
    setPlain ("mix", 0.4f);
    saveAs ("First Take");
    setPlain ("mix", 0.6f);
    const auto copy = saveAs ("First Take Copy");
    EXPECT_EQ (currentName(), "First Take Copy");
    EXPECT_FALSE (processor->presets().isModified());

    // Rename as the browser does it: move the file, then record the new name.
    const auto renamed = processor->getUserPresetFileForName ("Second Take");
    ASSERT_TRUE (copy.moveFileTo (renamed));
    // Moving the file does not tell the processor anything, so the new name has to be recorded as
    // well; otherwise the current preset would still be "First Take Copy", whose file is gone.
    setCurrent (Category::User, "Second Take");
    EXPECT_EQ (processor->listPresetsInFolder (folder), (juce::StringArray { "First Take", "Second Take" }));

    processor->loadUserPreset ("First Take");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.4f);
    // A delete writes log lines to stderr. Capturing and dropping them keeps the test output
    // readable; gtest allows one stderr capture at a time, so it has to be ended before another
    // starts.
    testing::internal::CaptureStderr();
    EXPECT_TRUE (processor->deleteCurrentUserPreset());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ (processor->listPresetsInFolder (folder), (juce::StringArray { "Second Take" }));
    EXPECT_FLOAT_EQ (plain ("mix"), 0.4f) << "a delete keeps the parameters";

    // Loads the moved file after the other was deleted. Mix going from 0.4 to 0.6 shows that the
    // contents came along and that the delete took only First Take.
    processor->loadUserPreset ("Second Take");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.6f);
}

//==============================================================================
TEST_F (PresetLibraryTest, ListsXmlFilesOnlyIgnoringCaseSortedWithoutDuplicates)
{
    EXPECT_TRUE (processor->listPresetsInFolder (folder).isEmpty()) << "missing folder";
    EXPECT_TRUE (processor->listPresetsInFolder (juce::File()).isEmpty());

    // The entries cover the filter: "A.XML" counts despite its capitals, "c.txt" does not, and
    // "Tape.Live.xml" loses only its last extension. The folder "d.xml" has the right ending but
    // is not a file, so it stays out.
    writePresetFile ("b.xml", presetDocument (0.1f));
    writePresetFile ("A.XML", presetDocument (0.2f));
    writePresetFile ("c.txt", presetDocument (0.3f));
    writePresetFile ("Tape.Live.xml", presetDocument (0.4f));
    folder.getChildFile ("d.xml").createDirectory();

    EXPECT_EQ (processor->listPresetsInFolder (folder), (juce::StringArray { "A", "b", "Tape.Live" }));
}

// The listing shows files whose names the sanitiser would change; each of them loads,
// and previous/next walks through all of them instead of sticking on one.
TEST_F (PresetLibraryTest, EveryListedPresetLoadsTheFileThatWasListed)
{
    // Cleaning "a:b" gives "a_b", which is another preset here, and cleaning "a  b" gives "a b",
    // which does not exist. Loading by the cleaned name alone would thus read 0.44 where 0.22 is
    // expected, or find nothing. The mix values are all different so that the file actually read
    // can be recognised.
    const std::vector<std::pair<const char*, float>> files {
        { "A.XML", 0.11f }, { "a:b.xml", 0.22f }, { "a  b.xml", 0.33f }, { "a_b.xml", 0.44f }, { "Plain.xml", 0.55f },
    };
    for (const auto& [fileName, mix] : files)
        writePresetFile (fileName, presetDocument (mix));

    const auto listed = processor->listPresetsInFolder (folder);
    ASSERT_EQ (listed.size(), (int) files.size());

    for (const auto& [fileName, mix] : files)
    {
        const auto name = juce::File (folder.getChildFile (fileName)).getFileNameWithoutExtension();
        ASSERT_TRUE (listed.contains (name)) << fileName;
        // No file holds 0.9, so a load that finds nothing cannot pass by leaving the previous
        // round's value in place.
        setPlain ("mix", 0.9f);
        processor->loadUserPreset (name);
        EXPECT_FLOAT_EQ (plain ("mix"), mix) << fileName;
        EXPECT_EQ (currentName(), name);
        EXPECT_EQ (currentCategory(), Category::User);
    }

    processor->loadUserPreset (listed[0]);
    // Starts on listed[0] and takes as many steps as there are presets. With five, steps 1 to 4
    // visit indices 1 to 4, and step 5 gives 5 % 5 = 0, which checks the wrap back to the first.
    for (int step = 1; step <= listed.size(); ++step)
    {
        processor->presetNext();
        EXPECT_EQ (currentName(), listed[step % listed.size()]);
    }
}

TEST_F (PresetLibraryTest, OverwritingAListedPresetWritesTheFileItCameFrom)
{
    // The capital extension matters: on a file system that tells case apart, appending ".xml" to
    // "Loud" names a different file from the one that was loaded.
    writePresetFile ("Loud.XML", presetDocument (0.1f));
    processor->loadUserPreset ("Loud");
    setPlain ("mix", 0.7f);
    ASSERT_TRUE (processor->saveCurrentUserPreset());

    EXPECT_EQ (processor->listPresetsInFolder (folder), (juce::StringArray { "Loud" }));
    // Checked apart from the listing, which shows names without extensions and so does not say
    // which file was written.
    EXPECT_FALSE (folder.getChildFile ("Loud.xml").exists());
    setPlain ("mix", 0.2f);
    processor->loadUserPreset ("Loud");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.7f);
}

//==============================================================================
struct HostileName
{
    // The name as a user or a restored project would give it, before any cleaning.
    const char* typed;
    // The complete file name expected in the preset folder, with the ".xml" that
    // getUserPresetFileForName adds.
    const char* fileName;
};

// Adds only the parameter interface, because the fixture already brings gtest's Test base;
// deriving from TestWithParam as well would bring in a second one.
class HostilePresetNames : public PresetLibraryTest, public ::testing::WithParamInterface<HostileName> {};

TEST_P (HostilePresetNames, StayInsideThePresetFolder)
{
    const auto typed = juce::String::fromUTF8 (GetParam().typed);
    const auto expectedName = juce::String::fromUTF8 (GetParam().fileName);

    const auto file = processor->getUserPresetFileForName (typed);
    // Comparing the parent catches a separator that survived the cleaning, including one that
    // leads to an absolute path outside the home directory, which filesUnderHome would not show.
    EXPECT_EQ (file.getParentDirectory(), folder);
    EXPECT_EQ (file.getFileName(), expectedName);

    setPlain ("mix", 0.7f);
    ASSERT_TRUE (processor->savePresetToFile (file));
    EXPECT_EQ (filesUnderHome(), juce::StringArray { ".config/Mossgrove Audio/Ferrovane/Presets/" + expectedName });

    setPlain ("mix", 0.1f);
    processor->loadUserPreset (typed);
    EXPECT_FLOAT_EQ (plain ("mix"), 0.7f);
    // The current name stays as typed and only the file name is cleaned: "../escape" is still the
    // preset's name while its file is ".._escape.xml". Saving the current preset therefore has to
    // clean the name again, which the overwrite below exercises.
    EXPECT_EQ (currentName(), typed.isEmpty() ? juce::String ("Default") : typed);

    // Overwriting and deleting under that name touch the same file and nothing else.
    setPlain ("mix", 0.3f);
    EXPECT_TRUE (processor->saveCurrentUserPreset());
    EXPECT_EQ (filesUnderHome(), juce::StringArray { ".config/Mossgrove Audio/Ferrovane/Presets/" + expectedName });
}

// Only separators and reserved characters change, not dots. "../escape" loses its slash and
// becomes ".._escape", and ".." plus ".xml" gives the ordinary file name "...xml". The tilde rows
// matter because JUCE takes a path starting with a tilde as absolute on Unix-like systems, so
// joining such a name to the folder carelessly would leave it.
INSTANTIATE_TEST_SUITE_P (TypedOrRestored, HostilePresetNames, ::testing::Values (
    HostileName { "../escape", ".._escape.xml" },
    HostileName { "../../../../etc/passwd", ".._.._.._.._etc_passwd.xml" },
    HostileName { "/tmp/absolute", "_tmp_absolute.xml" },
    HostileName { "~", "~.xml" },
    HostileName { "~/victim", "~_victim.xml" },
    HostileName { "~root", "~root.xml" },
    HostileName { "..", "...xml" },
    HostileName { ".", "..xml" },
    HostileName { "a\\b", "a_b.xml" },
    HostileName { "CON:*?\"<>|", "CON_______.xml" },
    HostileName { u8"Über 🎛 Delay", u8"Über 🎛 Delay.xml" }));

TEST_F (PresetLibraryTest, AnEmptyNameSavesAsPresetAndLoadsBack)
{
    // Three spaces and the empty string below both clean to "Preset", so a file saved under one is
    // found under the other.
    const auto file = processor->getUserPresetFileForName ("   ");
    EXPECT_EQ (file, folder.getChildFile ("Preset.xml"));
    setPlain ("mix", 0.65f);
    ASSERT_TRUE (processor->savePresetToFile (file));
    setPlain ("mix", 0.1f);
    processor->loadUserPreset ("");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.65f);
    EXPECT_EQ (currentName(), "Default") << "an empty name is recorded as Default";
}

TEST_F (PresetLibraryTest, AVeryLongNameFailsCleanlyInsideTheFolder)
{
    // 100 times "Long" is 400 bytes, and ".xml" makes 404, beyond the 255 bytes that common file
    // systems allow for one name. Building the path still works; the refusal comes only when the
    // file is written.
    const auto longName = juce::String::repeatedString ("Long", 100);
    const auto file = processor->getUserPresetFileForName (longName);
    EXPECT_EQ (file.getParentDirectory(), folder);

    EXPECT_FALSE (processor->savePresetToFile (file)) << "the file system refuses a 404-byte file name";
    setCurrent (Category::User, longName);
    EXPECT_FALSE (processor->saveCurrentUserPreset());
    EXPECT_EQ (processor->getLastPresetError(), "Couldn't write preset file.");
    // Also rules out a partly written or temporary file left behind by the two failed saves.
    EXPECT_TRUE (filesUnderHome().isEmpty());
}

// A host project can carry any name; overwrite and delete must not follow it out of the folder.
TEST_F (PresetLibraryTest, NamesFromARestoredHostStateNeverReachOutsideTheFolder)
{
    folder.createDirectory();
    // Three levels up from .config/Mossgrove Audio/Ferrovane/Presets is .config, so
    // "../../../decoy" with ".xml" added would hit exactly this file. The second decoy, at the top
    // of the home directory, is there for the names that start with a tilde.
    const auto decoy = home.getChildFile (".config/decoy.xml");
    ASSERT_TRUE (decoy.replaceWithText ("keep me"));
    const auto homeDecoy = home.getChildFile ("decoy.xml");
    ASSERT_TRUE (homeDecoy.replaceWithText ("keep me too"));

    for (const auto* hostileName : { "../../../decoy", "../../../decoy.xml", "~/decoy", "~/decoy.xml",
                                     "/tmp/../decoy", ".config/decoy" })
    {
        SCOPED_TRACE (hostileName);
        const auto blob = stateBlobNamed (hostileName, Category::User);
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
        // The restored name must arrive uncleaned, or the steps below would no longer be trying a
        // hostile one.
        ASSERT_EQ (currentName(), hostileName);

        testing::internal::CaptureStderr();
        // The delete has to come before the save. At this point no file with the cleaned name
        // exists, so the correct answer is "not found", while a delete that followed the raw name
        // would remove a decoy. After the save there would be a matching file to delete.
        EXPECT_FALSE (processor->deleteCurrentUserPreset());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ (processor->getLastPresetError(), "Preset file not found.");

        EXPECT_TRUE (processor->saveCurrentUserPreset());
        const auto written = processor->getUserPresetFileForName (hostileName);
        EXPECT_EQ (written.getParentDirectory(), folder);
        EXPECT_EQ (filesUnderHome(), (juce::StringArray { ".config/Mossgrove Audio/Ferrovane/Presets/" + written.getFileName(),
                                                          ".config/decoy.xml", "decoy.xml" }));
        EXPECT_EQ (decoy.loadFileAsString(), "keep me");
        EXPECT_EQ (homeDecoy.loadFileAsString(), "keep me too");
        // Removes this round's file, since the next round expects to find only its own file and
        // the two decoys.
        EXPECT_TRUE (written.deleteFile());
    }

    EXPECT_TRUE (decoy.existsAsFile());
    EXPECT_TRUE (homeDecoy.existsAsFile());
}

//==============================================================================
struct RefusedDocument
{
    const char* label;
    // A std::string rather than a char pointer, so that a document can contain null bytes.
    std::string bytes;
};

class RefusedPresetFiles : public PresetLibraryTest, public ::testing::WithParamInterface<RefusedDocument> {};

TEST_P (RefusedPresetFiles, ChangeNothing)
{
    folder.createDirectory();
    const auto& bytes = GetParam().bytes;
    ASSERT_TRUE (folder.getChildFile ("Broken.xml").replaceWithData (bytes.data(), bytes.size()));

    // Puts everything a successful load would change into a recognisable state: values away from
    // the file's, an undo step, and the modified flag set. The snapshot comes after
    // makeUndoHistory so that whatever that call does to the parameters is already included.
    setPlain ("mix", 0.77f);
    setPlain ("feedback", 0.9f);
    makeUndoHistory();
    const auto before = snapshot();
    processor->presets().setModified (true);

    processor->loadUserPreset ("Broken");

    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (currentName(), "Default");
    EXPECT_EQ (currentCategory(), Category::Factory);
    EXPECT_TRUE (processor->presets().isModified());
    EXPECT_TRUE (processor->undoManager.canUndo());
    // Refused content leaves the error text empty, unlike the entries further down that are not
    // plain files, for which a message is expected.
    EXPECT_TRUE (processor->getLastPresetError().isEmpty()) << "a load fails silently";
}

// One bad value refuses the whole document; the parameter is not skipped or clamped. The binary
// row passes its length, 4 bytes plus 8 for "<PARAMS>", because its first byte is null and would
// otherwise end the string at once. The last argument replaces spaces in the labels, as gtest
// takes only letters, digits and underscores in test names.
INSTANTIATE_TEST_SUITE_P (CorruptOrForeign, RefusedPresetFiles, ::testing::Values (
    RefusedDocument { "empty", "" },
    RefusedDocument { "text", "not xml at all" },
    RefusedDocument { "unterminated", "<PARAMS><PARAM id=\"mix\" value=\"0.1\"/>" },
    RefusedDocument { "foreign root", "<?xml version=\"1.0\"?>\n<SETTINGS><PARAM id=\"mix\" value=\"0.1\"/></SETTINGS>" },
    RefusedDocument { "not a number", "<PARAMS><PARAM id=\"mix\" value=\"nan\"/></PARAMS>" },
    RefusedDocument { "infinite", "<PARAMS><PARAM id=\"feedback\" value=\"-inf\"/></PARAMS>" },
    // JUCE's number parser overflows a signed integer on an exponent this long.
    RefusedDocument { "overlong exponent", "<PARAMS><PARAM id=\"mix\" value=\"-1e380991607666\"/></PARAMS>" },
    RefusedDocument { "a word as a value", "<PARAMS><PARAM id=\"mix\" value=\"loud\"/></PARAMS>" },
    // Taken, these would be saved with the next project as text that no longer loads.
    RefusedDocument { "overlong UTF8 in an element name", "<PARAMS><PARAM id=\"mix\" value=\"0.1\"/><X\xC1\xB2/></PARAMS>" },
    RefusedDocument { "lead byte before a plain character", "<PARAMS mgaPresetName=\"\xCB.\"><PARAM id=\"mix\" value=\"0.1\"/></PARAMS>" },
    RefusedDocument { "binary", std::string ("\x00\x01\xff\xfe<PARAMS>", 12) },
    // Text that JUCE's own XML parser cannot take safely: it reads past the end of a cut
    // UTF-8 sequence and runs out of stack on deep nesting.
    RefusedDocument { "cut UTF8 sequence", "<PARAMS mgaPresetName=\"\xE2\x82" },
    RefusedDocument { "deep nesting", "<PARAMS>" + [] { std::string s; for (int i = 0; i < 400000; ++i) s += "<a>"; return s; }() }),
    [] (const auto& testInfo) { return juce::String (testInfo.param.label).replaceCharacter (' ', '_').toStdString(); });

TEST_F (PresetLibraryTest, UnknownContentOfAPresetFileIsNotSavedWithTheProject)
{
    const auto junk = juce::String::repeatedString ("j", 200000);
    // Puts foreign content in three places: an attribute on the root, an attribute on a known
    // PARAM, and an element with a PARAM nested inside it. The document is still valid, so it must
    // load; only the extras must be dropped.
    writePresetFile ("Junk.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PARAMS junk=\"" + junk + "\">"
                                 "<PARAM id=\"mix\" value=\"0.25\" colour=\"" + junk + "\"/>"
                                 "<NOTES><PARAM id=\"feedback\" value=\"0.1\"/></NOTES></PARAMS>");

    processor->loadUserPreset ("Junk");
    ASSERT_EQ (currentName(), "Junk");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.25f);

    juce::MemoryBlock hostSave;
    processor->getStateInformation (hostSave);
    // The junk string alone is 200,000 characters, so a state under 4096 bytes cannot contain even
    // one copy of it.
    EXPECT_LT (hostSave.getSize(), 4096u) << "the junk rode along into the host's project";
    // Skips the eight bytes of header before the XML text. With no length given, the conversion
    // stops at the first null byte.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (hostSave.getData()) + 8);
    EXPECT_FALSE (text.contains ("NOTES")) << text;
    EXPECT_FALSE (text.contains ("colour")) << text;

    // Saved back as a preset, the file holds the same.
    ASSERT_TRUE (processor->saveCurrentUserPreset());
    EXPECT_LT (folder.getChildFile ("Junk.xml").getSize(), 4096);
}

TEST_F (PresetLibraryTest, AFolderOrMissingFileNamedLikeAPresetLoadsNothing)
{
    folder.getChildFile ("Dir.xml").createDirectory();
    setPlain ("mix", 0.77f);
    // Both names resolve to a path in the folder but not to a file that can be read. The two loads
    // run one after the other, and neither may move mix or the current name.
    processor->loadUserPreset ("Dir");
    processor->loadUserPreset ("Nowhere");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.77f);
    EXPECT_EQ (currentName(), "Default");
}

TEST_F (PresetLibraryTest, ALowerCaseRootLoadsAndMissingParametersTakeTheirDefaults)
{
    writePresetFile ("Sparse.xml", presetDocument (0.9f, "params"));
    // Both values are moved away from their defaults first. A load that ignored parameters absent
    // from the file would leave 1.0 and -20 here instead of 0.35 and 12.
    setPlain ("feedback", 1.0f);
    setPlain ("lrOffset", -20.0f);

    processor->loadUserPreset ("Sparse");

    EXPECT_FLOAT_EQ (plain ("mix"), 0.9f);
    EXPECT_FLOAT_EQ (plain ("feedback"), 0.35f);
    EXPECT_FLOAT_EQ (plain ("lrOffset"), 12.0f);
    EXPECT_EQ (currentName(), "Sparse");
    EXPECT_EQ (processor->apvts.state.getType().toString(), "PARAMS") << "the state keeps its own root";
}

//==============================================================================
TEST_F (PresetLibraryTest, SavingAFactoryPresetIsRefused)
{
    EXPECT_FALSE (processor->saveCurrentUserPreset());
    EXPECT_EQ (processor->getLastPresetError(), "Current preset is not a User preset.");
    // Passes if the folder was never made or is empty; what counts is that the refused save left
    // nothing in it.
    EXPECT_FALSE (folder.exists() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0);

    // The category is stored as a number, so a restored state can hold one that has no enumerator.
    // Saving and deleting must test for User itself, not merely for "not Factory".
    setCurrent (static_cast<Category> (7), "Odd");
    EXPECT_FALSE (processor->saveCurrentUserPreset()) << "a restored category other than 0 or 1 counts as neither";
    testing::internal::CaptureStderr();
    EXPECT_FALSE (processor->deleteCurrentUserPreset());
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "[Preset] deleteCurrentUserPreset: current is not User (cat=7)\n");
    EXPECT_EQ (processor->getLastPresetError(), "Current preset is not a User preset.");
}

TEST_F (PresetLibraryTest, AReadOnlyFolderReportsErrorsAndLosesNoFile)
{
    setPlain ("mix", 0.3f);
    const auto file = saveAs ("Keep");
    // The mode is set while the folder is still writable, and it is compared at the end, so a
    // delete attempt that loosened the permissions and then failed would be noticed.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);
    const auto original = file.loadFileAsString();

    // Some accounts and file systems ignore the permission bits. The failures expected below could
    // not happen there, so the test is skipped instead of reporting a false error.
    if (! makeFolderReadOnly (folder))
        GTEST_SKIP() << "cannot make a folder read-only here";

    setPlain ("mix", 0.9f);
    EXPECT_FALSE (processor->saveCurrentUserPreset());
    EXPECT_EQ (processor->getLastPresetError(), "Couldn't write preset file.");
    // The changes exist only in memory after a failed save, so the preset must go on counting as
    // modified.
    EXPECT_TRUE (processor->presets().isModified());
    EXPECT_EQ (file.loadFileAsString(), original);

    testing::internal::CaptureStderr();
    EXPECT_FALSE (processor->deleteCurrentUserPreset());
    const auto log = juce::String (testing::internal::GetCapturedStderr());
    EXPECT_EQ (processor->getLastPresetError(), "Couldn't delete preset file.");
    EXPECT_TRUE (log.contains ("[Preset] deleteCurrentUserPreset: result=FAIL existsNow=1\n"));
    EXPECT_TRUE (log.endsWith ("[Preset] deleteCurrentUserPreset: delete failed for all targets\n"));
    EXPECT_EQ (file.loadFileAsString(), original);
    EXPECT_EQ (currentName(), "Keep");

    // The struct keyword is required, because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits, which can
    // then be compared with 0444.
    EXPECT_EQ (info.st_mode & 07777, 0444u) << "the file keeps its mode when it survives";
    EXPECT_EQ (processor->listPresetsInFolder (folder), juce::StringArray { "Keep" }) << "no temporary file left behind";
}

TEST_F (PresetLibraryTest, AFolderThatCannotBeCreatedReportsErrors)
{
    // With a plain file at .config, no directory can be created beneath it, so this fails
    // regardless of the account's permissions.
    ASSERT_TRUE (home.getChildFile (".config").replaceWithText ("a file where the folder should be"));
    setCurrent (Category::User, "Lost");
    const auto before = snapshot();

    EXPECT_FALSE (processor->saveCurrentUserPreset());
    EXPECT_EQ (processor->getLastPresetError(), "Couldn't write preset file.");

    testing::internal::CaptureStderr();
    EXPECT_FALSE (processor->deleteCurrentUserPreset());
    EXPECT_EQ (testing::internal::GetCapturedStderr(),
               "[Preset] deleteCurrentUserPreset: folder is not a directory: " + folder.getFullPathName().toStdString() + "\n");
    EXPECT_EQ (processor->getLastPresetError(), "Preset folder is not available.");

    processor->loadUserPreset ("Lost");
    EXPECT_EQ (snapshot(), before);
    EXPECT_TRUE (processor->listPresetsInFolder (folder).isEmpty());
    // The blocking file must survive too: making room for the folder by replacing it would destroy
    // something the user owns.
    EXPECT_EQ (home.getChildFile (".config").loadFileAsString(), "a file where the folder should be");
}

//==============================================================================
// Entries in the preset folder that are not plain files: listing never opens them, and a
// load neither blocks (a FIFO would hang in open), nor reads without end (a link to a
// device), nor reads a file far too large for a preset. Each gives a clear error and
// changes nothing.
struct NonPlainEntry
{
    const char* label;
    // Creates the entry under test at a path that does not exist yet, inside the existing preset
    // folder. The home directory is passed for link targets that must lie outside that folder. An
    // ASSERT in here ends only the callable, not the test that called it.
    std::function<void (const juce::File& entry, const juce::File& home)> make;
    bool listed = true; // folders are not presets, so not listed
};

class NonPlainPresetEntries : public PresetLibraryTest, public ::testing::WithParamInterface<NonPlainEntry> {};

TEST_P (NonPlainPresetEntries, AreListedButNeverReadAndChangeNothing)
{
    folder.createDirectory();
    const auto entry = folder.getChildFile ("Hostile.xml");
    GetParam().make (entry, home);

    setPlain ("mix", 0.77f);
    makeUndoHistory();
    const auto before = snapshot();

    // A load that blocks would never return: give up loudly instead of hanging the suite.
    std::atomic<bool> finished { false };
    std::thread watchdog ([&finished] {
        // 200 waits of 50 ms allow about ten seconds. The flag is read before each wait, so after
        // a normal finish the join takes at most about one more wait.
        for (int i = 0; i < 200 && ! finished; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        if (! finished)
        {
            std::fprintf (stderr, "a preset load or listing blocked\n");
            // A thread stuck in a system call cannot be cancelled from here, so the whole test
            // program is ended.
            std::abort();
        }
    });

    const auto listed = processor->listPresetsInFolder (folder);
    processor->loadUserPreset ("Hostile");
    // Nothing between starting the thread and joining it may return early, so no ASSERT belongs
    // there: destroying a thread that is still joinable terminates the program. The checks
    // therefore come after the join.
    finished = true;
    watchdog.join();

    EXPECT_EQ (listed.contains ("Hostile"), GetParam().listed) << "listed without being opened";
    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (currentName(), "Default");
    EXPECT_TRUE (processor->undoManager.canUndo());
    // The wording may differ from entry to entry, so only the start is fixed; the full text is
    // printed on failure.
    EXPECT_TRUE (processor->getLastPresetError().startsWith ("Preset")) << processor->getLastPresetError();
}

INSTANTIATE_TEST_SUITE_P (Entries, NonPlainPresetEntries, ::testing::Values (
    NonPlainEntry { "file_of_50_MB", [] (const juce::File& entry, const juce::File&) {
        // A valid preset document followed by 50 MB of spaces, sparse on disk.
        ASSERT_TRUE (entry.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PARAMS><PARAM id=\"mix\" value=\"0.2\"/></PARAMS>"));
        // Grows the file to 52,428,800 bytes without writing them; the added part reads as zero
        // bytes. The document at the front would set mix to 0.2 if the size were not checked
        // before the contents are used.
        ASSERT_EQ (::truncate (entry.getFullPathName().toRawUTF8(), 50 * 1024 * 1024), 0); } },
    NonPlainEntry { "fifo", [] (const juce::File& entry, const juce::File&) {
        ASSERT_EQ (::mkfifo (entry.getFullPathName().toRawUTF8(), 0600), 0); } },
    NonPlainEntry { "link_to_dev_zero", [] (const juce::File& entry, const juce::File&) {
        // The device reports no useful size but delivers bytes without end, so a limit on the
        // reported size alone would not stop the read.
        ASSERT_EQ (::symlink ("/dev/zero", entry.getFullPathName().toRawUTF8()), 0); } },
    NonPlainEntry { "link_to_dev_urandom", [] (const juce::File& entry, const juce::File&) {
        ASSERT_EQ (::symlink ("/dev/urandom", entry.getFullPathName().toRawUTF8()), 0); } },
    NonPlainEntry { "link_to_a_fifo", [] (const juce::File& entry, const juce::File& home) {
        // The pipe lies outside the preset folder and only the link is inside. The kind of file
        // has to be judged by what the link leads to, not by the link itself.
        const auto fifo = home.getChildFile ("pipe");
        ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
        ASSERT_EQ (::symlink (fifo.getFullPathName().toRawUTF8(), entry.getFullPathName().toRawUTF8()), 0); } },
    NonPlainEntry { "folder", [] (const juce::File& entry, const juce::File&) { ASSERT_TRUE (entry.createDirectory()); }, false },
    NonPlainEntry { "dangling_link", [] (const juce::File& entry, const juce::File& home) {
        ASSERT_EQ (::symlink (home.getChildFile ("gone.xml").getFullPathName().toRawUTF8(), entry.getFullPathName().toRawUTF8()), 0); } },
    NonPlainEntry { "link_loop", [] (const juce::File& entry, const juce::File&) {
        // The two links point at each other, so resolving either one fails with an error instead
        // of reaching a file.
        const auto other = entry.getSiblingFile ("Other.xml");
        ASSERT_EQ (::symlink (other.getFullPathName().toRawUTF8(), entry.getFullPathName().toRawUTF8()), 0);
        ASSERT_EQ (::symlink (entry.getFullPathName().toRawUTF8(), other.getFullPathName().toRawUTF8()), 0); } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });

TEST_F (PresetLibraryTest, ALinkToAPresetFileLoadsAndAFileAtTheSizeBoundStillLoads)
{
    const auto target = home.getChildFile ("elsewhere.xml");
    ASSERT_TRUE (target.replaceWithText (presetDocument (0.3f)));
    folder.createDirectory();
    // Links as such are not refused: one that leads to a regular file of acceptable size loads
    // like the file itself, even with its target outside the folder.
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), folder.getChildFile ("Linked.xml").getFullPathName().toRawUTF8()), 0);

    processor->loadUserPreset ("Linked");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.3f);

    // Padded with spaces after the root up to exactly the bound.
    const auto bound = ferrovane::presets::maxPresetFileBytes;
    auto text = presetDocument (0.6f);
    // The padding is counted in UTF-8 bytes, as the bound is a file size. White space after the
    // root element is allowed in XML, so the document stays valid.
    text += juce::String::repeatedString (" ", (int) bound - (int) text.getNumBytesAsUTF8());
    writePresetFile ("Big.xml", text);
    // Confirms the size on disk, so that the load below really tests the bound as the largest
    // accepted size and not a value beside it.
    ASSERT_EQ (folder.getChildFile ("Big.xml").getSize(), bound);
    processor->loadUserPreset ("Big");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.6f);
    EXPECT_TRUE (processor->getLastPresetError().isEmpty());
}

// File names that are not valid UTF-8 cannot be shown faithfully: they are left out of the
// listing, so a name in it never stands for another file. With a real "caf<tab>.xml" beside
// "caf\xE9.xml", load and delete both reach the tab's file and leave the others alone.
TEST_F (PresetLibraryTest, NamesThatAreNotUtf8AreLeftOutAndNeverConfusedWithAnother)
{
    folder.createDirectory();
    // Goes through POSIX calls with raw bytes, because a juce::String holds Unicode text and could
    // not carry these names unchanged to the file system.
    const auto writeRaw = [this] (const std::string& rawName, float mix)
    {
        const auto path = folder.getFullPathName().toStdString() + "/" + rawName;
        const auto text = presetDocument (mix).toStdString();
        const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE (fd, 0) << rawName;
        EXPECT_EQ (::write (fd, text.data(), text.size()), (ssize_t) text.size());
        ::close (fd);
        return path;
    };
    // Uses the raw path for the same reason. lstat looks at the directory entry itself and does
    // not open it.
    const auto exists = [] (const std::string& path) { struct stat info {}; return ::lstat (path.c_str(), &info) == 0; };

    const auto latin1 = writeRaw ("caf\xE9.xml", 0.1f);
    const auto bom = writeRaw ("\xFF\xFE.xml", 0.2f);
    const auto tab = writeRaw ("caf\t.xml", 0.3f);
    writeRaw ("Plain.xml", 0.4f);

    const auto listed = processor->listPresetsInFolder (folder);
    EXPECT_EQ (listed, (juce::StringArray { "caf\t", "Plain" })) << listed.joinIntoString ("|");

    // Mix tells the files apart: 0.3 is the tab's file, while 0.1 would mean that the name had
    // been matched to the one with the invalid byte.
    processor->loadUserPreset ("caf\t");
    EXPECT_FLOAT_EQ (plain ("mix"), 0.3f);
    EXPECT_EQ (currentName(), "caf\t");

    testing::internal::CaptureStderr();
    EXPECT_TRUE (processor->deleteCurrentUserPreset());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE (exists (tab));
    // The files left out of the listing must still be on disk; hiding a name must not lead to its
    // removal.
    EXPECT_TRUE (exists (latin1));
    EXPECT_TRUE (exists (bom));
    EXPECT_EQ (processor->listPresetsInFolder (folder), (juce::StringArray { "Plain" }));
}
