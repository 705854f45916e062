#pragma once

#include <juce_core/juce_core.h>

// The maker's web host and the pages the window opens on it. The host name is fixed when
// the plug-in is built (CMake cache variable FERROVANE_MAKER_HOST); every address is https.
namespace ferrovane::web
{
// The host name alone, e.g. "mossgrove.example".
juce::String makerHost();
// "https://<host>/": the maker's home page ("Links" in the gear menu).
juce::String homePageUrl();
// "https://<host>/ferrovane/": the product page, also the fallback for unusable links.
juce::String productPageUrl();
// The plug-in's own version, shown in the About window and compared by the update check.
inline constexpr const char* pluginVersion = "1.2.1";
} // namespace ferrovane::web
