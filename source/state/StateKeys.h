#pragma once

// The names written into a saved state and into every user preset file, in one place: code
// reads and writes them through these constants, so a misspelt key fails to compile instead
// of losing a value. The root's type is ParamIds::stateType. Files already written use these
// spellings: they never change.
namespace StateKeys
{
// Properties of the root: the current preset's name (text) and category (an integer).
inline constexpr const char* presetName = "mgaPresetName";
inline constexpr const char* presetCategory = "mgaPresetCat";

// One child per parameter, of this type, with the parameter's ID and its plain value.
inline constexpr const char* parameterType = "PARAM";
inline constexpr const char* parameterId = "id";
inline constexpr const char* parameterValue = "value";
} // namespace StateKeys
