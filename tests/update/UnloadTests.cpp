#include "update/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// A host may unload the plug-in while an update request waits on the network. The request
// thread runs the plug-in's code, so the library's unload must wait for it: unloading here
// while the server stalls, then letting the server go, must leave the process running.
TEST (UpdateCheckUnload, LibraryUnloadsWhileARequestWaits)
{
    LocalHttpServer server;
    LocalHttpServer::Reply stall;
    stall.stall = true;
    server.setReply ("/slow.json", stall);

    void* library = dlopen (FERROVANE_UNLOAD_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();
    using StartCheck = void (*) (const char*);
    auto start = reinterpret_cast<StartCheck> (dlsym (library, "ferrovaneProbeStartCheck"));
    ASSERT_NE (start, nullptr);

    start (server.url ("/slow.json").toString (false).toRawUTF8());
    for (int i = 0; i < 2000 && server.requestCount() == 0; ++i) // bounded at 20 s or later
        juce::Thread::sleep (10);
    ASSERT_EQ (server.requestCount(), 1) << "the request never arrived";

    const auto before = juce::Time::getMillisecondCounterHiRes();
    ASSERT_EQ (dlclose (library), 0);
    const auto unloadMs = juce::Time::getMillisecondCounterHiRes() - before;
    EXPECT_LT (unloadMs, 2000.0) << "the unload waited for the whole timeout";
    EXPECT_EQ (dlopen (FERROVANE_UNLOAD_PROBE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";

    // A thread still inside the library would now run unmapped code.
    server.stop();
    juce::Thread::sleep (500);
    SUCCEED();
}
