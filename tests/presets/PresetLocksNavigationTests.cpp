/*
 * Exercises what carries over when presets change: locked values across a load, previous and next
 * stepping through the factory and user lists, A/B slots, the modified flag and a host's saved
 * state. Each test drives the processor's public operations and then reads back the name,
 * category, flag or parameter snapshot. A/B tests rely on the order of toggles, because edits
 * belong to whichever slot is active when they are made. Every test starts from a new processor
 * with "Default" current and slot A active.
 */
#include "PresetTestSupport.h"

using Category = FerrovaneAudioProcessor::PresetCategory;
using Lock = ferrovane::PresetLibrary::Lock;

//==============================================================================
struct LockCase
{
    // Used unchanged as the test's name, so it may hold just letters, digits and underscores.
    const char* label;
    Lock lock;
    // IDs that must keep the user's values; every other parameter must take the preset's.
    std::vector<const char*> kept;
    bool fromUserFile;
};

class PresetLocks : public PresetLibraryTest, public ::testing::WithParamInterface<LockCase> {};

// "Tape" sets mix 0.25, stereo 1.05, xWide off and duck off; the settings below differ in all four.
TEST_P (PresetLocks, KeepTheLockedValuesAcrossALoad)
{
    const auto& c = GetParam();
    processor->loadFactoryPreset ("Tape");
    // Taken before anything else changes, as the expected values for every unlocked parameter.
    const auto tape = snapshot();
    // Has to happen while Tape's settings are still in place, since saving writes the current
    // parameters.
    if (c.fromUserFile)
        saveAs ("Tape Copy");

    processor->loadFactoryPreset ("Default");
    setPlain ("mix", 0.9f);
    setPlain ("stereo", 1.8f);
    setNormalised ("xWide", 1.0f);
    setNormalised ("duck", 1.0f);
    const auto mine = snapshot();

    // The lock goes on after the edits and before the load, so the values it protects are the ones
    // in "mine".
    processor->presets().setLocked (c.lock, true);
    if (c.fromUserFile)
        processor->loadUserPreset ("Tape Copy");
    else
        processor->loadFactoryPreset ("Tape");

    const auto& ids = FerrovaneAudioProcessor::getAllParamIDs();
    for (int i = 0; i < ids.size(); ++i)
    {
        // With the mix lock, for example, mix must still be 0.9 while stereo drops from 1.8 to
        // Tape's 1.05.
        const bool locked = std::find_if (c.kept.begin(), c.kept.end(), [&] (const char* id) { return ids[i] == id; }) != c.kept.end();
        EXPECT_NEAR (snapshot()[(size_t) i], locked ? mine[(size_t) i] : tape[(size_t) i], 1.0e-6f) << ids[i];
    }
    // Kept values differ from the preset, yet they don't count as an edit.
    EXPECT_FALSE (processor->presets().isModified());

    // Turning the lock off later restores nothing.
    const auto afterLoad = snapshot();
    processor->presets().setLocked (c.lock, false);
    EXPECT_EQ (snapshot(), afterLoad);
}

// The stereo lock covers two parameters, so both must be kept together. Each lock runs once
// through a factory load and once through a user file.
INSTANTIATE_TEST_SUITE_P (EachLock, PresetLocks, ::testing::Values (
    LockCase { "MixFactory", Lock::mix, { "mix" }, false },
    LockCase { "StereoFactory", Lock::stereoWidth, { "stereo", "xWide" }, false },
    LockCase { "DuckFactory", Lock::duck, { "duck" }, false },
    LockCase { "MixUser", Lock::mix, { "mix" }, true },
    LockCase { "StereoUser", Lock::stereoWidth, { "stereo", "xWide" }, true },
    LockCase { "DuckUser", Lock::duck, { "duck" }, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });

// A holds mix 0.2 and B gets 0.7. The lock is on when A is recalled, and mix still returns to 0.2.
TEST_F (PresetLibraryTest, LocksDoNotAffectABSwitching)
{
    setPlain ("mix", 0.2f);
    processor->abToggle();
    setPlain ("mix", 0.7f);
    processor->presets().setLocked (Lock::mix, true);
    processor->abToggle();
    EXPECT_FLOAT_EQ (plain ("mix"), 0.2f);
}

//==============================================================================
TEST_F (PresetLibraryTest, PreviousAndNextWrapThroughTheFactoryList)
{
    // "Default" is the first entry, so stepping back wraps to the last one.
    processor->presetPrev();
    EXPECT_EQ (currentName(), "Rhythmic 1/4");
    processor->presetNext();
    EXPECT_EQ (currentName(), "Default");
    processor->presetNext();
    EXPECT_EQ (currentName(), "Init");

    // A name that is not in the list counts as the first entry.
    setCurrent (Category::Factory, "Renamed Elsewhere");
    // An unknown name stands at index 0, so next lands on index 1, "Init", and previous wraps to
    // the end.
    processor->presetNext();
    EXPECT_EQ (currentName(), "Init");
    setCurrent (Category::Factory, "Renamed Elsewhere");
    processor->presetPrev();
    EXPECT_EQ (currentName(), "Rhythmic 1/4");

    // A restored category other than 0 or 1 uses the factory list.
    setCurrent (static_cast<Category> (5), "Tape");
    // "Tape" is looked up in the factory list, and the step replaces the odd category with
    // Factory.
    processor->presetNext();
    EXPECT_EQ (currentName(), "Duck Delay");
    EXPECT_EQ (currentCategory(), Category::Factory);
}

TEST_F (PresetLibraryTest, PreviousAndNextWrapThroughTheUserList)
{
    writePresetFile ("Alpha.xml", presetDocument (0.1f));
    // The lower-case name checks that sorting ignores case: the order is Alpha, beta, Gamma,
    // whereas a case-sensitive sort would put beta last.
    writePresetFile ("beta.xml", presetDocument (0.2f));
    const auto gamma = writePresetFile ("Gamma.xml", presetDocument (0.3f));

    processor->loadUserPreset ("Gamma");
    processor->presetNext();
    EXPECT_EQ (currentName(), "Alpha");
    // The mix value shows that the file was loaded and not merely its name recorded.
    EXPECT_FLOAT_EQ (plain ("mix"), 0.1f);
    processor->presetPrev();
    EXPECT_EQ (currentName(), "Gamma");
    processor->presetPrev();
    EXPECT_EQ (currentName(), "beta");
    EXPECT_EQ (currentCategory(), Category::User);

    // A preset whose file went away counts as the first entry.
    processor->loadUserPreset ("Gamma");
    ASSERT_TRUE (gamma.deleteFile());
    // The list is now Alpha, beta. Gamma counts as index 0, so next gives beta; a list that still
    // held Gamma would wrap to Alpha.
    processor->presetNext();
    EXPECT_EQ (currentName(), "beta");
}

TEST_F (PresetLibraryTest, AUserPresetWithAnEmptyFolderStepsThroughTheFactoryList)
{
    // No user files exist, so stepping falls back to the factory list, where "Orphan" is unknown
    // and counts as the first entry.
    setCurrent (Category::User, "Orphan");
    processor->presetNext();
    EXPECT_EQ (currentName(), "Init");
    EXPECT_EQ (currentCategory(), Category::Factory);
}

//==============================================================================
TEST_F (PresetLibraryTest, TheFirstABPressChangesNothingAudible)
{
    setPlain ("mix", 0.3f);
    processor->presets().setModified (true);
    const auto before = snapshot();

    // The first press moves to slot B, which starts as a copy of the current settings.
    processor->abToggle();

    EXPECT_EQ (processor->presets().getActiveABSlot(), 1);
    expectSameSettings (snapshot(), before);
    EXPECT_TRUE (processor->presets().isModified());
    // A parameter added to or taken out of the A/B set changes this count.
    EXPECT_EQ (processor->presets().getABParameterIds().size(), 16);
    EXPECT_FALSE (processor->presets().getABParameterIds().contains ("power"));
}

TEST_F (PresetLibraryTest, ABSwapsCompleteSettingsAndBack)
{
    processor->loadFactoryPreset ("Vocal Spread");
    const auto a = snapshot();
    processor->abToggle(); // B active, same as A

    // B is active from here on, so this load and the gain edit belong to B and leave A as it was.
    processor->loadFactoryPreset ("LoFi Wide Throw");
    setPlain ("outGain", -6.0f);
    const auto b = snapshot();

    processor->abToggle();
    EXPECT_EQ (processor->presets().getActiveABSlot(), 0);
    expectSameSettings (snapshot(), a);
    EXPECT_EQ (currentName(), "LoFi Wide Throw") << "A/B leaves the current preset alone";
    // The gain edit after the load set the flag, and recalling A does not clear it.
    EXPECT_TRUE (processor->presets().isModified()) << "and its modified flag";

    processor->abToggle();
    EXPECT_EQ (processor->presets().getActiveABSlot(), 1);
    expectSameSettings (snapshot(), b);
    EXPECT_FLOAT_EQ (plain ("outGain"), -6.0f);

    // The power is never part of a slot.
    setNormalised ("power", 0.0f);
    processor->abToggle();
    EXPECT_EQ (normalised ("power"), 0.0f);
    // The gain returning to A's value proves that the swap took place, so the power check above
    // means something.
    EXPECT_NEAR (plain ("outGain"), 0.0f, 1.0e-6f);
}

TEST_F (PresetLibraryTest, AfterSwitchingToAnMsSlotAUserSwitchToHostConvertsFromMs)
{
    // A: HOST at a quarter note. B: ms at 300 ms.
    setPlain ("timeMode", 0.0f);
    setNormalised ("time", 10.0f / 16.0f);
    processor->abToggle();
    setPlain ("timeMode", 1.0f);
    // On an even scale from 1 to 2000 ms, 299/1999 is 1 + 299 = 300 ms. The time is set after the
    // mode because a mode switch can rewrite it, as the last switch here does.
    setNormalised ("time", 299.0f / 1999.0f);
    processor->abToggle(); // back to A
    // The remembered mode must follow the recalled slot, since a later switch by the user converts
    // from it.
    EXPECT_EQ (processor->lastTimeModeIndex.load(), 0);
    processor->abToggle(); // to B
    EXPECT_EQ (processor->lastTimeModeIndex.load(), 1);

    setPlain ("timeMode", 0.0f); // 300 ms at 120 BPM is 0.6 beats, nearest to the 1/4 triplet
    EXPECT_FLOAT_EQ (normalised ("time"), 9.0f / 16.0f);
}

//==============================================================================
TEST_F (PresetLibraryTest, ModifiedFlagFollowsChangesLoadsAndSaves)
{
    EXPECT_FALSE (processor->presets().isModified());
    setPlain ("feedback", 0.5f);
    EXPECT_TRUE (processor->presets().isModified());

    processor->loadFactoryPreset ("Tape");
    EXPECT_FALSE (processor->presets().isModified());

    setPlain ("mix", 0.5f);
    saveAs ("Mine");
    EXPECT_FALSE (processor->presets().isModified());

    setPlain ("mix", 0.6f);
    EXPECT_TRUE (processor->presets().isModified());
    // Writes to the current user preset, so it depends on saveAs having made "Mine" current.
    ASSERT_TRUE (processor->saveCurrentUserPreset());
    EXPECT_FALSE (processor->presets().isModified());

    // Recording a rename keeps the flag as it is.
    setPlain ("mix", 0.7f);
    setCurrent (Category::User, "Mine Renamed");
    EXPECT_TRUE (processor->presets().isModified());

    // Switching slots leaves the flag set as well; it is a load or a save that clears it.
    processor->abToggle();
    EXPECT_TRUE (processor->presets().isModified());

    // The rename above changed just the recorded name, so the file of "Mine" is still there to
    // load.
    processor->loadUserPreset ("Mine");
    EXPECT_FALSE (processor->presets().isModified());
}

TEST_F (PresetLibraryTest, ARestoredStateReportsItsPresetAndARestoreSurvivesLoads)
{
    processor->loadFactoryPreset ("PingPong");
    // No preset called "From Host" exists in the factory list or the folder; the name lives in the
    // blob alone.
    const auto blob = stateBlobNamed ("From Host", Category::User);

    // Makes another preset current, so the restore has to replace both name and category.
    processor->loadFactoryPreset ("Init");
    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    // The restored name is reported as it stands, without needing a matching preset.
    EXPECT_EQ (currentName(), "From Host");
    EXPECT_EQ (currentCategory(), Category::User);
    EXPECT_FALSE (processor->presets().isModified());

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    // Unpacks the saved blob to show that name and category go back out as attributes of the root
    // element, with User stored as 1.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("mgaPresetName"), "From Host");
    EXPECT_EQ (xml->getIntAttribute ("mgaPresetCat"), 1);
}
