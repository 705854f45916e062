// A loadable library holding the plug-in's update check, for the unload test: it starts a
// check against the address it is given and is then unloaded while the request runs, as a
// host may unload a plug-in.

#include "editor/browser/UpdateCheck.h"
#include "editor/browser/UpdateEndpoint.h"

#include <memory>

namespace
{
juce::URL& probeUrl()
{
    static juce::URL url;
    return url;
}

std::unique_ptr<UpdateCheck>& probeCheck()
{
    static std::unique_ptr<UpdateCheck> check;
    return check;
}
} // namespace

juce::URL ferrovane::web::updateDocumentUrl() { return probeUrl(); }

extern "C" __attribute__ ((visibility ("default"))) void ferrovaneProbeStartCheck (const char* url)
{
    probeUrl() = juce::URL (url);
    probeCheck() = std::make_unique<UpdateCheck>();
    probeCheck()->start();
}
