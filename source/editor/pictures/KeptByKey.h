#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <iterator>
#include <vector>

// A small cache of values made from keys. At most `capacity` values are kept; when a new one
// needs room, the one used longest ago goes. Keys are compared in turn (the caches here hold a
// few dozen to a few hundred small entries), so a key needs only ==.
template <typename Key, typename Value>
class KeptByKey
{
public:
    explicit KeptByKey (size_t capacityToUse) : capacity (capacityToUse) {}

    // The value kept for key, made by make() when there is none. The reference holds until the
    // next call.
    template <typename Make>
    Value& get (const Key& key, Make&& make)
    {
        auto found = std::find_if (entries.begin(), entries.end(), [&] (const Entry& e) { return e.key == key; });
        if (found == entries.end())
        {
            if (entries.size() >= capacity)
                entries.erase (std::min_element (entries.begin(), entries.end(),
                                                 [] (const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
            entries.push_back ({ key, make(), 0 });
            found = std::prev (entries.end());
        }
        found->lastUse = ++useCounter;
        return found->value;
    }

    // The use count so far: values not used after a mark can be let go with keepOnlyUsedAfter.
    juce::uint64 useMark() const { return useCounter; }
    void keepOnlyUsedAfter (juce::uint64 mark)
    {
        entries.erase (std::remove_if (entries.begin(), entries.end(), [mark] (const Entry& e) { return e.lastUse <= mark; }),
                       entries.end());
    }

    void clear() { entries.clear(); }
    size_t size() const { return entries.size(); }

private:
    struct Entry
    {
        Key key;
        Value value;
        juce::uint64 lastUse;
    };

    size_t capacity;
    std::vector<Entry> entries;
    juce::uint64 useCounter = 0;
};
