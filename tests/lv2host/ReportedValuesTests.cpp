// The built LV2 bundle in a small lilv host that reads what the plug-in reports, the way
// Linux hosts learn the values of patch parameters: only from the plug-in's patch:Set
// messages. A host shows every parameter at its true value at insert, after a project is
// reopened and whenever it asks, with the type the bundle's data names.

#include "ExpectedParameters.h"
#include "lv2host/MinimalLv2Host.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>

#include <cmath>
#include <set>

using lv2host::PluginInstance;
using lv2host::ReportedValue;

namespace
{
const char* bundlePath = FERROVANE_LV2_BUNDLE "/";
const char* pluginUri = "https://mossgrove.audio/plugins/ferrovane";

// The atom type each parameter's values come in: switches as Bool, TIME MODE as Int.
std::string expectedType (const std::string& id)
{
    static const std::set<std::string> switches { "power", "xWide", "pingpong", "lofiOn", "lofiPlus", "duck" };
    if (switches.count (id) > 0)
        return LV2_ATOM__Bool;
    return id == "timeMode" ? LV2_ATOM__Int : LV2_ATOM__Float;
}

// Every one of the seventeen parameters reported once, with its type and this value.
void expectAllReported (const std::map<std::string, ReportedValue>& reported,
                        const std::map<std::string, double>& expectedValues)
{
    EXPECT_EQ ((int) reported.size(), numExpectedParameters);
    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.id);
        const auto it = reported.find (expected.id);
        ASSERT_NE (it, reported.end()) << "not reported";
        EXPECT_EQ (it->second.type, expectedType (expected.id));
        const auto valueIt = expectedValues.find (expected.id);
        const double value = valueIt != expectedValues.end() ? valueIt->second : expected.defaultValue;
        EXPECT_NEAR (it->second.value, value, 1.0e-5);
    }
}

const std::map<std::string, double> defaults {};

class Lv2ReportedValues : public ::testing::Test
{
protected:
    std::unique_ptr<PluginInstance> load()
    {
        auto plugin = std::make_unique<PluginInstance> (bundlePath, pluginUri);
        EXPECT_TRUE (plugin->isLoaded()) << plugin->error();
        return plugin->isLoaded() ? std::move (plugin) : nullptr;
    }
};
} // namespace

TEST_F (Lv2ReportedValues, DeclaresTheSeventeenParametersAsWritable)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto ids = plugin->writableParameterIds();
    std::set<std::string> expected;
    for (const auto& p : expectedParameters)
        expected.insert (p.id);
    EXPECT_EQ (std::set<std::string> (ids.begin(), ids.end()), expected);
}

TEST_F (Lv2ReportedValues, ReportsEveryValueInTheFirstRunAfterInsertAndThenOnlyChanges)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->activate();

    expectAllReported (plugin->run(), defaults);
    EXPECT_TRUE (plugin->run().empty()) << "nothing changed, nothing to report";

    // A value the host sets is not echoed back; a value it moves (TIME MODE rewrites TIME
    // into the other mode's scale) is.
    plugin->queueSet ("timeMode", LV2_ATOM__Int, 1);
    const auto afterModeChange = plugin->run();
    EXPECT_EQ (afterModeChange.count ("timeMode"), 0u);
    ASSERT_EQ (afterModeChange.count ("time"), 1u);
    EXPECT_EQ (afterModeChange.at ("time").type, LV2_ATOM__Float);
}

TEST_F (Lv2ReportedValues, ReportsEveryValueAgainAfterActivateAndWhenAsked)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->activate();
    plugin->run();

    plugin->queueSet ("xWide", LV2_ATOM__Bool, 1);
    plugin->queueSet ("outGain", LV2_ATOM__Float, -6.5);
    plugin->run();

    plugin->queueGet();
    expectAllReported (plugin->run(), { { "xWide", 1.0 }, { "outGain", -6.5 } });

    plugin->deactivate();
    plugin->activate();
    expectAllReported (plugin->run(), { { "xWide", 1.0 }, { "outGain", -6.5 } });
}

TEST_F (Lv2ReportedValues, ReportsEveryRestoredValueIncludingThoseThatDidNotChange)
{
    // A project saved with some parameters moved and the rest at their defaults.
    const std::map<std::string, double> saved { { "power", 0.0 },   { "outGain", 3.2 },  { "timeMode", 1.0 },
                                                { "mix", 0.25 },    { "lrOffset", -7.0 }, { "lofiOn", 1.0 },
                                                { "duck", 1.0 } };
    std::string project;
    double timeInMs = 0.0;
    {
        auto original = load();
        ASSERT_NE (original, nullptr);
        original->activate();
        original->run();
        original->queueSet ("timeMode", LV2_ATOM__Int, 1); // first: it rewrites TIME
        const auto afterModeChange = original->run();
        ASSERT_EQ (afterModeChange.count ("time"), 1u);
        timeInMs = afterModeChange.at ("time").value;
        for (const auto& [id, value] : saved)
            if (id != "timeMode")
                original->queueSet (id, expectedType (id).c_str(), value);
        original->run();
        project = original->saveState();
        ASSERT_FALSE (project.empty());
    }

    // Reopening the project: a new instance, the state restored, then processing. The host's
    // controls start wherever the host puts them, so every value must be reported, also
    // those that the restore left as they were.
    auto reopened = load();
    ASSERT_NE (reopened, nullptr);
    reopened->activate();
    reopened->run();
    ASSERT_TRUE (reopened->restoreState (project));

    std::map<std::string, double> expected = saved;
    expected["time"] = timeInMs;
    const auto reported = reopened->run();
    expectAllReported (reported, expected);
}

TEST_F (Lv2ReportedValues, AcceptsSwitchesAndChoicesInTheTypesItDeclares)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->activate();
    plugin->run();

    plugin->queueSet ("pingpong", LV2_ATOM__Bool, 0);
    plugin->queueSet ("duck", LV2_ATOM__Bool, 1);
    plugin->queueSet ("timeMode", LV2_ATOM__Int, 1);
    plugin->run();

    plugin->queueGet();
    const auto reported = plugin->run();
    ASSERT_EQ (reported.count ("pingpong"), 1u);
    EXPECT_EQ (reported.at ("pingpong").value, 0.0);
    EXPECT_EQ (reported.at ("duck").value, 1.0);
    EXPECT_EQ (reported.at ("timeMode").value, 1.0);
}
