/*
 * Answers HTTP requests on the loopback address with replies chosen by the test, and supplies the
 * address the update check asks. The constructor binds a free port and starts one thread, which
 * accepts connections in turn, records each request, looks up a reply by path and sends it. Test
 * and server thread share the replies and the request list under one lock, and an atomic flag
 * tells the thread to end. A test registers its reply and sets the address before it starts a
 * check.
 */
#include "update/LocalHttpServer.h"

#include "editor/browser/UpdateEndpoint.h"

#include <chrono>
#include <csignal>
#include <optional>

namespace
{
// Guards the address below, so a test can replace it while another thread asks for it.
std::mutex endpointLock;
// Replaced by construction, never by assignment: JUCE's URL assignment copies its empty POST
// data with a null pointer into memcpy, which is undefined behaviour.
std::optional<juce::URL> endpointForTests { juce::URL ("http://127.0.0.1:9/unset") };

// Any status not listed still gets a word, which keeps the status line complete.
const char* reasonFor (int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}
} // namespace

// The test program's address of the update document (see UpdateEndpoint.h).
juce::URL ferrovane::web::updateDocumentUrl()
{
    const std::lock_guard<std::mutex> guard (endpointLock);
    // The copy is made while the lock is held. The optional starts with a value, so it can be read
    // before a test has set one.
    return *endpointForTests;
}

void setUpdateDocumentUrlForTests (const juce::URL& url)
{
    const std::lock_guard<std::mutex> guard (endpointLock);
    endpointForTests.emplace (url);
}

int unusedLocalPort()
{
    // Port 0 lets the system pick a free port. The number is read before the close, since a closed
    // socket has no bound port.
    juce::StreamingSocket probe;
    if (! probe.createListener (0, "127.0.0.1"))
        return 9;
    const int port = probe.getBoundPort();
    probe.close();
    return port;
}

LocalHttpServer::LocalHttpServer()
{
    // A client that stops reading (the 64 kB limit) closes the connection under a write.
    std::signal (SIGPIPE, SIG_IGN);
    // A port picked by the system lets several servers run side by side. If binding fails,
    // boundPort stays 0.
    if (listener.createListener (0, "127.0.0.1"))
        boundPort = listener.getBoundPort();
    // Started last, because serve() uses the listener and the other members at once.
    thread = std::thread ([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

void LocalHttpServer::stop()
{
    // Only the first call does the work, so a test may stop the server itself and the destructor
    // can call this again.
    if (stopping.exchange (true))
        return;
    // The flag is already set when the listener closes, so the thread wakes from its wait, sees
    // the flag and leaves; only then can the join return.
    listener.close();
    if (thread.joinable())
        thread.join();
}

void LocalHttpServer::setReply (const juce::String& path, const Reply& reply)
{
    const std::lock_guard<std::mutex> guard (lock);
    // A second reply for the same path replaces the first and counts from the next lookup, so a
    // test can change an answer between two checks.
    replies[path] = reply;
}

void LocalHttpServer::setRedirectChain (const Reply& finalReply)
{
    const std::lock_guard<std::mutex> guard (lock);
    redirectChain = true;
    chainEnd = finalReply;
}

juce::URL LocalHttpServer::url (const juce::String& path) const
{
    return juce::URL ("http://127.0.0.1:" + juce::String (boundPort) + path);
}

juce::StringArray LocalHttpServer::receivedRequests() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return requests;
}

int LocalHttpServer::requestCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    // Requests are recorded before they are answered, so a stalled one is counted too.
    return requests.size();
}

// Returns a copy, so the lock is free again while the reply is sent or stalls.
LocalHttpServer::Reply LocalHttpServer::replyFor (const juce::String& path) const
{
    const std::lock_guard<std::mutex> guard (lock);
    if (redirectChain && path.startsWith ("/hop/"))
    {
        // With the chain on, /hop/3 redirects to /hop/2, then /hop/1, then /hop/0, which gives the
        // final reply after three redirects. A last part that is not a number reads as 0 and ends
        // the chain as well.
        const int n = path.fromLastOccurrenceOf ("/", false, false).getIntValue();
        if (n <= 0)
            return chainEnd;
        Reply hop;
        hop.status = 302;
        hop.location = "/hop/" + juce::String (n - 1);
        return hop;
    }
    const auto it = replies.find (path);
    if (it != replies.end())
        return it->second;
    Reply missing;
    missing.status = 404;
    missing.contentType = "text/plain";
    missing.body = "not here";
    return missing;
}

// Handles one connection at a time, so a stalled reply keeps later connections waiting until it
// ends.
void LocalHttpServer::serve()
{
    while (! stopping.load())
    {
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
        if (connection == nullptr || stopping.load())
            break;
        answer (*connection);
    }
}

void LocalHttpServer::answer (juce::StreamingSocket& connection)
{
    // Read the request head (bounded in size and time).
    juce::MemoryBlock head;
    char buffer[1024];
    // The size is tested before each read, so the head can pass 16384 by up to one buffer.
    for (int i = 0; i < 64 && head.getSize() < 16384; ++i)
    {
        if (connection.waitUntilReady (true, 3000) != 1)
            break;
        // Passing false takes whatever has arrived; waiting for a full buffer would hang on a
        // short request.
        const int n = connection.read (buffer, (int) sizeof (buffer), false);
        if (n <= 0)
            break;
        head.append (buffer, (size_t) n);
        // Searches everything read so far, so a blank line split between two reads is still found.
        if (head.toString().contains ("\r\n\r\n"))
            break;
    }

    const auto request = head.toString();
    {
        const std::lock_guard<std::mutex> guard (lock);
        requests.add (request);
    }

    // Takes the second word of the first line: "GET /hop/2 HTTP/1.1" gives "/hop/2".
    const auto path = request.upToFirstOccurrenceOf ("\r\n", false, false)
                          .fromFirstOccurrenceOf (" ", false, false)
                          .upToFirstOccurrenceOf (" ", false, false);
    const auto reply = replyFor (path);

    if (reply.stall)
    {
        // Hold the connection open without a byte until the test stops the server (at most 20 s).
        for (int i = 0; i < 2000 && ! stopping.load(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        return;
    }

    // Converted to bytes first, because Content-Length counts bytes and a character outside ASCII
    // takes more than one.
    const auto body = reply.body.toStdString();
    juce::String response;
    response << "HTTP/1.1 " << reply.status << " " << reasonFor (reply.status) << "\r\n"
             << "Content-Type: " << reply.contentType << "\r\n"
             << "Content-Length: " << (int) body.size() << "\r\n"
             << "Connection: close\r\n";
    if (reply.location.isNotEmpty())
        response << "Location: " << reply.location << "\r\n";
    response << "\r\n";

    const auto headText = response.toStdString();
    connection.write (headText.data(), (int) headText.size());
    size_t sent = 0;
    while (sent < body.size())
    {
        // A write may take less than it was offered, so the loop moves on by what was sent. With
        // full writes, 150000 bytes go out as 65536, 65536 and 18928.
        const int n = connection.write (body.data() + sent, (int) juce::jmin ((size_t) 65536, body.size() - sent));
        if (n <= 0)
            break;
        sent += (size_t) n;
    }
}
