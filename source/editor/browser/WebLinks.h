#pragma once

#include <juce_core/juce_core.h>

// Opening web pages from the window. Addresses that come from a downloaded document are
// opened only when they are plain https addresses; anything else opens the product page.
namespace ferrovane::web
{
// True for "https://" followed by a host and nothing but URL characters (letters, digits
// and - . _ ~ : / ? # [ ] @ ! & ( ) * + , ; = %): no quote, backquote, "$", backslash,
// blank, control or non-ASCII character.
bool isSafeWebLink (const juce::String& url);

// url when it is safe, else the product page.
juce::String safeLinkOrProductPage (const juce::String& url);

// The command that opens the link on Linux: the program and the address as one argument,
// started without a shell and detached (editor/browser/DetachedLaunch.h).
juce::StringArray browserCommandFor (const juce::String& url);

// Opens safeLinkOrProductPage (url) in the default web browser (message thread).
// Returns false when no browser could be started.
bool openWebLink (const juce::String& url);
} // namespace ferrovane::web
