/*
 * Sends integer command ids to the window's dispatcher and judges each by what is left behind: the
 * current preset, the repaint count, the recorded host calls, the child overlays and the files in
 * the preset folder. The fixture first writes three user presets, and the user ids index into that
 * folder's listing. A table of single dispatches covers the edges of the id ranges. The tests
 * after it cover flows that carry state: locks, dialogues that appear only once messages are
 * pumped, saving, and starting an external program found through PATH.
 */
#include "BrowserTestSupport.h"

// The command dispatcher as the browser and the gear menu reach it: every id range, the
// window services it asks for, the posted flows, Save and Open Folder.

namespace
{
using Category = FerrovaneAudioProcessor::PresetCategory;
using Lock = ferrovane::PresetLibrary::Lock;

// The lower-case "beta" makes the order matter: ids follow Alpha, beta, Gamma, whereas a
// case-sensitive sort would put beta last. The three mix values differ, so a loaded preset can
// also be told by its mix.
class Dispatcher : public BrowserTest
{
public:
    void SetUp() override
    {
        // GoogleTest calls only the final override, so the base set-up has to be called here,
        // before the presets are written.
        BrowserTest::SetUp();
        writeUserPreset ("Alpha.xml", 0.1f);
        writeUserPreset ("beta.xml", 0.2f);
        writeUserPreset ("Gamma.xml", 0.3f);
    }

    void dispatch (int id) { window->commands.handlePresetBarMenuResult (id); }

    // The mix as a fraction of wet (0 to 1).
    float mixValue() const
    {
        // getValue() is normalised; convertFrom0to1 brings it into the parameter's own range,
        // where it compares directly with the values given to writeUserPreset.
        auto* mix = processor->apvts.getParameter ("mix");
        return mix->convertFrom0to1 (mix->getValue());
    }
};
} // namespace

// One dispatched id and the whole state expected after it. The window starts on the factory preset
// "Default", so a row that names it again expects no other preset to have been loaded.
struct IdCase
{
    int id;
    const char* name; // the current preset afterwards
    int category;
    bool repaints;
    const char* hostCall; // "" for none
};

// GoogleTest builds a new fixture and runs SetUp for every row, so no row sees the preset or
// repaint count left by another.
class DispatcherIds : public Dispatcher, public ::testing::WithParamInterface<IdCase>
{
};

TEST_P (DispatcherIds, EachIdDoesItsOwnThingOnly)
{
    const auto& c = GetParam();
    const auto filesBefore = presetFiles();

    dispatch (c.id);
    pump (30); // anything posted would run now

    EXPECT_EQ (currentName(), c.name);
    EXPECT_EQ (currentCategory(), c.category);
    // An exact count: a second repaint for one command fails just as a missing one does.
    EXPECT_EQ (window->repaints, c.repaints ? 1 : 0);
    // Joined with commas, so a repeated or additional host call shows up in the text and fails the
    // comparison.
    EXPECT_EQ (window->calls.joinIntoString (","), c.hostCall);
    EXPECT_EQ (window->getNumChildComponents(), 0) << "no overlay";
    EXPECT_EQ (presetFiles(), filesBefore);
    EXPECT_FALSE (processor->presets().isLocked (Lock::mix) || processor->presets().isLocked (Lock::stereoWidth)
                  || processor->presets().isLocked (Lock::duck));
}

// Ids in the preset ranges count from one: 1001 is index 0 of the user list and 1003 index 2, so
// 1004 runs past three presets and loads nothing, yet still repaints. 4100 and 4104 sit just
// outside the lock ids, which have their own test. Test names may hold only letters, digits and
// underscores, so -1 becomes "minus1" and 4000 "id4000"; they must also be unique, so an id can
// appear only once.
INSTANTIATE_TEST_SUITE_P (
    Ranges, DispatcherIds,
    ::testing::Values (
        IdCase { 0, "Default", Category::Factory, false, "" },        // a dismissed menu
        IdCase { 1000, "Default", Category::Factory, true, "" },      // in range, index -1
        IdCase { 1001, "Alpha", Category::User, true, "" },
        IdCase { 1002, "beta", Category::User, true, "" },
        IdCase { 1003, "Gamma", Category::User, true, "" },
        IdCase { 1004, "Default", Category::Factory, true, "" },      // beyond the folder's list
        IdCase { 1999, "Default", Category::Factory, true, "" },
        IdCase { 2000, "Default", Category::Factory, true, "" },
        IdCase { 2002, "Init", Category::Factory, true, "" },
        IdCase { 2029, "Rhythmic 1/4", Category::Factory, true, "" },
        IdCase { 2030, "Default", Category::Factory, true, "" },
        IdCase { 2999, "Default", Category::Factory, true, "" },
        IdCase { 3000, "Default", Category::Factory, true, "" },
        IdCase { 3999, "Default", Category::Factory, true, "" },
        IdCase { 4000, "Default", Category::Factory, false, "" },
        IdCase { 4006, "Default", Category::Factory, false, "" },
        IdCase { 4100, "Default", Category::Factory, false, "" },
        IdCase { 4104, "Default", Category::Factory, false, "" },
        IdCase { 5001, "Default", Category::Factory, false, "about" },
        IdCase { 5002, "Default", Category::Factory, false, "" },
        IdCase { 5003, "Default", Category::Factory, false, "home" },
        IdCase { 5004, "Default", Category::Factory, false, "download" },
        IdCase { 5005, "Default", Category::Factory, false, "update" },
        IdCase { 5006, "Default", Category::Factory, true, "reset" },
        IdCase { 6000, "Default", Category::Factory, false, "" },
        IdCase { -1, "Default", Category::Factory, false, "" }),
    [] (const ::testing::TestParamInfo<IdCase>& testCase)
    { return (testCase.param.id < 0 ? "minus" : "id") + std::to_string (std::abs (testCase.param.id)); });

TEST_F (Dispatcher, UserPicksUseTheFolderAsItIsNowAndLocksHoldAcrossLoads)
{
    processor->presets().setLocked (Lock::mix, true);
    const float mixBefore = mixValue();

    // The browser listed Alpha, beta, Gamma; Alpha went away meanwhile.
    ASSERT_TRUE (folder.getChildFile ("Alpha.xml").deleteFile());
    // The folder now lists beta and Gamma, so 1001, index 0, means beta. An index into the old
    // list would have pointed at the deleted Alpha.
    dispatch (1001);
    EXPECT_EQ (currentName(), "beta");
    EXPECT_FLOAT_EQ (mixValue(), mixBefore) << "MIX lock keeps the mix";

    // Index 2 of a list of two: the current preset stays as it is.
    dispatch (1003); // beyond the fresh list
    EXPECT_EQ (currentName(), "beta");

    // Unlocked before the next load, so that Gamma's own mix of 0.3 comes through and shows that
    // the lock alone had held it back.
    processor->presets().setLocked (Lock::mix, false);
    dispatch (1002);
    EXPECT_EQ (currentName(), "Gamma");
    EXPECT_NEAR (mixValue(), 0.3f, 1.0e-4f);
}

TEST_F (Dispatcher, LockIdsFlipTheirLockAndRepaintTheOpenBrowser)
{
    auto* browser = openBrowser();
    ASSERT_NE (browser, nullptr);

    const std::pair<int, Lock> locks[] = { { 4101, Lock::mix }, { 4102, Lock::stereoWidth }, { 4103, Lock::duck } };
    for (const auto& [id, lock] : locks)
    {
        // Taken afresh for each lock, because the count keeps growing through the loop; the two
        // dispatches must add one repaint each.
        const int before = window->repaints;
        dispatch (id);
        EXPECT_TRUE (processor->presets().isLocked (lock)) << id;
        dispatch (id);
        EXPECT_FALSE (processor->presets().isLocked (lock)) << id;
        EXPECT_EQ (window->repaints, before + 2);
    }
    // Flipping locks leaves the same browser open, unlike the dialogue commands.
    EXPECT_EQ (window->commands.getPresetBrowser(), browser);
}

TEST_F (Dispatcher, DialogueCommandsArePostedAndRunAfterTheBrowserClosed)
{
    struct Case
    {
        int id;
        const char* title;
    };

    setCurrent (Category::User, "beta");

    for (const auto& c : { Case { 4003, "Save Preset As" }, Case { 4004, "Rename Preset" }, Case { 4005, "Delete Preset" } })
    {
        SCOPED_TRACE (c.id);
        auto* browser = openBrowser();
        ASSERT_NE (browser, nullptr);
        browser->rebuildLayout();
        const auto area = c.id == 4003 ? browser->saveAsArea : c.id == 4004 ? browser->renameArea : browser->deleteArea;

        // The browser sends the command and closes; the dialogue follows once it has gone.
        click (area.getCentre());
        EXPECT_EQ (window->commands.getPresetBrowser(), nullptr);

        // Exactly one child means that the browser has gone and a single dialogue has taken its
        // place.
        ASSERT_TRUE (pumpUntil ([this] { return window->getNumChildComponents() == 1; }));
        juce::String title;
        // Either kind of overlay may be on top. If neither is, the title stays empty and the
        // comparison below fails.
        if (auto* prompt = topOverlay<PresetNameOverlay>())
            title = prompt->getTitleLabel().getText();
        if (auto* card = topOverlay<ConfirmOverlay>())
            title = card->getTitleLabel().getText();
        EXPECT_EQ (title, c.title);

        // Escape is sent only once armDelayMs has passed, with 50 ms to spare.
        pump (PresetNameOverlay::armDelayMs + 50);
        key (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_EQ (window->getNumChildComponents(), 0);
    }
    // Every dialogue was dismissed, so the files are unchanged. This listing is case-sensitive,
    // which puts beta after Gamma.
    EXPECT_EQ (presetFiles(), (juce::StringArray { "Alpha.xml", "Gamma.xml", "beta.xml" }));
}

// Three dialogues are queued and the window is destroyed before the message loop runs. Pumping
// afterwards gives the queued calls their chance to run, and one that still used the window would
// touch freed memory.
TEST_F (Dispatcher, APostedDialogueNeverReachesAClosedWindow)
{
    setCurrent (Category::User, "beta");
    for (const int id : { 4003, 4004, 4005 })
        dispatch (id);
    EXPECT_EQ (window->getNumChildComponents(), 0) << "posted, not shown at once";

    // Counted while the window still exists: one fewer afterwards means that it left the desktop
    // and no late dialogue opened a window of its own.
    const int desktopWindows = juce::Desktop::getInstance().getNumComponents();
    window.reset();
    pump (100);

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows - 1);
    EXPECT_EQ (currentName(), "beta");
}

TEST_F (Dispatcher, SaveWritesTheCurrentUserPresetOrShowsTheLibrarysMessage)
{
    processor->loadUserPreset ("beta");
    // Changing a parameter after the load is what marks the preset as modified, so that the save
    // has something to clear.
    processor->apvts.getParameter ("mix")->setValueNotifyingHost (0.9f);
    ASSERT_TRUE (processor->presets().isModified());

    dispatch (4002);
    EXPECT_FALSE (processor->presets().isModified());
    EXPECT_EQ (window->repaints, 1);
    EXPECT_TRUE (folder.getChildFile ("beta.xml").loadFileAsString().contains ("mix"));
    EXPECT_EQ (window->getNumChildComponents(), 0);

    // A preset whose file cannot be written: a folder sits where the file would go.
    ASSERT_TRUE (folder.getChildFile ("Ghost.xml").getChildFile ("keep").create());
    setCurrent (Category::User, "Ghost", true);
    dispatch (4002);
    EXPECT_EQ (window->repaints, 2);

    auto* card = topOverlay<ConfirmOverlay>();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->getTitleLabel().getText(), "Preset");
    EXPECT_EQ (card->getMessageLabel().getText(), "Couldn't write preset file.");
    EXPECT_FALSE (card->getCancelButton().isVisible());
    EXPECT_EQ (card->getOkButton().getButtonText(), "OK");

    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (window->getNumChildComponents(), 0);
    EXPECT_EQ (window->repaints, 3) << "the card repaints the window when it goes";
    // A failed save must keep the modified mark, or the unsaved edits would look stored.
    EXPECT_TRUE (processor->presets().isModified());
}

//==============================================================================
namespace
{
// PATH for one test, put back afterwards.
class ScopedPath
{
public:
    explicit ScopedPath (const juce::String& path) : saved (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
    {
        ::setenv ("PATH", path.toRawUTF8(), 1);
    }
    // Runs also when a failed ASSERT leaves the test early, so the changed PATH does not reach
    // later tests in the same process.
    ~ScopedPath() { ::setenv ("PATH", saved.toRawUTF8(), 1); }

private:
    // Filled in the initialiser list, before the constructor's body overwrites the variable.
    juce::String saved;
};
} // namespace

TEST_F (Dispatcher, OpenFolderStartsTheFileBrowserWithTheFolderAsItsOneArgument)
{
    // A home whose path a shell would expand and split.
    const auto oddHome = home.getChildFile ("it's a $(touch pwned) home");
    ASSERT_TRUE (oddHome.createDirectory());
    ::setenv ("HOME", oddHome.getFullPathName().toRawUTF8(), 1);
    // Asked for after HOME has changed. The folder must not exist yet, so that finding it later
    // proves the command created it.
    const auto oddFolder = processor->getPresetFolderInternal();
    ASSERT_FALSE (oddFolder.exists());

    const auto bin = home.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    const auto record = home.getChildFile ("opened.txt");
    const auto opener = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.getFullPathName() + "'\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    // The relative entry comes first, and the lookup must still return the opener in the absolute
    // directory after it.
    const ScopedPath path ("relative/bin:" + bin.getFullPathName());
    ASSERT_EQ (FileBrowserLauncher::findOpener(), opener);

    dispatch (4001);
    // The shell creates the file before printf writes to it, so existence alone is too early; the
    // closing newline shows that the record is complete.
    ASSERT_TRUE (pumpUntil ([&] { return record.existsAsFile() && record.loadFileAsString().endsWithChar ('\n'); }));

    EXPECT_TRUE (oddFolder.isDirectory()) << "the folder is created first";
    EXPECT_EQ (record.loadFileAsString(), "1\n" + oddFolder.getFullPathName() + "\n");
    // Had a shell expanded the path, touch would have left this file in its working directory, so
    // both likely places are checked.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (oddHome.getChildFile ("pwned").exists());
    EXPECT_EQ (window->getNumChildComponents(), 0);
    EXPECT_EQ (window->repaints, 0);
}

TEST_F (Dispatcher, OpenFolderWithNothingToStartShowsACardNamingTheFolder)
{
    // The directory is never created, so the search finds no opener and the command has to fall
    // back to the card.
    const ScopedPath path (home.getChildFile ("empty-bin").getFullPathName());
    dispatch (4001);

    auto* card = topOverlay<ConfirmOverlay>();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->getTitleLabel().getText(), "Preset");
    EXPECT_TRUE (card->getMessageLabel().getText().contains (folder.getFullPathName()));
    EXPECT_FALSE (card->getCancelButton().isVisible());
    saveScreenshot ("open-folder-card");

    click (card->getOkButton().getBounds().getCentre());
    EXPECT_EQ (window->getNumChildComponents(), 0);
}
