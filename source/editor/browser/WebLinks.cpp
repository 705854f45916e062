/*
 * Decides which address a link may open and hands it to the system's browser. Both platform
 * branches of openWebLink pass the address through safeLinkOrProductPage, so a refused one is
 * replaced and not reported.
 */
#include "editor/browser/WebLinks.h"

#include "editor/browser/DetachedLaunch.h"
#include "editor/browser/MakerWebHost.h"

namespace ferrovane::web
{
namespace
{
bool isUrlCharacter (juce::juce_wchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != 0 && juce::CharPointer_ASCII ("-._~:/?#[]@!&()*+,;=%").indexOf (c) >= 0;
}
} // namespace

bool isSafeWebLink (const juce::String& url)
{
    static const juce::String scheme ("https://");
    if (! url.startsWith (scheme) || url.length() <= scheme.length())
        return false;

    const auto first = url[scheme.length()];
    if (first == '/' || first == '?' || first == '#' || first == '@')
        return false;

    for (auto p = url.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isUrlCharacter (*p))
            return false;
    return true;
}

juce::String safeLinkOrProductPage (const juce::String& url)
{
    return isSafeWebLink (url) ? url : productPageUrl();
}

juce::StringArray browserCommandFor (const juce::String& url)
{
    return { "xdg-open", safeLinkOrProductPage (url) };
}

bool openWebLink (const juce::String& url)
{
   #if JUCE_LINUX || JUCE_BSD
    const auto command = browserCommandFor (url);
    // The address travels as a single argument, so characters such as "&" stay part of it.
    return launch::startDetached (launch::findOnPath (command[0]), { command[1] });
   #else
    return juce::URL (safeLinkOrProductPage (url)).launchInDefaultBrowser();
   #endif
}
} // namespace ferrovane::web
