#pragma once

// The seventeen parameter IDs, in one place: code names a parameter through these constants,
// so a misspelt ID fails to compile instead of finding no parameter at run time.
namespace ParamIds
{
inline constexpr const char* power = "power";
inline constexpr const char* outGain = "outGain";
inline constexpr const char* timeMode = "timeMode";
inline constexpr const char* time = "time";
inline constexpr const char* mix = "mix";
inline constexpr const char* feedback = "feedback";
inline constexpr const char* stereo = "stereo";
inline constexpr const char* xWide = "xWide";
inline constexpr const char* pingpong = "pingpong";
inline constexpr const char* lrOffset = "lrOffset";
inline constexpr const char* lofiOn = "lofiOn";
inline constexpr const char* lofiPlus = "lofiPlus";
inline constexpr const char* lofiAmt = "lofiAmt";
inline constexpr const char* hpf = "hpf";
inline constexpr const char* lpf = "lpf";
inline constexpr const char* link = "link";
inline constexpr const char* duck = "duck";

// The type of the tree that holds the parameters: the root element of a saved state and of a
// preset file.
inline constexpr const char* stateType = "PARAMS";
} // namespace ParamIds
