#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

// A small HTTP server on 127.0.0.1 for the update-check tests, started and stopped by the
// test itself. Each path answers with its own reply; a reply can also hold the connection
// open without answering (a stalled server). Every loop is bounded: reads wait at most a
// few seconds, and stop() ends a stall at once.
class LocalHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        juce::String contentType = "application/json";
        juce::String body;
        juce::String location; // sent as Location for redirects
        bool stall = false;    // read the request, then never answer
    };

    LocalHttpServer();
    ~LocalHttpServer();

    void setReply (const juce::String& path, const Reply& reply);
    // /hop/N answers with a redirect to /hop/N-1; /hop/0 with the reply given here.
    void setRedirectChain (const Reply& finalReply);

    int port() const noexcept { return boundPort; }
    juce::URL url (const juce::String& path) const;

    // The request lines and headers received so far, in order.
    juce::StringArray receivedRequests() const;
    int requestCount() const;

    void stop();

private:
    void serve();
    void answer (juce::StreamingSocket& connection);
    Reply replyFor (const juce::String& path) const;

    juce::StreamingSocket listener;
    int boundPort = 0;
    std::atomic<bool> stopping { false };
    mutable std::mutex lock;
    std::map<juce::String, Reply> replies;
    bool redirectChain = false;
    Reply chainEnd;
    juce::StringArray requests;
    std::thread thread;
};

// A port on 127.0.0.1 that nothing listens on (taken and released again).
int unusedLocalPort();

// Where the update check asks, for the tests (this program's definition of the address
// replaces the plug-in's own).
void setUpdateDocumentUrlForTests (const juce::URL& url);
