#include "PresetTestSupport.h"

#include "editor/EditorTestAccess.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

using Category = FerrovaneAudioProcessor::PresetCategory;

// A host restoring its project on its own thread while the window loads presets on the
// message thread. Built with ThreadSanitizer this shows any data race on the preset state;
// in any build the name, category and their mirror in the state must agree afterwards.
TEST_F (PresetLibraryTest, HostRestoresRacingPresetLoadsLeaveAConsistentPreset)
{
    processor->loadFactoryPreset ("Tape");
    saveAs ("User One");
    processor->loadFactoryPreset ("Doubler");
    saveAs ("User Two");

    processor->loadFactoryPreset ("PingPong");
    const auto hostUser = stateBlobNamed ("Host User", Category::User);
    processor->loadFactoryPreset ("Vocal Slap");
    const auto hostFactory = stateBlobNamed ("Host Factory", Category::Factory);

    constexpr int rounds = 150;
    std::atomic<bool> go { false };

    std::thread host ([&]
    {
        while (! go)
            std::this_thread::yield();

        juce::MemoryBlock saved;
        for (int i = 0; i < rounds; ++i)
        {
            const auto& blob = (i % 2 == 0) ? hostUser : hostFactory;
            processor->setStateInformation (blob.getData(), (int) blob.getSize());
            processor->getStateInformation (saved);
        }
    });

    go = true;
    const auto& names = processor->presets().getFactoryPresetNames();
    for (int i = 0; i < rounds; ++i)
    {
        switch (i % 5)
        {
            case 0: processor->loadFactoryPreset (names[i % names.size()]); break;
            case 1: processor->loadUserPreset ("User One"); break;
            case 2: processor->presetNext(); break;
            case 3: processor->abToggle(); break;
            default: processor->loadUserPreset ("User Two"); break;
        }
    }

    host.join();

    const auto current = processor->presets().getCurrentPreset();
    EXPECT_EQ (processor->apvts.state.getProperty ("mgaPresetName").toString(), current.name);
    EXPECT_EQ ((int) processor->apvts.state.getProperty ("mgaPresetCat"), current.category);
    EXPECT_FALSE (processor->areParameterSideEffectsSilenced());
    EXPECT_FALSE (processor->restoringState);
}

// Three threads as some hosts run them: the audio thread processes blocks under automation,
// the host restores and saves its project on a thread of its own, and the message thread
// has the window open while the user turns knobs, clicks switches, undoes and redoes. The
// undo history is shared by the restore and the window (each knob and switch gesture opens
// a step in it); built with ThreadSanitizer this shows any race on it
// (scripts/run-sanitizers.sh thread). In any build the history must come out usable, a last
// restore must win whole, and a knob turned afterwards is one undo step.
TEST_F (PresetLibraryTest, HostRestoresRacingUndoOnTheMessageThreadAndAudio)
{
    processor->loadFactoryPreset ("Tape");
    setPlain ("mix", 0.25f);
    const auto hostState = stateBlobNamed ("Host Project", Category::User);
    processor->loadFactoryPreset ("Default");

    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    auto* editor = processor->createEditorIfNeeded(); // its loop polls the undo history
    auto* window = dynamic_cast<FerrovaneAudioProcessorEditor*> (editor);
    ASSERT_NE (window, nullptr);
    auto& mixKnob = inside (*window).mixKnob();
    auto& duckSwitch = inside (*window).duckButton();

    // A knob turned as the window turns it for a drag, a wheel turn, a key or a typed value:
    // the drag notification opens the gesture and its undo step.
    const auto turn = [] (juce::Slider& knob, double value)
    {
        const juce::Slider::ScopedDragNotification gesture (knob);
        knob.setValue (value, juce::sendNotificationSync);
    };

    std::atomic<bool> go { false }, stop { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto* feedback = processor->apvts.getParameter ("feedback");
        for (int block = 0; ! stop; ++block)
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.5f);
            feedback->setValue ((float) (block % 10) / 10.0f);
            feedback->sendValueChangedMessageToListeners ((float) (block % 10) / 10.0f);
            processor->processBlock (buffer, midi);
        }
    });

    std::thread host ([&]
    {
        while (! go)
            std::this_thread::yield();
        juce::MemoryBlock saved;
        for (int i = 0; i < 200; ++i)
        {
            processor->setStateInformation (hostState.getData(), (int) hostState.getSize());
            processor->getStateInformation (saved);
        }
    });

    go = true;
    for (int i = 0; i < 200; ++i)
    {
        processor->beginUndoTransaction ("EDIT");
        setNormalised ("lofiAmt", (float) (i % 7) / 7.0f);
        turn (mixKnob, (double) (i % 5) / 5.0);
        if (i % 4 == 0)
            duckSwitch.setToggleState (! duckSwitch.getToggleState(), juce::sendNotificationSync);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1); // the tree's flush and the window's loop
        if (processor->canUndo())
            processor->undo();
        if (i % 3 == 0 && processor->canRedo())
            processor->redo();
    }

    host.join();
    stop = true;
    audio.join();

    // A last restore after the race wins whole and leaves no history behind.
    processor->setStateInformation (hostState.getData(), (int) hostState.getSize());
    EXPECT_FLOAT_EQ (plain ("mix"), 0.25f);
    EXPECT_EQ (currentName(), "Host Project");
    EXPECT_FALSE (processor->canUndo());
    EXPECT_FALSE (processor->canRedo());
    EXPECT_FALSE (processor->undo());

    // And the history works again from there.
    // Runs the message loop until the condition holds; the bound only ends a failure.
    const auto runMessagesUntil = [] (const std::function<bool()>& condition)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 20000u;
        while (! condition() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return condition();
    };

    processor->beginUndoTransaction ("EDIT");
    setPlain ("mix", 0.75f);
    ASSERT_TRUE (runMessagesUntil ([this] { return processor->canUndo(); })); // once the tree has the change
    EXPECT_TRUE (processor->undo());
    EXPECT_FLOAT_EQ (plain ("mix"), 0.25f);

    // The window's knob and switch each make their own step: undone one at a time, newest
    // first, back to the restored values.
    // (A host save between the two records the knob's change before the switch's step opens;
    // the tree's own timer would do the same, later.)
    const auto hostSaves = [this] { juce::MemoryBlock saved; processor->getStateInformation (saved); };
    ASSERT_TRUE (runMessagesUntil ([&] { return std::abs (mixKnob.getValue() - 0.25) < 1.0e-5; }))
        << "the window never showed the undone mix";
    const bool restoredDuck = plain ("duck") > 0.5f;
    turn (mixKnob, 0.6);
    hostSaves();
    duckSwitch.setToggleState (! restoredDuck, juce::sendNotificationSync);
    hostSaves();
    ASSERT_NEAR (plain ("mix"), 0.6f, 1.0e-5f);
    ASSERT_EQ (plain ("duck") > 0.5f, ! restoredDuck);

    ASSERT_TRUE (processor->undo());
    EXPECT_EQ (plain ("duck") > 0.5f, restoredDuck);
    EXPECT_NEAR (plain ("mix"), 0.6f, 1.0e-5f);
    ASSERT_TRUE (processor->undo());
    EXPECT_FLOAT_EQ (plain ("mix"), 0.25f);

    processor->editorBeingDeleted (editor);
    delete editor;
}

// A switch in the window follows its parameter from inside the parameter's listener lock, and
// a host restore on another thread takes that lock while it holds the undo history's: a
// switch that waited for the undo history there could leave the two threads waiting for each
// other for good. Here another thread holds the undo history as a restore does while the
// parameter changes on the message thread; the switch must follow without waiting.
TEST_F (PresetLibraryTest, ASwitchFollowingItsParameterNeverWaitsForTheUndoHistory)
{
    auto* editor = processor->createEditorIfNeeded();
    auto* window = dynamic_cast<FerrovaneAudioProcessorEditor*> (editor);
    ASSERT_NE (window, nullptr);
    const bool before = inside (*window).duckButton().getToggleState();

    std::atomic<bool> holding { false }, followed { false };
    bool followedWhileHeld = false;
    std::thread restore ([&]
    {
        const juce::ScopedLock undo (processor->undoLock);
        holding = true;
        for (int i = 0; i < 2000 && ! followed; ++i) // gives up after 20 s: a switch that waits waits for good
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        followedWhileHeld = followed;
    });

    while (! holding)
        std::this_thread::yield();
    setNormalised ("duck", before ? 0.0f : 1.0f);
    followed = true;
    restore.join();

    EXPECT_TRUE (followedWhileHeld);
    EXPECT_EQ (inside (*window).duckButton().getToggleState(), ! before);

    processor->editorBeingDeleted (editor);
    delete editor;
}
