/*
 * Gives each editor test its own processor and home folder, and the means to drive the window from
 * code. SetUp points HOME at a temporary folder before it builds the processor, and TearDown takes
 * everything down again. A triggerClick() is only queued, so the message loop has to run, through
 * pumpUntil() or pumpTicks(), before its effect can be checked.
 */
#include "EditorTestSupport.h"

#include <cstdlib>

void EditorTest::SetUp()
{
    // Copied into a String at once, because the setenv() below may invalidate the pointer that
    // getenv() returned.
    savedHome = juce::String (std::getenv ("HOME"));

    // mkdtemp() replaces the X characters in place, so this has to be a writable array; afterwards
    // it holds the folder's real path.
    char pattern[] = "/tmp/ferrovane-editor-XXXXXX";
    ASSERT_NE (::mkdtemp (pattern), nullptr);
    home = juce::File (pattern);
    ::setenv ("HOME", pattern, 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    processor = std::make_unique<FerrovaneAudioProcessor>();
    ASSERT_TRUE (processor_test::useLayout (*processor, 2, 2));
}

void EditorTest::TearDown()
{
    // The editor refers to the processor and writes its settings on closing, so it goes before
    // both the processor and the folder.
    closeEditor();
    processor.reset();
    home.deleteRecursively();
    ::setenv ("HOME", savedHome.toRawUTF8(), 1);
}

FerrovaneAudioProcessorEditor& EditorTest::openEditor()
{
    auto* created = dynamic_cast<FerrovaneAudioProcessorEditor*> (processor->createEditor());
    // ASSERT_* works only in functions returning void, so a failure is thrown instead.
    if (created == nullptr)
        throw std::runtime_error ("createEditor() did not create the window");
    editor.reset (created);
    return *editor;
}

void EditorTest::closeEditor()
{
    editor.reset();
}

void EditorTest::setPlain (const char* parameterId, float plainValue)
{
    processor_test::setPlain (*processor, parameterId, plainValue);
}

float EditorTest::raw (const char* parameterId) const
{
    return processor_test::plain (*processor, parameterId);
}

juce::File EditorTest::settingsFile() const
{
    return home.getChildFile (".config/Mossgrove Audio/MGA Ferrovane.settings");
}

void EditorTest::writeSettings (const juce::StringPairArray& values) const
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (settingsFile(), options);
    for (const auto& key : values.getAllKeys())
        file.setValue (key, values[key]);
    ASSERT_TRUE (file.save());
}

bool EditorTest::pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();
        widgettest::pumpMessages (10);
    }
    return true;
}

void EditorTest::pumpTicks (int ticks)
{
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (widgettest::deliverPostedMessages());
    for (int i = 0; i < ticks; ++i)
        inside (*editor).tickUiLoop();
    ASSERT_TRUE (widgettest::deliverPostedMessages());
}

void EditorTest::pressUnlockOrder (FerrovaneAudioProcessorEditor& e)
{
    for (int i = 0; i < GameModel::unlockSequenceLength; ++i)
        (GameModel::unlockStep (i) == 0 ? inside (e).hostModeButton() : inside (e).msModeButton()).triggerClick();
}

void EditorTest::flushParametersToTree()
{
    processor->apvts.copyState();
}
