#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The hidden game's keys, each with one home: the values it shares through the window's
// property set, and the records it keeps in the per-user settings file.
namespace GameKeys
{
// Window property set
inline const juce::Identifier introActive { "mga_secretIntroActive" };       // bool: story pages show on the title
inline const juce::Identifier introPage { "mga_secretIntroPage" };           // int 0..2: story page
inline const juce::Identifier lastTickMs { "mga_secretLastTickMs" };         // double: hi-res time of the last tick; -1 none
inline const juce::Identifier traceHintEndMs { "mga_secretTraceHintEndMs" }; // unlock cue end (ms counter); 0 none
inline const juce::Identifier loopIntroLoop { "mga_secretLoopIntroLoop" };   // int: loop number of the LOOP banner
inline const juce::Identifier loopIntroEndMs { "mga_secretLoopIntroEndMs" }; // int64 holding the unsigned 32-bit end
// bool: game mode the window's timer was last set for, by the game (unlock, power on) or the
// UI loop (which restarts the timer when the game mode differs from it)
inline const juce::Identifier lastTimerSecretMode { "mga_lastTimerSecretMode" };

// Settings file
inline constexpr const char* scoreAttackUnlocked = "secret_scoreAttackUnlocked";
inline constexpr const char* lastScore = "secret_scoreAttackLastScore";
inline constexpr const char* bestScore = "secret_scoreAttackHighScore";
inline constexpr const char* lastLoop = "secret_scoreAttackLastLoop";
inline constexpr const char* bestLoop = "secret_scoreAttackBestLoop";
inline constexpr const char* lastStage = "secret_scoreAttackLastStage";
inline constexpr const char* bestStage = "secret_scoreAttackBestStage";
inline constexpr const char* lastTimeSec = "secret_scoreAttackLastTimeSec";
inline constexpr const char* bestTimeSec = "secret_scoreAttackBestTimeSec";
} // namespace GameKeys

// Story-page state on the window's property set: whether the pages show and which one.
bool getSecretIntroActive (const juce::NamedValueSet& properties);
int getSecretIntroPage (const juce::NamedValueSet& properties);
// Stores active and the page clamped to 0..2.
void setSecretIntroState (juce::NamedValueSet& properties, bool active, int page);
// Forgets the last tick's time, so the next tick runs at frame factor 1.
void resetSecretFrameClock (juce::NamedValueSet& properties);

// The same on a component's own property set (the editor's).
bool getSecretIntroActive (const juce::Component& editor);
int getSecretIntroPage (const juce::Component& editor);
void setSecretIntroState (juce::Component& editor, bool active, int page);
void resetSecretFrameClock (juce::Component& editor);

// The Score Attack LOOP banner: the loop it announces and the end time, as stored.
struct LoopBanner
{
    int loop = 0;
    juce::uint32 endMs = 0; // 0 = none
};
LoopBanner getLoopBanner (const juce::NamedValueSet& properties);
void setLoopBanner (juce::NamedValueSet& properties, int loop, juce::uint32 endMs);
void clearLoopBanner (juce::NamedValueSet& properties);
