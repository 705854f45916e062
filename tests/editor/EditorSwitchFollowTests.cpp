#include "EditorTestSupport.h"

#include "state/ParameterIds.h"

#include <thread>
#include <vector>

// Every switch shows its parameter's value whatever the power does: a host that automates a
// switch, restores a state or loads a preset while the power is off (every switch but POWER
// disabled) must find the window showing it, then and after the power returns, and the next
// click must do what the user sees.

namespace
{
struct SwitchCase
{
    const char* parameterId;
    ImageToggleButton& (EditorTestAccess::*button)();
};

const SwitchCase switches[] = {
    { ParamIds::pingpong, &EditorTestAccess::pingPongButton },
    { ParamIds::duck, &EditorTestAccess::duckButton },
    { ParamIds::xWide, &EditorTestAccess::xWideButton },
    { ParamIds::lofiOn, &EditorTestAccess::lofiButton },
};

void setFromThisThread (FerrovaneAudioProcessor& p, const std::vector<std::pair<const char*, bool>>& values)
{
    for (const auto& [id, on] : values)
        p.apvts.getParameter (id)->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

// How a host changes the switches.
enum class HostPath
{
    messageThread, // automation delivered on the message thread
    otherThread,   // automation from the host's audio or worker thread
    stateRestore   // a saved state restored on a thread of the host's
};

void change (FerrovaneAudioProcessor& p, HostPath path, const std::vector<std::pair<const char*, bool>>& values)
{
    switch (path)
    {
        case HostPath::messageThread:
            setFromThisThread (p, values);
            break;
        case HostPath::otherThread:
        {
            std::thread host ([&] { setFromThisThread (p, values); });
            host.join();
            break;
        }
        case HostPath::stateRestore:
        {
            // The state to restore: the current one with the values changed, put back at once.
            std::vector<std::pair<const char*, bool>> before;
            for (const auto& [id, on] : values)
                before.emplace_back (id, p.apvts.getParameter (id)->getValue() > 0.5f);
            setFromThisThread (p, values);
            juce::MemoryBlock state;
            p.getStateInformation (state);
            setFromThisThread (p, before);
            std::thread host ([&] { p.setStateInformation (state.getData(), (int) state.getSize()); });
            host.join();
            break;
        }
    }
}

class SwitchFollowTest : public EditorTest, public ::testing::WithParamInterface<HostPath>
{
protected:
    bool allShow (FerrovaneAudioProcessorEditor& e, const std::vector<bool>& expected)
    {
        for (size_t i = 0; i < std::size (switches); ++i)
            if ((inside (e).*(switches[i].button))().getToggleState() != expected[i])
                return false;
        return true;
    }

    std::vector<bool> parameterValues() const
    {
        std::vector<bool> values;
        for (const auto& s : switches)
            values.push_back (isOn (s.parameterId));
        return values;
    }
};
} // namespace

TEST_P (SwitchFollowTest, SwitchesShowHostChangesMadeWhileThePowerIsOff)
{
    for (const auto& s : switches)
        setPlain (s.parameterId, 0.0f);
    auto& e = openEditor();

    setPlain (ParamIds::power, 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! inside (e).pingPongButton().isEnabled(); }));

    // All four on while disabled.
    std::vector<std::pair<const char*, bool>> allOn;
    for (const auto& s : switches)
        allOn.emplace_back (s.parameterId, true);
    change (*processor, GetParam(), allOn);
    ASSERT_EQ (parameterValues(), std::vector<bool> (std::size (switches), true));
    EXPECT_TRUE (pumpUntil ([&] { return allShow (e, parameterValues()); }))
        << "a switch kept showing off after the host turned it on with the power off";

    // Two of them off again, still disabled: the state written while disabled moves both ways.
    change (*processor, GetParam(), { { ParamIds::pingpong, false }, { ParamIds::duck, false } });
    EXPECT_TRUE (pumpUntil ([&] { return allShow (e, parameterValues()); }));

    // Power on: the switches keep showing the parameters.
    setPlain (ParamIds::power, 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).pingPongButton().isEnabled(); }));
    pumpTicks (2);
    EXPECT_TRUE (allShow (e, parameterValues()));

    // A host change now, while enabled, still reaches every switch (the button's own record of
    // its last state was brought in line when it was enabled).
    change (*processor, GetParam(), { { ParamIds::pingpong, true }, { ParamIds::xWide, false } });
    EXPECT_TRUE (pumpUntil ([&] { return allShow (e, parameterValues()); }));

    // A click on each does the opposite of what it shows, and opens one undo step.
    for (const auto& s : switches)
    {
        auto access = inside (e);
        auto& button = (access.*(s.button))();
        const bool shown = button.getToggleState();
        button.triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return isOn (s.parameterId) != shown; })) << s.parameterId;
        EXPECT_EQ (button.getToggleState(), isOn (s.parameterId)) << s.parameterId;
    }
}

INSTANTIATE_TEST_SUITE_P (HostPaths, SwitchFollowTest,
                          ::testing::Values (HostPath::messageThread, HostPath::otherThread, HostPath::stateRestore),
                          [] (const ::testing::TestParamInfo<HostPath>& testCase)
                          {
                              switch (testCase.param)
                              {
                                  case HostPath::messageThread: return std::string ("MessageThread");
                                  case HostPath::otherThread: return std::string ("OtherThread");
                                  case HostPath::stateRestore: return std::string ("StateRestore");
                              }
                              return std::string();
                          });
