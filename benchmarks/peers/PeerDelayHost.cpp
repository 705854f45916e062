// A small LV2 host that times our plug-in against other delay plug-ins in one process, in
// interleaved rounds, and prints the median of the per-round ratios. A measuring tool, run
// by hand, never built or run by CI:
//   g++ -O2 -std=c++17 benchmarks/peers/PeerDelayHost.cpp $(pkg-config --cflags --libs lilv-0) -o /tmp/PeerDelayHost
//   LV2_PATH=/usr/lib/lv2:build/Ferrovane_artefacts/Release/LV2 /tmp/PeerDelayHost <rate> <block> <seconds per round> <rounds> \
//       <uri A> [symbol=value ...] -- <uri B> [symbol=value ...]
// Prints the nanoseconds per stereo sample of each plug-in (medians) and the median of A / B.
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/patch/patch.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

namespace
{
// One table serves the host and both plug-ins, so a URI has the same id wherever it is used in the
// process.
std::map<std::string, LV2_URID> uridTable;

// It has the callback signature that LV2_URID_Map expects. The handle goes unused because the
// table is global, which is why the host's own calls can pass nullptr.
LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri)
{
    const auto found = uridTable.find (uri);
    if (found != uridTable.end())
        return found->second;
    // The first URI gets 1, the second 2, and so on, because LV2 reserves 0 as "no URID". Entries
    // are never erased, so the size cannot repeat and no id is given out twice.
    const auto id = (LV2_URID) uridTable.size() + 1;
    uridTable[uri] = id;
    return id;
}

// A plug-in instance together with the memory its ports point at. The ports hold raw addresses
// inside these vectors, so a Plugin may be moved (the heap blocks stay where they are) but a copy
// would leave the instance tied to the original's buffers. Nothing may resize the buffers once
// they are connected.
struct Plugin
{
    LilvInstance* instance = nullptr;
    std::vector<float> controls;
    std::vector<std::vector<float>> audioIn, audioOut;
    std::vector<std::vector<std::uint8_t>> atoms;
    std::vector<int> atomInputs, atomOutputs;
    LV2_URID sequenceUrid = 0, chunkUrid = 0;
    // Values for plug-ins that take their parameters as patch:Set messages (symbol: the
    // parameter URI's suffix after the plug-in's URI and ':'), sent with the first block.
    std::string uri;
    // Filled by load with the values that matched no control port, and emptied by the first
    // sendMessages that can deliver them.
    std::map<std::string, float> messages;

    // Writes one sequence of patch:Set objects, all at frame 0, into the first atom input. It
    // overwrites the empty sequence left by resetAtoms, so it has to run after it and before the
    // block is processed.
    void sendMessages()
    {
        if (messages.empty() || atomInputs.empty())
            return;
        LV2_Atom_Forge forge;
        LV2_URID_Map map { nullptr, mapUri };
        lv2_atom_forge_init (&forge, &map);
        auto& buffer = atoms[(size_t) atomInputs.front()];
        lv2_atom_forge_set_buffer (&forge, buffer.data(), buffer.size());
        LV2_Atom_Forge_Frame sequence;
        // The forge keeps the size of each open frame up to date as atoms are appended, so every
        // frame has to be popped in reverse order: each object inside the loop, the sequence after
        // it.
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);
        for (const auto& [symbol, value] : messages)
        {
            lv2_atom_forge_frame_time (&forge, 0);
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_object (&forge, &object, 0, mapUri (nullptr, LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, mapUri (nullptr, LV2_PATCH__property));
            // The property is the plug-in's URI, a colon and the symbol. With the URI urn:x and
            // the symbol mix it is urn:x:mix, mapped to a URID.
            lv2_atom_forge_urid (&forge, mapUri (nullptr, (uri + ":" + symbol).c_str()));
            lv2_atom_forge_key (&forge, mapUri (nullptr, LV2_PATCH__value));
            lv2_atom_forge_float (&forge, value);
            lv2_atom_forge_pop (&forge, &object);
        }
        lv2_atom_forge_pop (&forge, &sequence);
        // Clearing makes the message a one-off: later blocks return at the top and leave the input
        // sequence empty.
        messages.clear();
    }

    // Restores the atom headers before a block. Without it an input would replay the events of the
    // block before, and an output would still carry the size the plug-in wrote last time instead
    // of the room available.
    void resetAtoms()
    {
        for (int i : atomInputs)
        {
            auto* seq = reinterpret_cast<LV2_Atom_Sequence*> (atoms[(size_t) i].data());
            seq->atom.type = sequenceUrid;
            // An atom's size leaves out its own header, so a sequence holding only its body (unit
            // and pad, 8 bytes) is one with no events.
            seq->atom.size = sizeof (LV2_Atom_Sequence_Body);
            seq->body.unit = 0;
            seq->body.pad = 0;
        }
        for (int i : atomOutputs)
        {
            auto* atom = reinterpret_cast<LV2_Atom*> (atoms[(size_t) i].data());
            atom->type = chunkUrid;
            // An output is offered as a chunk whose size is the free space after the header: 65536
            // - 8 = 65528 bytes.
            atom->size = (uint32_t) atoms[(size_t) i].size() - sizeof (LV2_Atom);
        }
    }
};

// Instantiates a plug-in, gives each port its buffer and activates it. It ends the program when
// the plug-in is not found or cannot be instantiated, so callers get a usable instance back.
Plugin load (LilvWorld* world, const LilvPlugins* plugins, const std::string& uri, const std::map<std::string, float>& values,
             double rate, int block, const LV2_Feature* const* features)
{
    LilvNode* uriNode = lilv_new_uri (world, uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (plugins, uriNode);
    lilv_node_free (uriNode);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "no plug-in %s\n", uri.c_str());
        std::exit (1);
    }

    Plugin p;
    p.sequenceUrid = mapUri (nullptr, LV2_ATOM__Sequence);
    p.chunkUrid = mapUri (nullptr, LV2_ATOM__Chunk);
    p.instance = lilv_plugin_instantiate (plugin, rate, features);
    if (p.instance == nullptr)
    {
        std::fprintf (stderr, "cannot instantiate %s\n", uri.c_str());
        std::exit (1);
    }

    LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
    LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
    LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);

    const uint32_t count = lilv_plugin_get_num_ports (plugin);
    std::vector<float> mins (count), maxs (count), defaults (count);
    lilv_plugin_get_port_ranges_float (plugin, mins.data(), maxs.data(), defaults.data());
    // Both vectors get their full length, indexed by port number, before any port is connected.
    // Growing them in the loop could move the floats already handed to the instance.
    p.controls.assign (count, 0.0f);
    p.atoms.resize (count);
    std::set<std::string> used;
    // The fixed seed restarts the generator for each plug-in, so A and B receive the same noise in
    // their matching inputs, and runs can be compared.
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.1f, 0.1f);

    for (uint32_t i = 0; i < count; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        const bool input = lilv_port_is_a (plugin, port, inputClass);
        const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, port));
        if (lilv_port_is_a (plugin, port, audioClass))
        {
            auto& buffers = input ? p.audioIn : p.audioOut;
            // Growing the outer vector moves the inner ones without moving their samples, so
            // addresses connected earlier stay valid.
            buffers.emplace_back ((size_t) block);
            for (auto& x : buffers.back())
                x = input ? noise (random) : 0.0f;
            lilv_instance_connect_port (p.instance, i, buffers.back().data());
        }
        else if (lilv_port_is_a (plugin, port, controlClass))
        {
            // lilv reports NaN for a port that declares no default; such a port starts at 0.
            p.controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
            const auto chosen = values.find (symbol);
            if (chosen != values.end())
                p.controls[i] = chosen->second;
            used.insert (symbol);
            lilv_instance_connect_port (p.instance, i, &p.controls[i]);
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
        {
            p.atoms[i].assign (65536, 0);
            (input ? p.atomInputs : p.atomOutputs).push_back ((int) i);
            lilv_instance_connect_port (p.instance, i, p.atoms[i].data());
        }
        else
        {
            lilv_instance_connect_port (p.instance, i, nullptr);
        }
    }
    p.uri = uri;
    for (const auto& [symbol, value] : values)
        if (used.count (symbol) == 0)
            p.messages[symbol] = value; // no port of that name: a parameter message

    lilv_node_free (audioClass);
    lilv_node_free (controlClass);
    lilv_node_free (atomClass);
    lilv_node_free (inputClass);
    p.resetAtoms();
    lilv_instance_activate (p.instance);
    return p;
}

// Nanoseconds per stereo sample over `blocks` blocks.
double run (Plugin& p, int block, int blocks)
{
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        // The order matters: the reset empties the input sequence, then pending messages are
        // written into it. Both calls fall inside the timed span, equally for either plug-in.
        p.resetAtoms();
        p.sendMessages();
        lilv_instance_run (p.instance, (uint32_t) block);
    }
    const auto end = std::chrono::steady_clock::now();
    // The cast comes before the product so that a long run cannot overflow an int.
    return std::chrono::duration<double, std::nano> (end - start).count() / ((double) blocks * block);
}

// Takes its own copy, so sorting leaves the caller's round order alone. It needs at least one
// value; for an even count it returns the upper of the middle two, such as index 2 of 4.
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 7)
    {
        std::fprintf (stderr, "usage: %s rate block secondsPerRound rounds uriA [sym=v ...] -- uriB [sym=v ...]\n", argv[0]);
        return 2;
    }
    const double rate = std::atof (argv[1]);
    const int block = std::atoi (argv[2]);
    const double seconds = std::atof (argv[3]);
    const int rounds = std::atoi (argv[4]);

    std::string uris[2];
    std::map<std::string, float> values[2];
    int which = 0;
    // On each side of "--" the first argument is the URI and the rest are settings for it.
    for (int a = 5; a < argc; ++a)
    {
        const std::string arg = argv[a];
        if (arg == "--")
            which = 1;
        else if (uris[which].empty())
            uris[which] = arg;
        else
        {
            // For mix=0.5 the '=' is at 3, so the symbol is mix and the number is read from
            // position 4. With no '=', npos + 1 wraps to 0: the whole argument becomes the symbol
            // and is also what strtof reads, giving 0 for text that is not a number.
            const auto eq = arg.find ('=');
            values[which][arg.substr (0, eq)] = std::strtof (arg.c_str() + eq + 1, nullptr);
        }
    }

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);
    const LilvPlugins* plugins = lilv_world_get_all_plugins (world);

    LV2_URID_Map map { nullptr, mapUri };
    LV2_Feature mapFeature { LV2_URID__map, &map };
    // The options hold pointers to this variable and to sampleRate, so both have to outlive the
    // instances.
    int32_t blockLength = block;
    const LV2_URID intType = mapUri (nullptr, LV2_ATOM__Int);
    const LV2_URID floatType = mapUri (nullptr, LV2_ATOM__Float);
    float sampleRate = (float) rate;
    // Minimum, maximum and nominal lengths are equal because run always passes exactly this many
    // frames. The zeroed last entry ends the list.
    LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, "http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), floatType, &sampleRate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

    Plugin a = load (world, plugins, uris[0], values[0], rate, block, features);
    Plugin b = load (world, plugins, uris[1], values[1], rate, block, features);

    // At 48000 Hz with blocks of 512, 2 seconds give 187.5, cut to 187 blocks. At least one block
    // runs however short the round.
    const int blocks = std::max (1, (int) (seconds * rate / block));
    // These timings are dropped. The parameter messages are also delivered here, so no timed round
    // includes them.
    run (a, block, blocks); // warm up: the lines fill, caches settle
    run (b, block, blocks);

    std::vector<double> costA, costB, ratios;
    for (int r = 0; r < rounds; ++r)
    {
        // A goes first in even rounds and B in odd ones, so that neither always gains or loses by
        // its place in the round.
        const bool aFirst = r % 2 == 0;
        const double first = run (aFirst ? a : b, block, blocks);
        const double second = run (aFirst ? b : a, block, blocks);
        costA.push_back (aFirst ? first : second);
        costB.push_back (aFirst ? second : first);
        // The two costs in a ratio were timed back to back, so a slow change in the machine's
        // speed touches both and largely cancels. The median of these ratios need not equal the
        // ratio of the two medians.
        ratios.push_back (costA.back() / costB.back());
    }

    std::printf ("rate %.0f block %d: A %.2f ns, B %.2f ns per stereo sample; median ratio A/B %.3f (min %.3f max %.3f)\n", rate,
                 block, median (costA), median (costB), median (ratios), *std::min_element (ratios.begin(), ratios.end()),
                 *std::max_element (ratios.begin(), ratios.end()));

    // Each instance is deactivated before it is freed, and both are freed before the world that
    // owns the plug-in data behind them.
    lilv_instance_deactivate (a.instance);
    lilv_instance_deactivate (b.instance);
    lilv_instance_free (a.instance);
    lilv_instance_free (b.instance);
    lilv_world_free (world);
    return 0;
}
