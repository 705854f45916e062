#include "editor/browser/MakerWebHost.h"

// Set by the build for this file only (CMakeLists.txt); a build without it asks a reserved
// name that never reaches anyone's server.
#ifndef FERROVANE_MAKER_HOST
 #define FERROVANE_MAKER_HOST "mossgrove.example"
#endif

namespace ferrovane::web
{
juce::String makerHost() { return FERROVANE_MAKER_HOST; }
juce::String homePageUrl() { return "https://" + makerHost() + "/"; }
juce::String productPageUrl() { return "https://" + makerHost() + "/ferrovane/"; }
} // namespace ferrovane::web
