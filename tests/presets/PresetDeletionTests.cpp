/*
 * Checks deletion of the current user preset against a real folder: which file names match, what
 * becomes of the current preset and the parameters, what goes to stderr, and how read-only files
 * and links are treated. A table drives the matching rules: a row fills the folder, names the
 * current preset, deletes it and compares what is left. The tests after it pin the printed text
 * and the file-system behaviour. Each stderr capture is ended before the next starts, because
 * googletest allows one at a time.
 */
#include "PresetTestSupport.h"

#include <sys/stat.h>

using Category = FerrovaneAudioProcessor::PresetCategory;

struct DeleteCase
{
    // Becomes the test's name once spaces and dots turn into underscores, so it must stay unique
    // and free of other punctuation after that.
    const char* label;
    std::vector<const char*> files; // a trailing "/" makes a folder
    const char* currentName;
    bool removed;
    // Must be in case-sensitive order, because the listing is sorted that way: "Echo.txt" comes
    // before "echo_.xml". Folders keep their trailing "/".
    std::vector<const char*> remaining;
    const char* error;
};

class DeleteCurrentUserPreset : public PresetLibraryTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P (DeleteCurrentUserPreset, RemovesOnlyTheMatchingFiles)
{
    const auto& c = GetParam();
    for (const auto* name : c.files)
    {
        const juce::String entry (name);
        if (entry.endsWithChar ('/'))
            folder.getChildFile (entry.dropLastCharacters (1)).createDirectory();
        else
            writePresetFile (entry, presetDocument (0.5f));
    }

    // The files hold mix 0.5, so at 0.8 a delete that loaded one of them would show in the
    // snapshot.
    setPlain ("mix", 0.8f);
    const auto before = snapshot();
    setCurrent (Category::User, c.currentName);
    // The flag starts out set, so a success has to clear it and a failure has to leave it.
    processor->presets().setModified (true);

    testing::internal::CaptureStderr();
    EXPECT_EQ (processor->deleteCurrentUserPreset(), c.removed);
    testing::internal::GetCapturedStderr();

    juce::StringArray remaining;
    // Folders are listed too, so a row can show that one named "Ghost.xml" survives.
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        remaining.add (entry.getFileName() + (entry.isDirectory() ? "/" : ""));
    remaining.sort (false);
    juce::StringArray expected;
    for (const auto* name : c.remaining)
        expected.add (name);
    EXPECT_EQ (remaining, expected);

    EXPECT_EQ (processor->getLastPresetError(), juce::String (c.error));
    EXPECT_EQ (snapshot(), before) << "a delete never changes the parameters";
    // A success falls back to "Default" by name and category; its settings are not loaded, as the
    // snapshot check shows.
    if (c.removed)
    {
        EXPECT_EQ (currentName(), "Default");
        EXPECT_EQ (currentCategory(), Category::Factory);
        EXPECT_FALSE (processor->presets().isModified());
    }
    else
    {
        // After a failure the name stays exactly as given, even when it is three spaces.
        EXPECT_EQ (currentName(), c.currentName);
        EXPECT_TRUE (processor->presets().isModified());
    }
}

// An exact file name wins alone: "Echo" removes Echo.xml and leaves echo_.xml. Without one, letter
// case, underscores and repeated spaces are ignored and every match goes, so "my preset" removes
// both My_Preset.xml and "MY  PRESET.XML"; a hyphen still counts as different. A name ending in
// .xml is tried whole first, hence "Tape.xml" removes Tape.xml.xml. The name ".xml" leaves an
// empty key, which must not match "_.xml" although that also reduces to nothing. "../Presets/x"
// would resolve to the existing x.xml, yet it finds nothing.
INSTANTIATE_TEST_SUITE_P (Rules, DeleteCurrentUserPreset, ::testing::Values (
    DeleteCase { "exact name first", { "Echo.xml", "echo_.xml", "Echo.txt" }, "Echo", true, { "Echo.txt", "echo_.xml" }, "" },
    DeleteCase { "other letter case", { "ECHO.xml", "Echo.txt" }, "Echo", true, { "Echo.txt" }, "" },
    DeleteCase { "name ending in .xml", { "Tape.xml.xml", "Tape.xml" }, "Tape.xml", true, { "Tape.xml" }, "" },
    DeleteCase { "key without .xml", { "Tape.xml", "Tape.txt" }, "Tape.XML", true, { "Tape.txt" }, "" },
    DeleteCase { "normalised names", { "My_Preset.xml", "MY  PRESET.XML", "my-preset.xml", "My Preset.txt", "my preset.xml/" },
                 "my preset", true, { "My Preset.txt", "my preset.xml/", "my-preset.xml" }, "" },
    DeleteCase { "trimmed name", { "Pad.xml" }, "  Pad  ", true, {}, "" },
    DeleteCase { "listed odd name", { "a:b.xml", "a_b.xml" }, "a:b", true, { "a_b.xml" }, "" },
    DeleteCase { "no match", { "Other.xml", "Ghost.txt", "Ghost.xml/" }, "Ghost", false,
                 { "Ghost.txt", "Ghost.xml/", "Other.xml" }, "Preset file not found." },
    DeleteCase { "empty key matches nothing", { "_.xml", " .xml" }, ".xml", false, { " .xml", "_.xml" }, "Preset file not found." },
    DeleteCase { "empty name", { "Preset.xml" }, "   ", false, { "Preset.xml" }, "Preset name is empty." },
    DeleteCase { "path out of the folder", { "x.xml" }, "../Presets/x", false, { "x.xml" }, "Preset file not found." },
    DeleteCase { "absolute path", { "x.xml" }, "/tmp/x", false, { "x.xml" }, "Preset file not found." }),
    [] (const auto& testInfo) { return juce::String (testInfo.param.label).replaceCharacter (' ', '_').replaceCharacter ('.', '_').toStdString(); });

// Compares the whole stderr text, so a change of wording, order or line ending in these messages
// fails here.
TEST_F (PresetLibraryTest, DeleteWritesItsDiagnosticLines)
{
    writePresetFile ("Echo.xml", presetDocument (0.5f));
    writePresetFile ("echo_.xml", presetDocument (0.5f));
    const auto path = folder.getFullPathName().toStdString();

    // Both files match loosely, but the exact one is chosen alone, which gives targets=1.
    setCurrent (Category::User, "Echo");
    testing::internal::CaptureStderr();
    ASSERT_TRUE (processor->deleteCurrentUserPreset());
    EXPECT_EQ (testing::internal::GetCapturedStderr(),
               "[Preset] deleteCurrentUserPreset: name=\"Echo\" folder=\"" + path + "\" targets=1\n"
               "[Preset] deleteCurrentUserPreset: trying delete: " + path + "/Echo.xml\n"
               "[Preset] deleteCurrentUserPreset: result=OK existsNow=0\n");

    // The listing shows just echo_.xml because the delete above already removed Echo.xml; these
    // steps depend on their order.
    setCurrent (Category::User, "Ghost");
    testing::internal::CaptureStderr();
    ASSERT_FALSE (processor->deleteCurrentUserPreset());
    EXPECT_EQ (testing::internal::GetCapturedStderr(),
               "[Preset] deleteCurrentUserPreset: name=\"Ghost\" folder=\"" + path + "\" targets=0\n"
               "[Preset] deleteCurrentUserPreset: no matching file found. Folder listing:\n"
               "  - echo_.xml\n");

    // A blank name stops before the search, so no line with the folder or target count appears.
    setCurrent (Category::User, " ");
    testing::internal::CaptureStderr();
    ASSERT_FALSE (processor->deleteCurrentUserPreset());
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "[Preset] deleteCurrentUserPreset: presetName is empty\n");
}

TEST_F (PresetLibraryTest, DeleteRemovesAReadOnlyFile)
{
    const auto file = writePresetFile ("Locked.xml", presetDocument (0.5f));
    // On POSIX, removing a file depends on the folder's permissions and not on the file's own
    // mode.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

    setCurrent (Category::User, "Locked");
    testing::internal::CaptureStderr();
    EXPECT_TRUE (processor->deleteCurrentUserPreset());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE (file.exists());
}

// A link in the preset folder is removed as a link; the file it points to is not touched.
TEST_F (PresetLibraryTest, DeleteRemovesALinkButNotItsTarget)
{
    const auto outside = home.getChildFile ("outside.xml");
    ASSERT_TRUE (outside.replaceWithText (presetDocument (0.5f)));
    // chmod follows links, so a delete that made the link writable first would change this mode
    // and fail the last check.
    ASSERT_EQ (::chmod (outside.getFullPathName().toRawUTF8(), 0444), 0);
    folder.createDirectory();
    const auto link = folder.getChildFile ("Linked.xml");
    ASSERT_TRUE (outside.createSymbolicLink (link, false));

    // The link counts as a preset like a regular file, so the delete can find it by name.
    EXPECT_EQ (processor->listPresetsInFolder (folder), juce::StringArray { "Linked" });
    setCurrent (Category::User, "Linked");
    testing::internal::CaptureStderr();
    EXPECT_TRUE (processor->deleteCurrentUserPreset());
    testing::internal::GetCapturedStderr();

    // Asks about the link itself; exists() would follow it to the target.
    EXPECT_FALSE (link.isSymbolicLink());
    ASSERT_TRUE (outside.existsAsFile());
    struct stat info {};
    ASSERT_EQ (::stat (outside.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file-type bits and leaves the permission bits.
    EXPECT_EQ (info.st_mode & 07777, 0444u);
}
