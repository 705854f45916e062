/*
 * Keeps the story page, the frame clock and the LOOP banner as named values in a property set, so
 * that code holding the same set shares them. Each getter supplies a default for a missing value,
 * so reading before the first write is fine. The Component overloads pass the component's own
 * property set to the NamedValueSet versions, which do the work.
 */
#include "editor/game/GameProperties.h"

bool getSecretIntroActive (const juce::NamedValueSet& properties)
{
    return (bool) properties.getWithDefault (GameKeys::introActive, false);
}

int getSecretIntroPage (const juce::NamedValueSet& properties)
{
    return (int) properties.getWithDefault (GameKeys::introPage, 0);
}

void setSecretIntroState (juce::NamedValueSet& properties, bool active, int page)
{
    properties.set (GameKeys::introActive, active);
    // Clamping on the way in keeps stored pages within 0..2: a page of 3 is stored as 2.
    properties.set (GameKeys::introPage, juce::jlimit (0, 2, page));
}

void resetSecretFrameClock (juce::NamedValueSet& properties)
{
    properties.set (GameKeys::lastTickMs, -1.0);
}

bool getSecretIntroActive (const juce::Component& editor)
{
    return getSecretIntroActive (editor.getProperties());
}

int getSecretIntroPage (const juce::Component& editor)
{
    return getSecretIntroPage (editor.getProperties());
}

void setSecretIntroState (juce::Component& editor, bool active, int page)
{
    setSecretIntroState (editor.getProperties(), active, page);
}

void resetSecretFrameClock (juce::Component& editor)
{
    resetSecretFrameClock (editor.getProperties());
}

// The end is kept as a 64-bit int holding the unsigned 32-bit count, so a counter past
// 2^31 ms (about 24.9 days of uptime) never turns it negative.
LoopBanner getLoopBanner (const juce::NamedValueSet& properties)
{
    LoopBanner banner;
    banner.loop = (int) properties.getWithDefault (GameKeys::loopIntroLoop, 0);
    banner.endMs = (juce::uint32) (juce::int64) properties.getWithDefault (GameKeys::loopIntroEndMs, 0);
    return banner;
}

void setLoopBanner (juce::NamedValueSet& properties, int loop, juce::uint32 endMs)
{
    properties.set (GameKeys::loopIntroLoop, loop);
    properties.set (GameKeys::loopIntroEndMs, (juce::int64) endMs);
}

void clearLoopBanner (juce::NamedValueSet& properties)
{
    // With both values gone, getLoopBanner falls back to loop 0 and end 0, which means no banner.
    properties.remove (GameKeys::loopIntroLoop);
    properties.remove (GameKeys::loopIntroEndMs);
}
