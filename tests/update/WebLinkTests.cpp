#include "editor/browser/MakerWebHost.h"
#include "editor/browser/WebLinks.h"
#include "update/StandInBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>


using namespace ferrovane::web;

TEST (WebLinks, OnlyPlainHttpsAddressesAreOpened)
{
    const std::pair<juce::String, bool> cases[] = {
        { "https://dl.example/ferrovane/1.3.0/Ferrovane-1.3.0.zip", true },
        { "https://dl.example:8443/a/b?x=1&y=%20#notes", true },
        { "https://user@dl.example/(a)/[b]/*+,;=!~", true },
        { "http://dl.example/f.zip", false },
        { "HTTPS://dl.example/", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { "https:///etc/passwd", false },
        { "https://dl.example/$(touch${IFS}/tmp/owned)", false },
        { "https://dl.example/`id`", false },
        { "https://dl.example/\";touch x;\"", false },
        { "https://dl.example/it's", false },
        { "https://dl.example/a b", false },
        { "https://dl.example/a\\b", false },
        { "https://dl.example/a\nb", false },
        { "https://dl.example/a\tb", false },
        { "https://dl.example/a|b", false },
        { "https://dl.example/<b>", false },
        { juce::String (juce::CharPointer_UTF8 ("https://dl.example/caf\xc3\xa9")), false },
        { "", false },
    };
    for (const auto& [url, safe] : cases)
    {
        EXPECT_EQ (isSafeWebLink (url), safe) << url;
        EXPECT_EQ (safeLinkOrProductPage (url), safe ? url : productPageUrl()) << url;
    }
}

TEST (WebLinks, MakerPagesAreHttpsOnTheConfiguredHost)
{
    EXPECT_TRUE (makerHost().isNotEmpty());
    EXPECT_EQ (homePageUrl(), "https://" + makerHost() + "/");
    EXPECT_EQ (productPageUrl(), "https://" + makerHost() + "/ferrovane/");
    EXPECT_TRUE (isSafeWebLink (homePageUrl()));
    EXPECT_TRUE (isSafeWebLink (productPageUrl()));
}

// The browser is started without a shell: the stand-in records the arguments it was
// given, and nothing in an address is ever run.
TEST (WebLinks, BrowserGetsTheAddressAsOneArgumentWithoutAShell)
{
    StandInBrowser browser;
    const auto marker = browser.folder().getChildFile ("owned");

    const juce::String good ("https://dl.example/ferrovane/notes?v=1.3.0&os=linux");
    const juce::String hostile ("https://dl.example/$(touch " + marker.getFullPathName() + ")");
    const juce::String quoted ("https://dl.example/\";touch " + marker.getFullPathName() + ";\"");

    for (const auto& url : { good, hostile, quoted })
    {
        ASSERT_TRUE (openWebLink (url)) << url;
        EXPECT_EQ (browser.nextStart(), juce::StringArray (url == good ? good : productPageUrl())) << url;
    }

    EXPECT_EQ (browserCommandFor (hostile), juce::StringArray ("xdg-open", productPageUrl()));
    EXPECT_FALSE (marker.exists()) << "a command inside an address ran";
}

namespace
{
// The states of this process's children ("Z": ended and not waited for).
juce::StringArray childStates()
{
    juce::StringArray states;
    const auto self = juce::String ((int) ::getpid());
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // pid (name) state ppid ...: the name may hold blanks, so read after the last ')'.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
        if (fields.size() > 1 && fields[1] == self)
            states.add (fields[0]);
    }
    return states;
}

// Children of this process that have ended and not been waited for.
int zombieChildren()
{
    const auto states = childStates();
    return (int) std::count (states.begin(), states.end(), "Z");
}

// Waits until every child this process started has ended (a zombie has ended too); the wait
// is bounded only so that a child that hangs ends the test.
bool childrenEnded()
{
    for (int i = 0; i < 2000; ++i)
    {
        const auto states = childStates();
        if ((int) std::count (states.begin(), states.end(), "Z") == states.size())
            return true;
        juce::Thread::sleep (10);
    }
    return false;
}

// A PATH that holds only an empty folder, for the life of the object.
struct NoBrowserOnPath
{
    NoBrowserOnPath() : dir (juce::File::createTempFile ("nobrowser")), oldPath (std::getenv ("PATH"))
    {
        dir.createDirectory();
        setenv ("PATH", dir.getFullPathName().toRawUTF8(), 1);
    }
    ~NoBrowserOnPath()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        dir.deleteRecursively();
    }
    juce::File dir;
    juce::String oldPath;
};
} // namespace

// Every browser the window starts is waited for: once it has ended, none is left behind as
// a zombie, whether it ends at once (the stand-in) or later; a browser that cannot be started
// reports false, so that the window can say so.
TEST (WebLinks, NoBrowserIsLeftBehindAndAMissingOneReportsFailure)
{
    ASSERT_EQ (zombieChildren(), 0);
    {
        StandInBrowser browser;
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE (openWebLink ("https://dl.example/page" + juce::String (i)));
            EXPECT_EQ (browser.nextStart().size(), 1);
        }
        ASSERT_TRUE (childrenEnded()) << "a stand-in browser never ended";
        EXPECT_EQ (zombieChildren(), 0) << "a browser that ended is left as a zombie";
    }
    {
        NoBrowserOnPath none;
        EXPECT_FALSE (openWebLink ("https://dl.example/page"));
        ASSERT_TRUE (childrenEnded());
        EXPECT_EQ (zombieChildren(), 0);

        // A program that is there but cannot run (not a valid executable) fails too.
        const auto broken = none.dir.getChildFile ("xdg-open");
        broken.replaceWithText ("not a program\n");
        broken.setExecutePermission (true);
        EXPECT_FALSE (openWebLink ("https://dl.example/page"));
        ASSERT_TRUE (childrenEnded());
        EXPECT_EQ (zombieChildren(), 0);
    }
}
