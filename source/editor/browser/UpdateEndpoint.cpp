/*
 * Joins the maker's host name and a fixed path into an https address.
 */
#include "editor/browser/UpdateEndpoint.h"

#include "editor/browser/MakerWebHost.h"

namespace ferrovane::web
{
juce::URL updateDocumentUrl()
{
    return juce::URL ("https://" + makerHost() + "/mga-update/ferrovane-macos.json");
}
} // namespace ferrovane::web
