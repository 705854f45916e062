#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A small LV2 host built on lilv, the library Linux hosts load plug-ins with. It sees the
// plug-in only as a host does: the bundle's data, the ports, the patch messages that go in and
// out of each run, and the state interface.
namespace lv2host
{
// A value the plug-in reported in a patch:Set, with the atom type it came in.
struct ReportedValue
{
    std::string type; // the URI of the atom type, e.g. LV2_ATOM__Bool
    double value = 0.0;
};

// Maps URIs to URIDs and back, as a host's urid:map and urid:unmap features do.
class UridMap
{
public:
    UridMap();
    UridMap (const UridMap&) = delete;
    UridMap& operator= (const UridMap&) = delete;

    LV2_URID map (const std::string& uri);
    std::string unmap (LV2_URID urid) const;

    LV2_URID_Map* mapFeature() { return &mapData; }
    LV2_URID_Unmap* unmapFeature() { return &unmapData; }

private:
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
    LV2_URID_Map mapData {};
    LV2_URID_Unmap unmapData {};
};

// One instance of the plug-in, stereo audio, its atom input and output connected.
class PluginInstance
{
public:
    // Loads the bundle at bundlePath (ending in '/') and instantiates the plug-in with this URI.
    // isLoaded() tells whether it worked; error() says why not.
    PluginInstance (const std::string& bundlePath, const std::string& pluginUri);
    ~PluginInstance();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    bool isLoaded() const { return instance != nullptr; }
    const std::string& error() const { return loadError; }

    void activate();
    void deactivate();

    // Queues a patch:Set of this parameter (its URI is the plug-in URI, ':' and the ID) for the
    // next run, as an atom of the given type (LV2_ATOM__Bool, LV2_ATOM__Int or LV2_ATOM__Float).
    void queueSet (const std::string& parameterId, const char* atomType, double value);
    // Queues a patch:Get with no property: "tell me every value".
    void queueGet();

    // Runs one block of silence with the queued messages, and returns what the plug-in
    // reported in patch:Set messages during it, by parameter ID.
    std::map<std::string, ReportedValue> run (uint32_t frames = 64);

    // The plug-in's state as a host saves it into a project (lilv's Turtle text), and a restore
    // of such a text.
    std::string saveState();
    bool restoreState (const std::string& text);

    // The IDs of the parameters the plug-in declares as patch:writable.
    std::vector<std::string> writableParameterIds() const;

private:
    // Queues one object of this type, its body written by writeBody.
    void queueObject (const char* objectType, const std::function<void (LV2_Atom_Forge&)>& writeBody);

    UridMap urids;
    std::string pluginUri;
    std::string loadError;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<const LV2_Feature*> features;
    std::vector<LV2_Feature> featureStorage;
    std::vector<uint8_t> optionsStorage;
    int32_t maxBlock = 512;
    std::vector<std::vector<float>> audio;
    std::vector<uint64_t> inputBuffer, outputBuffer; // 8-byte aligned atom sequences
    std::vector<float> controlValues;
    std::vector<std::vector<uint8_t>> queued;
};
} // namespace lv2host
