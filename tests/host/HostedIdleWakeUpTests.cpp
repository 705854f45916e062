// What the loaded plug-in costs a host that does nothing: the wake-ups per second and the
// share of a core of the whole host process, read from /proc over a few seconds, with the
// plug-in's window closed and with it open. Loaded but idle, the plug-in should leave the
// host asleep: its message thread waits for its messages, timers and window events instead
// of looking for them every millisecond.

#include "host/HostedEditorWindow.h"
#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace juce::detail
{
// JUCE's Linux message loop, as a host's own loop runs it: it blocks until one of the loop's
// event sources (posted messages, timers, the X connection) is ready and dispatches it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

using host::Format;

namespace
{
constexpr int measuredMs = 3000;

// Far above what the idle host and plug-in make with the window closed (about thirty a second,
// from timers) and far below what a message loop that looks for messages every millisecond
// makes (about a thousand), so that a loaded machine cannot move the result across it.
constexpr double mostIdleWakeUpsPerSecond = 100.0;

struct ProcessTimes
{
    long long wakeUps = 0; // voluntary context switches of every thread: each is a sleep ended
    long long cpuTicks = 0;
};

long long numberAfter (const std::string& text, const std::string& key)
{
    const auto at = text.find (key);
    return at == std::string::npos ? 0 : std::stoll (text.substr (at + key.size()));
}

std::string readWhole (const juce::File& file)
{
    std::ifstream stream (file.getFullPathName().toStdString());
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

ProcessTimes readProcessTimes()
{
    ProcessTimes times;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        times.wakeUps += numberAfter (readWhole (task.getChildFile ("status")), "\nvoluntary_ctxt_switches:");

    // utime and stime, the 14th and 15th fields, after the command name in parentheses.
    const auto stat = readWhole (juce::File ("/proc/self/stat"));
    std::istringstream fields (stat.substr (stat.rfind (')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            times.cpuTicks += std::stoll (field);

    return times;
}

struct IdleFigures
{
    double wakeUpsPerSecond = 0.0;
    double shareOfACore = 0.0;
};

// Measures the process while `wait` lets the given time pass.
template <typename Wait>
IdleFigures measureWhile (Wait&& wait)
{
    const auto before = readProcessTimes();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    wait (measuredMs);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const auto after = readProcessTimes();

    IdleFigures figures;
    figures.wakeUpsPerSecond = (double) (after.wakeUps - before.wakeUps) / seconds;
    figures.shareOfACore = (double) (after.cpuTicks - before.cpuTicks) / (double) ::sysconf (_SC_CLK_TCK) / seconds;
    return figures;
}

// The host's own message loop, blocking between events as a host's loop does (JUCE's
// runDispatchLoopUntil looks for messages every millisecond itself, which would hide the
// plug-in's figures under the harness's).
void runBlockingHostLoop (int milliseconds)
{
    bool finished = false;
    juce::Timer::callAfterDelay (milliseconds, [&finished] { finished = true; });
    while (! finished)
        juce::detail::dispatchNextMessageOnSystemQueue (false);
}

std::string report (const char* what, Format format, const IdleFigures& figures)
{
    std::ostringstream text;
    text << "host process, " << host::formatName (format) << " plug-in loaded, " << what << ": "
         << figures.wakeUpsPerSecond << " wake-ups/s, " << 100.0 * figures.shareOfACore << " % of a core";
    return text.str();
}

// The plug-in's LV2 binary instantiated the way a plain LV2 host does it, with the features
// the plug-in asks for and nothing running beside it. (JUCE's own LV2 host, which the other
// tests use, has a worker thread of its own that looks for work every millisecond: it would
// hide the plug-in's figures under the host's.)
class PlainLv2Instance
{
public:
    PlainLv2Instance()
    {
        const auto binaries = host::getBundles().lv2.findChildFiles (juce::File::findFiles, false, "*.so");
        if (binaries.isEmpty())
            return;
        library = ::dlopen (binaries[0].getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        const auto descriptorOf = reinterpret_cast<LV2_Descriptor_Function> (::dlsym (library, "lv2_descriptor"));
        for (uint32_t i = 0; descriptorOf != nullptr && (descriptor = descriptorOf (i)) != nullptr; ++i)
            if (host::getBundles().lv2Uri == descriptor->URI)
                break;
        if (descriptor == nullptr)
            return;

        options[0] = { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (blockSize),
                       map (LV2_ATOM__Int), &blockSize };
        const auto bundlePath = juce::File::addTrailingSeparator (host::getBundles().lv2.getFullPathName());
        handle = descriptor->instantiate (descriptor, 48000.0, bundlePath.toRawUTF8(), features);
    }

    ~PlainLv2Instance()
    {
        if (handle != nullptr)
            descriptor->cleanup (handle);
        if (library != nullptr)
            ::dlclose (library);
    }

    bool isLoaded() const { return handle != nullptr; }

private:
    LV2_URID map (const char* uri)
    {
        const auto found = std::find (uris.begin(), uris.end(), std::string (uri));
        if (found != uris.end())
            return (LV2_URID) (found - uris.begin() + 1);
        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    static LV2_URID mapUri (LV2_URID_Map_Handle self, const char* uri) { return static_cast<PlainLv2Instance*> (self)->map (uri); }

    std::vector<std::string> uris;
    LV2_URID_Map uridMap { this, mapUri };
    int32_t blockSize = 256;
    LV2_Options_Option options[2] {};
    LV2_Feature mapFeature { LV2_URID__map, &uridMap };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    const LV2_Feature* features[4] { &mapFeature, &boundedFeature, &optionsFeature, nullptr };
    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
};

class HostedIdle : public ::testing::TestWithParam<Format>
{
};

std::string formatLabel (const ::testing::TestParamInfo<Format>& info) { return host::formatName (info.param); }
} // namespace

//==============================================================================
TEST_P (HostedIdle, LeavesTheHostAsleepWithTheWindowClosed)
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<PlainLv2Instance> plainLv2;

    if (GetParam() == Format::lv2)
    {
        plainLv2 = std::make_unique<PlainLv2Instance>();
        ASSERT_TRUE (plainLv2->isLoaded()) << "cannot instantiate " << host::getBundles().lv2.getFullPathName();
    }
    else
    {
        juce::String error;
        plugin = host::loadPlugin (GetParam(), 48000.0, 256, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (48000.0, 256);
    }

    juce::Thread::sleep (500); // what loading starts has settled
    const auto figures = measureWhile ([] (int ms) { juce::Thread::sleep (ms); });
    std::cout << report ("window closed", GetParam(), figures) << "\n";
    EXPECT_LT (figures.wakeUpsPerSecond, mostIdleWakeUpsPerSecond);
}

// The plug-in's window shows and its timers run; the figures are those of the window itself.
TEST_P (HostedIdle, LeavesTheHostLoopToTheWindowWhenItIsOpen)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display: run the harness under xvfb-run";

    juce::String error;
    auto plugin = host::loadPlugin (GetParam(), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);

    host::EditorWindow window (*plugin);
    ASSERT_NE (window.getEditor(), nullptr);
    runBlockingHostLoop (500); // the window opens

    const auto figures = measureWhile (runBlockingHostLoop);
    std::cout << report ("window open", GetParam(), figures) << "\n";
    EXPECT_TRUE (window.close());
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedIdle, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
