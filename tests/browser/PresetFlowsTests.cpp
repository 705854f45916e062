/*
 * Sends the preset commands 4003, 4004 and 4005 to the window, answers the dialogue that opens,
 * and then checks the preset folder, the current preset's name and category, the modified mark and
 * the number of repaints. The helpers in Flows carry a test through in order: start opens the
 * dialogue, answerName or a click answers it, and takeErrorCard reads and closes an error card if
 * one came up. Tests of failures take fileTexts before the answer and compare it afterwards, so a
 * lost, renamed or rewritten file shows.
 */
#include "BrowserTestSupport.h"
#include "presets/PresetLibraryTestAccess.h"

// Save As, Rename and Delete from the preset bar's commands to the files on disk, answered
// with keys and clicks on the window's dialogues.

namespace
{
using Category = FerrovaneAudioProcessor::PresetCategory;

class Flows : public BrowserTest
{
public:
    // Sends the command and waits for its dialogue.
    template <typename Overlay>
    Overlay* start (int id)
    {
        window->commands.handlePresetBarMenuResult (id);
        pumpUntil ([this] { return topOverlay<Overlay>() != nullptr; });
        // These dialogues run on real time and ignore an answer given before they are armed, so
        // the wait goes 50 ms past the arming delay. The pointer is fetched after it, and is
        // nullptr if no dialogue of that type is on top.
        pump (PresetNameOverlay::armDelayMs + 50);
        return topOverlay<Overlay>();
    }

    // Answers the name prompt with a name typed over the proposal and a click on OK.
    void answerName (const juce::String& name)
    {
        auto* prompt = topOverlay<PresetNameOverlay>();
        ASSERT_NE (prompt, nullptr);
        auto* peer = window->getPeer();
        // Selecting all first makes the typed name replace the proposal instead of joining it. The
        // assertions here leave only this helper when they fail; the calling test runs on.
        peer->handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
        typeText (name);
        ASSERT_EQ (prompt->getNameEditor().getText(), name);
        click (prompt->getOkButton().getBounds().getCentre());
        ASSERT_TRUE (overlays<PresetNameOverlay>().empty());
    }

    // The message of the error card on the window, or "" when there is none; closes it.
    juce::String takeErrorCard()
    {
        auto* card = topOverlay<ConfirmOverlay>();
        if (card == nullptr)
            return {};

        EXPECT_EQ (card->getTitleLabel().getText(), "Preset");
        EXPECT_FALSE (card->getCancelButton().isVisible());
        // Copied out before the Return below, which closes the card and takes its label with it.
        const auto message = card->getMessageLabel().getText();
        key (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (overlays<ConfirmOverlay>().empty());
        return message;
    }

    // One entry for each file, its name followed by its contents, so comparing two of these lists
    // catches an overwritten file as well as a missing or additional one.
    juce::StringArray fileTexts() const
    {
        juce::StringArray texts;
        for (const auto& name : presetFiles())
            texts.add (name + ": " + folder.getChildFile (name).loadFileAsString());
        return texts;
    }
};
} // namespace

TEST_F (Flows, SaveAsProposesAFreeNameThatMustBeEditedBeforeOk)
{
    struct Case
    {
        int category;
        const char* current;
        std::vector<const char*> files;
        const char* proposal;
    };

    // A factory name gets " Copy" and other categories keep the name; if that is taken, numbers
    // from 2 up are tried. With "Tape Copy" and "tape copy 2" on disk the result is "Tape Copy 3",
    // since letter case does not make a name free. The User name "  Lead * unsaved " is cut at the
    // star and trimmed to "Lead", and a lone "*" leaves nothing, so "Preset" stands in.
    const Case cases[] = {
        { Category::Factory, "Tape", {}, "Tape Copy" },
        { Category::Factory, "Tape", { "Tape Copy.xml", "tape copy 2.xml" }, "Tape Copy 3" },
        { Category::User, "Bass", { "Bass.xml" }, "Bass 2" },
        // Taken as a file name: the slash would be written as "_".
        { Category::Factory, "Rhythmic 1/8", { "Rhythmic 1_8 Copy.xml" }, "Rhythmic 1/8 Copy 2" },
        { Category::User, "  Lead * unsaved ", {}, "Lead" },
        { Category::User, "*", {}, "Preset" },
        { 7, "Odd", {}, "Odd" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        // Files of the case before would take names and change the proposal, so each case starts
        // from an empty folder.
        folder.deleteRecursively();
        for (const auto* file : c.files)
            writeUserPreset (file);
        ferrovane::PresetLibraryTestAccess::setCurrentFields (processor->presets(), c.category, c.current);

        auto* prompt = start<PresetNameOverlay> (4003);
        ASSERT_NE (prompt, nullptr);
        EXPECT_EQ (prompt->getTitleLabel().getText(), "Save Preset As");
        EXPECT_EQ (prompt->getMessageLabel().getText(), "Enter preset name:");
        EXPECT_EQ (prompt->getNameEditor().getText(), c.proposal);
        EXPECT_FALSE (prompt->getOkButton().isEnabled()) << "the proposal itself is not accepted";

        click (prompt->getOkButton().getBounds().getCentre());
        key (juce::KeyPress (juce::KeyPress::returnKey));
        key (juce::KeyPress (juce::KeyPress::returnKey));
        // The same prompt must still be on top after the click and both Returns, which rules out
        // one that closed and was opened again.
        ASSERT_EQ (topOverlay<PresetNameOverlay>(), prompt);

        key (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (window->getNumChildComponents(), 0);
        // The counter is not reset between cases, so this holds for all the cancelled prompts so
        // far, not just for the latest.
        EXPECT_EQ (window->repaints, 0) << "a cancelled Save As does not repaint";
        EXPECT_EQ (presetFiles().size(), (int) c.files.size()) << "nothing written";
    }
}

TEST_F (Flows, SaveAsWritesTheSanitisedFileAndMakesItTheCurrentUserPreset)
{
    processor->loadFactoryPreset ("Tape");
    processor->apvts.getParameter ("mix")->setValueNotifyingHost (0.25f);
    ASSERT_TRUE (processor->presets().isModified());

    start<PresetNameOverlay> (4003);
    // The outer spaces are trimmed and the slash becomes "_", which gives "My_Preset" both as the
    // file's name and as the current preset's.
    answerName ("  My/Preset ");

    EXPECT_EQ (takeErrorCard(), "");
    EXPECT_EQ (presetFiles(), juce::StringArray { "My_Preset.xml" });
    EXPECT_EQ (currentName(), "My_Preset");
    EXPECT_EQ (currentCategory(), Category::User);
    EXPECT_FALSE (processor->presets().isModified());
    EXPECT_EQ (window->repaints, 1);

    // The written file loads back with the saved values.
    processor->loadFactoryPreset ("Init");
    // "Init" was loaded in between so that the 0.25 checked next is read back from the file, not
    // left over from before the save.
    processor->loadUserPreset ("My_Preset");
    EXPECT_NEAR (processor->apvts.getParameter ("mix")->getValue(), 0.25f, 1.0e-4f);
}

TEST_F (Flows, SaveAsOverAnExistingPresetOrIntoAReadOnlyFolderShowsTheCardAndLosesNothing)
{
    // The two files hold different values, so if "Bass" were saved over "Keys" the comparison of
    // their contents would show it.
    writeUserPreset ("Bass.xml", 0.12f);
    writeUserPreset ("Keys.xml", 0.34f);
    const auto before = fileTexts();
    setCurrent (Category::User, "Bass");

    start<PresetNameOverlay> (4003);
    answerName ("Keys");
    EXPECT_EQ (takeErrorCard(), "A preset with that name already exists.");
    EXPECT_EQ (fileTexts(), before);
    EXPECT_EQ (currentName(), "Bass");

    // Read-only permissions may have no effect for some users or file systems, and then the write
    // could not be made to fail. This part comes last because the folder stays read-only, and
    // skipping here still leaves the checks above done.
    if (! makeReadOnly (folder))
        GTEST_SKIP() << "cannot make the preset folder read-only here";

    start<PresetNameOverlay> (4003);
    answerName ("Fresh");
    EXPECT_EQ (takeErrorCard(), "Couldn't write preset file.");
    EXPECT_EQ (fileTexts(), before);
    EXPECT_EQ (currentName(), "Bass");
    EXPECT_EQ (currentCategory(), Category::User);
}

//==============================================================================
TEST_F (Flows, RenameMovesTheListedFileAndKeepsTheModifiedMark)
{
    struct Case
    {
        const char* fileName;
        const char* current;
        const char* typed;
        const char* expectedFile; // the only file afterwards
        const char* expectedName;
    };

    // The typed name is cleaned before it is compared with the files: "Sub: Bass" becomes "Sub_
    // Bass", and "A?B" becomes "A_B", the preset's own file, which must not be reported as taken.
    // "Loud.XML" has to be found despite its capital extension, and its new file ends in ".xml".
    const Case cases[] = {
        { "tape.xml", "tape", "Tape", "Tape.xml", "Tape" },          // letter case only
        { "Loud.XML", "Loud", "Quiet", "Quiet.xml", "Quiet" },       // the file the listing shows
        { "Bass.xml", "Bass", "Sub: Bass", "Sub_ Bass.xml", "Sub_ Bass" },
        { "A_B.xml", "A_B", "A?B", "A_B.xml", "A_B" },               // the same file: nothing changes
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        folder.deleteRecursively();
        const auto text = writeUserPreset (c.fileName, 0.55f).loadFileAsString();
        processor->loadUserPreset (c.current);
        ASSERT_EQ (currentName(), c.current);
        // Set after the load, so that the mark is there when the rename starts and the check below
        // can tell whether it survived.
        processor->presets().setModified (true);
        const int repaintsBefore = window->repaints;

        auto* prompt = start<PresetNameOverlay> (4004);
        ASSERT_NE (prompt, nullptr);
        EXPECT_EQ (prompt->getTitleLabel().getText(), "Rename Preset");
        EXPECT_EQ (prompt->getNameEditor().getText(), c.current);
        answerName (c.typed);

        EXPECT_EQ (takeErrorCard(), "");
        EXPECT_EQ (presetFiles(), juce::StringArray { c.expectedFile });
        EXPECT_EQ (folder.getChildFile (c.expectedFile).loadFileAsString(), text) << "moved unchanged";
        EXPECT_EQ (currentName(), c.expectedName);
        EXPECT_EQ (currentCategory(), Category::User);
        EXPECT_TRUE (processor->presets().isModified());
        EXPECT_EQ (window->repaints, repaintsBefore + 1);
    }
}

TEST_F (Flows, RenameFailuresShowTheCardAndChangeNothing)
{
    struct Case
    {
        const char* name;
        std::function<void (Flows&)> arrange;
        const char* typed;
        const char* message;
    };

    const Case cases[] = {
        { "taken", [] (Flows& t) { t.writeUserPreset ("Gamma.xml"); }, "Gamma", "A preset with that name already exists." },
        { "removed from outside", [] (Flows& t) { t.folder.getChildFile ("Bass.xml").deleteFile(); }, "Sub",
          "Preset file not found." },
        { "not a user preset", [] (Flows& t)
          { ferrovane::PresetLibraryTestAccess::setCurrentCategory (t.processor->presets(), 7); },
          "Sub", "Current preset is not a User preset." },
        // Last: the folder stays read-only.
        { "read-only folder", [] (Flows& t)
          {
              if (! t.makeReadOnly (t.folder))
                  GTEST_SKIP() << "cannot make the preset folder read-only here";
          },
          "Sub", "Couldn't rename file." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Written anew for each case because an earlier one deletes it. Loading it also makes
        // "Bass" the current User preset again before arrange spoils something.
        writeUserPreset ("Bass.xml", 0.12f);
        processor->loadUserPreset ("Bass");
        c.arrange (*this);
        // GTEST_SKIP inside arrange returns from that lambda alone, so the test has to look for
        // the skip and leave by itself.
        if (IsSkipped())
            return;
        const auto before = fileTexts();
        // Read after arrange, since one case changes the category to 7 and the failed rename must
        // leave that value as it is.
        const int category = currentCategory();

        start<PresetNameOverlay> (4004);
        answerName (c.typed);

        EXPECT_EQ (takeErrorCard(), c.message);
        EXPECT_EQ (fileTexts(), before);
        EXPECT_EQ (currentName(), "Bass");
        EXPECT_EQ (currentCategory(), category);
    }
}

TEST_F (Flows, RenameCancelledOnlyRepaints)
{
    writeUserPreset ("Bass.xml");
    processor->loadUserPreset ("Bass");

    start<PresetNameOverlay> (4004);
    // A point near the window's corner lies outside the card, and a press there cancels. Unlike a
    // cancelled Save As, a cancelled Rename is expected to repaint once.
    click ({ 3, 3 });

    EXPECT_EQ (window->getNumChildComponents(), 0);
    EXPECT_EQ (window->repaints, 1);
    EXPECT_EQ (presetFiles(), juce::StringArray { "Bass.xml" });
    EXPECT_EQ (currentName(), "Bass");
}

//==============================================================================
TEST_F (Flows, DeleteConfirmedRemovesTheFileAndFallsBackToDefault)
{
    writeUserPreset ("Bass.xml", 0.12f);
    writeUserPreset ("Keys.xml", 0.34f);
    processor->loadUserPreset ("Bass");
    // Taken while "Bass" is loaded. Deleting changes the current name to "Default" but must not
    // load other values, so the sound stays as it was.
    const float mix = processor->apvts.getParameter ("mix")->getValue();

    auto* card = start<ConfirmOverlay> (4005);
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->getTitleLabel().getText(), "Delete Preset");
    EXPECT_EQ (card->getMessageLabel().getText(), "Delete the selected User preset?\nThis cannot be undone.");
    EXPECT_EQ (card->getOkButton().getButtonText(), "Delete");
    EXPECT_EQ (card->getCancelButton().getButtonText(), "Cancel");
    saveScreenshot ("delete-confirm-card");

    click (card->getOkButton().getBounds().getCentre());

    EXPECT_EQ (takeErrorCard(), "");
    EXPECT_EQ (presetFiles(), juce::StringArray { "Keys.xml" });
    EXPECT_EQ (currentName(), "Default");
    EXPECT_EQ (currentCategory(), Category::Factory);
    EXPECT_FLOAT_EQ (processor->apvts.getParameter ("mix")->getValue(), mix) << "the parameters stay";
    EXPECT_EQ (window->repaints, 1);
}

TEST_F (Flows, DeleteCancelledKeepsTheFileAndRepaints)
{
    writeUserPreset ("Bass.xml");
    processor->loadUserPreset ("Bass");

    auto* card = start<ConfirmOverlay> (4005);
    ASSERT_NE (card, nullptr);
    click (card->getCancelButton().getBounds().getCentre());

    EXPECT_EQ (window->getNumChildComponents(), 0);
    EXPECT_EQ (presetFiles(), juce::StringArray { "Bass.xml" });
    EXPECT_EQ (currentName(), "Bass");
    EXPECT_EQ (window->repaints, 1);
}

TEST_F (Flows, DeleteFailuresShowTheLibrarysMessageAndKeepTheCurrentPreset)
{
    struct Case
    {
        const char* name;
        std::function<void (Flows&)> arrange;
        const char* message;
    };

    const Case cases[] = {
        { "removed from outside", [] (Flows& t) { t.folder.getChildFile ("Bass.xml").deleteFile(); },
          "Preset file not found." },
        { "read-only folder", [] (Flows& t)
          {
              if (! t.makeReadOnly (t.folder))
                  GTEST_SKIP() << "cannot make the preset folder read-only here";
          },
          "Couldn't delete preset file." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeUserPreset ("Bass.xml", 0.12f);
        processor->loadUserPreset ("Bass");

        auto* card = start<ConfirmOverlay> (4005);
        ASSERT_NE (card, nullptr);
        // Arranged with the question already on the window, so the file goes or the folder locks
        // between asking and answering. The failure then comes from the delete itself, after the
        // user has confirmed.
        c.arrange (*this);
        if (IsSkipped())
            return;
        const auto before = fileTexts();

        key (juce::KeyPress (juce::KeyPress::returnKey));

        // The error card opened while the confirm card was still there; only it is left.
        ASSERT_EQ (window->getNumChildComponents(), 1);
        if (juce::String (c.name) == "read-only folder")
            saveScreenshot ("delete-failed-card");
        EXPECT_EQ (takeErrorCard(), c.message);
        EXPECT_EQ (fileTexts(), before);
        EXPECT_EQ (currentName(), "Bass");
        EXPECT_EQ (currentCategory(), Category::User);
    }
}
