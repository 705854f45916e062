/*
 * Hosts a single LV2 plug-in directly through lilv, without JUCE. The constructor loads the
 * bundle, instantiates the plug-in and connects its ports to buffers the object owns; if it fails,
 * it leaves a message in loadError and the other methods must not be used. Messages for the
 * plug-in are built as atoms and queued, and the next run hands them over in its input sequence
 * and collects the parameter values the plug-in reports back. One URID map serves the plug-in, the
 * messages and the saved state, so the numbers agree everywhere.
 */
#include "MinimalLv2Host.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <cstring>

namespace lv2host
{
namespace
{
constexpr size_t atomBufferBytes = 16384;

struct LilvNodeDeleter
{
    void operator() (LilvNode* node) const { lilv_node_free (node); }
};
using Node = std::unique_ptr<LilvNode, LilvNodeDeleter>;
} // namespace

//==============================================================================
UridMap::UridMap()
{
    uris.emplace_back(); // URID 0 means "none"
    // The handles hold this object's address, so the map must stay where it was constructed for as
    // long as the plug-in can call it.
    mapData.handle = this;
    mapData.map = [] (LV2_URID_Map_Handle handle, const char* uri) { return static_cast<UridMap*> (handle)->map (uri); };
    unmapData.handle = this;
    unmapData.unmap = [] (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        auto* self = static_cast<UridMap*> (handle);
        // A number that was never handed out gives the plug-in a null pointer, whereas the C++
        // unmap below returns an empty string.
        return urid < self->uris.size() ? self->uris[urid].c_str() : nullptr;
    };
}

LV2_URID UridMap::map (const std::string& uri)
{
    // The new URID is the current length of the list, so it is also the index where the URI is
    // then stored. The first URI gets 1, the second 2, and a repeated URI gets its earlier number
    // back without growing the list.
    const auto [it, inserted] = ids.emplace (uri, (LV2_URID) uris.size());
    if (inserted)
        uris.push_back (uri);
    return it->second;
}

std::string UridMap::unmap (LV2_URID urid) const { return urid < uris.size() ? uris[urid] : std::string(); }

//==============================================================================
PluginInstance::PluginInstance (const std::string& bundlePath, const std::string& uri)
    : pluginUri (uri)
{
    // Only the given bundle is loaded into this world, so plug-ins installed on the machine cannot
    // be picked up instead.
    world = lilv_world_new();
    Node bundle (lilv_new_file_uri (world, nullptr, bundlePath.c_str()));
    lilv_world_load_bundle (world, bundle.get());

    Node pluginNode (lilv_new_uri (world, uri.c_str()));
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), pluginNode.get());
    if (plugin == nullptr)
    {
        loadError = "no plug-in " + uri + " in " + bundlePath;
        return;
    }

    // The features the plug-in requires: urid:map, options with the largest block, and the
    // promise of bounded blocks.
    optionsStorage.resize (2 * sizeof (LV2_Options_Option));
    // The option points at maxBlock itself, so that member must outlive the plug-in instance. The
    // zeroed second entry ends the list.
    auto* options = reinterpret_cast<LV2_Options_Option*> (optionsStorage.data());
    options[0] = { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                   urids.map (LV2_ATOM__Int), &maxBlock };
    options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };

    featureStorage = { { LV2_URID__map, urids.mapFeature() },
                       { LV2_URID__unmap, urids.unmapFeature() },
                       { LV2_OPTIONS__options, options },
                       { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
    // The plug-in gets an array of pointers into featureStorage, ended by a null pointer.
    // featureStorage must not grow after this, or the pointers would dangle; saveState and
    // restoreState pass the same array again.
    for (auto& feature : featureStorage)
        features.push_back (&feature);
    features.push_back (nullptr);

    instance = lilv_plugin_instantiate (plugin, 44100.0, features.data());
    if (instance == nullptr)
    {
        loadError = "the plug-in did not instantiate";
        return;
    }

    // Every port connected: audio to silence, control inputs to their defaults, the atom
    // ports to sequences.
    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    std::vector<float> defaults (numPorts, 0.0f);
    // Only the defaults are asked for; the two null arguments skip the minimum and maximum values.
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());
    controlValues = defaults;
    audio.assign (numPorts, std::vector<float> ((size_t) maxBlock, 0.0f));
    // Elements of uint64_t give the buffers the 8-byte alignment that atoms need: 16384 bytes make
    // 2048 elements.
    inputBuffer.assign (atomBufferBytes / sizeof (uint64_t), 0);
    outputBuffer.assign (atomBufferBytes / sizeof (uint64_t), 0);

    Node audioClass (lilv_new_uri (world, LV2_CORE__AudioPort));
    Node controlClass (lilv_new_uri (world, LV2_CORE__ControlPort));
    Node atomClass (lilv_new_uri (world, LV2_ATOM__AtomPort));
    Node inputClass (lilv_new_uri (world, LV2_CORE__InputPort));

    for (uint32_t i = 0; i < numPorts; ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, i);
        // A port of none of the classes below is connected to null.
        void* data = nullptr;
        if (lilv_port_is_a (plugin, port, audioClass.get()))
            data = audio[i].data();
        else if (lilv_port_is_a (plugin, port, controlClass.get()))
            data = &controlValues[i];
        else if (lilv_port_is_a (plugin, port, atomClass.get()))
            data = lilv_port_is_a (plugin, port, inputClass.get()) ? (void*) inputBuffer.data() : (void*) outputBuffer.data();
        // The plug-in keeps these addresses between runs, so the audio, control and atom buffers
        // must not be resized from here on.
        lilv_instance_connect_port (instance, i, data);
    }
}

PluginInstance::~PluginInstance()
{
    // The instance goes before the world, which owns the plug-in description it was made from. It
    // is null when instantiation failed.
    if (instance != nullptr)
        lilv_instance_free (instance);
    lilv_world_free (world);
}

void PluginInstance::activate() { lilv_instance_activate (instance); }
void PluginInstance::deactivate() { lilv_instance_deactivate (instance); }

// Builds one complete object atom outside the audio buffers, with writeBody adding the properties
// between the opening of the object and its pop. The result waits in queued until the next run.
void PluginInstance::queueObject (const char* objectType, const std::function<void (LV2_Atom_Forge&)>& writeBody)
{
    // The whole object, header included, has to fit in these 256 bytes, since the forge writes
    // into a fixed buffer.
    std::vector<uint8_t> body (256);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, urids.mapFeature());
    lv2_atom_forge_set_buffer (&forge, body.data(), body.size());

    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_object (&forge, &frame, 0, urids.map (objectType));
    writeBody (forge);
    lv2_atom_forge_pop (&forge, &frame);

    // The offset is the number of bytes written, so the unused tail is cut off before the atom is
    // queued.
    body.resize (forge.offset);
    queued.push_back (std::move (body));
}

void PluginInstance::queueSet (const std::string& parameterId, const char* atomType, double value)
{
    // A patch:Set message names the parameter by its full URI, the plug-in's URI followed by a
    // colon and the ID, and carries the value as a second property.
    queueObject (LV2_PATCH__Set, [&] (LV2_Atom_Forge& forge)
    {
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, urids.map (pluginUri + ":" + parameterId));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
        const std::string type (atomType);
        // The value is written in the atom type the caller names: Bool turns any non-zero value
        // into true, Int drops the fraction (2.7 becomes 2), and every other type name is sent as
        // Float.
        if (type == LV2_ATOM__Bool)
            lv2_atom_forge_bool (&forge, value != 0.0);
        else if (type == LV2_ATOM__Int)
            lv2_atom_forge_int (&forge, (int32_t) value);
        else
            lv2_atom_forge_float (&forge, (float) value);
    });
}

void PluginInstance::queueGet()
{
    // A patch:Get with an empty body names no property, so it asks for all parameters rather than
    // one.
    queueObject (LV2_PATCH__Get, [] (LV2_Atom_Forge&) {});
}

// Processes one block of at most maxBlock frames, the length of each audio buffer. Returns the
// parameters the plug-in reported during it, keyed by ID; a parameter reported twice keeps the
// later value.
std::map<std::string, ReportedValue> PluginInstance::run (uint32_t frames)
{
    // The input: one sequence with the queued messages at frame 0.
    LV2_Atom_Forge forge;
    // The forge starts again at the beginning of the buffer for each block, so nothing from the
    // previous block's input is left in the sequence.
    lv2_atom_forge_init (&forge, urids.mapFeature());
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (inputBuffer.data()), atomBufferBytes);
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    for (const auto& body : queued)
    {
        // Each event is a time stamp followed by its atom. The queued bytes already include the
        // atom's header, so they are copied in as they are, in the order they were queued.
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_write (&forge, body.data(), (uint32_t) body.size());
    }
    lv2_atom_forge_pop (&forge, &sequence);
    // Cleared so that each message reaches the plug-in in one block only.
    queued.clear();

    // The output: an empty chunk of the whole capacity, for the plug-in to write into.
    auto* out = reinterpret_cast<LV2_Atom*> (outputBuffer.data());
    out->type = urids.map (LV2_ATOM__Chunk);
    // An atom's size leaves out its own 8-byte header, so 16376 of the 16384 bytes are offered.
    // This has to be set again before each block, because the plug-in overwrites the header with
    // that of its sequence.
    out->size = (uint32_t) (atomBufferBytes - sizeof (LV2_Atom));

    lilv_instance_run (instance, frames);

    std::map<std::string, ReportedValue> reported;
    const auto* seq = reinterpret_cast<const LV2_Atom_Sequence*> (outputBuffer.data());
    // A plug-in that wrote no sequence leaves the chunk type in place, and there are no events to
    // read.
    if (seq->atom.type != urids.map (LV2_ATOM__Sequence))
        return reported;

    const auto prefix = pluginUri + ":";
    LV2_ATOM_SEQUENCE_FOREACH (seq, event)
    {
        if (event->body.type != urids.map (LV2_ATOM__Object))
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (object->body.otype != urids.map (LV2_PATCH__Set))
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        // The 0 ends the list of keys to look up. A key the object lacks leaves its pointer null,
        // which the next check catches.
        lv2_atom_object_get (object, urids.map (LV2_PATCH__property), &property, urids.map (LV2_PATCH__value), &value, 0);
        if (property == nullptr || value == nullptr || property->type != urids.map (LV2_ATOM__URID))
            continue;

        auto id = urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
        // A property under the plug-in's own URI is shortened to its ID, the form queueSet takes;
        // any other URI is kept whole.
        if (id.rfind (prefix, 0) == 0)
            id = id.substr (prefix.size());

        ReportedValue result;
        // The type is reported for every value, but only the four number types below are also
        // converted to a value.
        result.type = urids.unmap (value->type);
        if (value->type == urids.map (LV2_ATOM__Float))
            result.value = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        else if (value->type == urids.map (LV2_ATOM__Int))
            result.value = reinterpret_cast<const LV2_Atom_Int*> (value)->body;
        else if (value->type == urids.map (LV2_ATOM__Bool))
            result.value = reinterpret_cast<const LV2_Atom_Bool*> (value)->body;
        else if (value->type == urids.map (LV2_ATOM__Double))
            result.value = reinterpret_cast<const LV2_Atom_Double*> (value)->body;
        reported[id] = result;
    }
    return reported;
}

std::string PluginInstance::saveState()
{
    // lilv calls this for control ports while it builds the state. It returns a pointer into
    // controlValues, which lilv reads with the size and type set here; an unknown symbol returns
    // null.
    auto getPortValue = [] (const char* symbol, void* userData, uint32_t* size, uint32_t* type) -> const void*
    {
        auto* self = static_cast<PluginInstance*> (userData);
        Node symbolNode (lilv_new_string (self->world, symbol));
        const auto* port = lilv_plugin_get_port_by_symbol (self->plugin, symbolNode.get());
        if (port == nullptr)
            return nullptr;
        *size = sizeof (float);
        *type = self->urids.map (LV2_ATOM__Float);
        return &self->controlValues[lilv_port_get_index (self->plugin, port)];
    };

    // The flags ask the plug-in for plain, portable data, so that the text does not depend on this
    // process or machine.
    auto* state = lilv_state_new_from_instance (plugin, instance, urids.mapFeature(), nullptr, nullptr, nullptr, nullptr,
                                                getPortValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                                features.data());
    if (state == nullptr)
        return {};

    char* text = lilv_state_to_string (world, urids.mapFeature(), urids.unmapFeature(), state, "urn:ferrovane:test-state", nullptr);
    std::string result = text != nullptr ? text : "";
    // lilv allocated the text, so it is copied into the result first and then given back through
    // lilv's own free. A failed conversion gives an empty string.
    lilv_free (text);
    lilv_state_free (state);
    return result;
}

bool PluginInstance::restoreState (const std::string& text)
{
    // The URIs in the text are mapped through this instance's own map, so state saved by another
    // instance, with other numbers, can be read here.
    auto* state = lilv_state_new_from_string (world, urids.mapFeature(), text.c_str());
    if (state == nullptr)
        return false;
    // No port setter is passed, so only the plug-in's own stored properties are restored and
    // controlValues stays as it is. The true below means that the text could be parsed.
    lilv_state_restore (state, instance, nullptr, nullptr, 0, features.data());
    lilv_state_free (state);
    return true;
}

// Reads the IDs from the plug-in's description in the bundle, through its patch:writable entries,
// without asking the running instance.
std::vector<std::string> PluginInstance::writableParameterIds() const
{
    std::vector<std::string> ids;
    Node writable (lilv_new_uri (world, LV2_PATCH__writable));
    auto* nodes = lilv_plugin_get_value (plugin, writable.get());
    const auto prefix = pluginUri + ":";
    LILV_FOREACH (nodes, it, nodes)
    {
        std::string uri = lilv_node_as_uri (lilv_nodes_get (nodes, it));
        // Entries outside the plug-in's own URI keep their full URI, as they do in run, so the IDs
        // from both can be compared.
        ids.push_back (uri.rfind (prefix, 0) == 0 ? uri.substr (prefix.size()) : uri);
    }
    lilv_nodes_free (nodes);
    return ids;
}
} // namespace lv2host
