#pragma once

#include <juce_core/juce_core.h>

// Where the update check asks for the update document: https://<maker host>/mga-update/
// ferrovane-macos.json. Defined alone in UpdateEndpoint.cpp so that the test programs can
// link their own definition (a server on 127.0.0.1) in its place; the plug-in itself has
// no way to change the address at run time.
namespace ferrovane::web
{
juce::URL updateDocumentUrl();
} // namespace ferrovane::web
