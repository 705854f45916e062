/*
 * Fetches the update document on a background thread and turns the reply into state and message
 * cards on the message thread. start() launches a request through RequestThreads; its body comes
 * back by callAsync to deliver(), which drops outdated replies and passes the rest to
 * handleReplyBody(). A CancelToken shared by owner, thread and registry is the one object they use
 * to stop a request. A generation number and a weak reference cover results that were already
 * posted when a newer check began or the owner went away.
 */
#include "editor/browser/UpdateCheck.h"

#include "editor/browser/MakerWebHost.h"
#include "editor/browser/UpdateEndpoint.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// Lets the owner (or the library's unload) stop a request that is waiting on the network.
struct UpdateCheck::CancelToken
{
    void cancel()
    {
        // The lock is held during the stream's cancel, so detach() cannot return, and the stream
        // cannot be destroyed, until that call is over.
        const std::lock_guard<std::mutex> guard (lock);
        cancelled = true;
        if (stream != nullptr)
            stream->cancel();
    }

    bool attach (juce::WebInputStream& s)
    {
        const std::lock_guard<std::mutex> guard (lock);
        // A cancel that came before the stream existed is noticed here, and the request never
        // connects.
        if (cancelled)
            return false;
        stream = &s;
        return true;
    }

    void detach()
    {
        const std::lock_guard<std::mutex> guard (lock);
        stream = nullptr;
    }

    bool isCancelled()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return cancelled;
    }

private:
    std::mutex lock;
    // Not owned; it points to a local of fetchDocument and is valid only between attach() and
    // detach().
    juce::WebInputStream* stream = nullptr;
    bool cancelled = false;
};

namespace
{
// Every request thread of the process, kept joinable. Ended threads are joined when the next
// one starts; the object's destruction (when the library is unloaded) cancels the requests
// still running and joins their threads, so none outlives the code it runs.
class RequestThreads
{
public:
    static RequestThreads& instance()
    {
        static RequestThreads threads;
        return threads;
    }

    void launch (std::shared_ptr<UpdateCheck::CancelToken> token, std::function<void()> job)
    {
        joinEnded();

        // Shared by the thread and its entry. It is set as the thread's last step, so joining a
        // thread marked done takes hardly any time.
        auto done = std::make_shared<std::atomic<bool>> (false);
        std::thread thread ([job = std::move (job), done]
                            {
                                job();
                                done->store (true);
                            });

        const std::lock_guard<std::mutex> guard (lock);
        entries.push_back ({ std::move (thread), std::move (done), std::move (token) });
    }

    bool waitForAll (int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        for (;;)
        {
            // Tested before the deadline, so a timeout of 0 still makes one pass and joins what
            // has ended.
            if (joinEnded() == 0)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    ~RequestThreads()
    {
        std::vector<Entry> remaining;
        {
            const std::lock_guard<std::mutex> guard (lock);
            remaining.swap (entries);
        }
        // Cancel them all before joining any, so the threads wind down together instead of one
        // after another.
        for (auto& e : remaining)
            e.token->cancel();
        for (auto& e : remaining)
            if (e.thread.joinable())
                e.thread.join();
    }

private:
    struct Entry
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::shared_ptr<UpdateCheck::CancelToken> token;
    };

    // Joins the threads that have ended; returns how many are still running.
    size_t joinEnded()
    {
        // Ended entries are moved out under the lock and joined after it is released. With three
        // entries and one done, one is joined and 2 is returned.
        std::vector<Entry> ended;
        size_t stillRunning = 0;
        {
            const std::lock_guard<std::mutex> guard (lock);
            for (auto it = entries.begin(); it != entries.end();)
            {
                if (it->done->load())
                {
                    ended.push_back (std::move (*it));
                    it = entries.erase (it);
                }
                else
                {
                    ++it;
                }
            }
            stillRunning = entries.size();
        }
        for (auto& e : ended)
            e.thread.join();
        return stillRunning;
    }

    std::mutex lock;
    std::vector<Entry> entries;
};

UpdateCheck::Card makeCard (const juce::String& message, bool warning)
{
    return { "Update", message, "OK", {}, warning };
}
} // namespace

UpdateCheck::UpdateCheck() = default;

// Runs on the message thread, as deliver() does, so a posted result is handled either before this
// or not at all.
UpdateCheck::~UpdateCheck()
{
    // The posted result finds no owner; the request itself need not run on.
    if (pendingRequest != nullptr)
        pendingRequest->cancel();
    masterReference.clear();
}

const UpdateCheck::Card& UpdateCheck::upToDateCard()
{
    static const Card card = makeCard ("Ferrovane is up to date.", false);
    return card;
}

const UpdateCheck::Card& UpdateCheck::failedCard()
{
    // The bytes e2 80 99 are a curly apostrophe in UTF-8; CharPointer_UTF8 is needed because a
    // plain char literal is taken as ASCII by juce::String.
    static const Card card = makeCard (juce::String (juce::CharPointer_UTF8 ("Couldn\xe2\x80\x99t check for updates.\n"
                                                                           "Please check your internet connection and try again.")),
                                       true);
    return card;
}

void UpdateCheck::start()
{
    // Only the status is reset: an update found earlier stays available, with its links, while the
    // new check runs.
    status = Status::none;
    running.exchange (true);
    if (onStateChanged)
        onStateChanged();

    if (pendingRequest != nullptr)
        pendingRequest->cancel();

    auto token = std::make_shared<CancelToken>();
    pendingRequest = token;
    // Cancelling cannot recall a reply already posted. If check 1 has posted and check 2 starts,
    // generation is 2, deliver (1, ...) returns early and the state stays running until reply 2.
    const int thisGeneration = ++generation;
    juce::WeakReference<UpdateCheck> owner (this);
    const auto url = ferrovane::web::updateDocumentUrl();

    RequestThreads::instance().launch (token, [owner, token, thisGeneration, url]() mutable
    {
        const auto body = fetchDocument (url, token.get());
        if (token->isCancelled())
            return;

        // An empty body is posted too; otherwise a failed request would leave the check running
        // for good.
        juce::MessageManager::callAsync ([owner, thisGeneration, body]() mutable
        {
            if (auto* check = owner.get())
                check->deliver (thisGeneration, body);
        });
    });
}

void UpdateCheck::deliver (int requestGeneration, const juce::String& body)
{
    if (requestGeneration != generation)
        return;
    pendingRequest.reset();
    handleReplyBody (body);
}

void UpdateCheck::handleReplyBody (const juce::String& body)
{
    using Outcome = ferrovane::update::UpdateReply::Outcome;

    running.store (false);
    const auto reply = ferrovane::update::interpretUpdateReply (body, ferrovane::web::pluginVersion);

    switch (reply.outcome)
    {
        case Outcome::failed:
            // updateAvailable and the links are left alone, so a failed check does not hide an
            // update found before.
            status = Status::failed;
            break;
        case Outcome::upToDate:
            updateAvailable = false;
            status = Status::upToDate;
            break;
        case Outcome::newer:
            // A newer version is signalled by updateAvailable, not by the status, and shows no
            // card.
            status = Status::none;
            updateAvailable = true;
            latestVersion = reply.version;
            downloadUrl = reply.downloadUrl;
            releaseNotesUrl = reply.releaseNotesUrl;
            break;
    }

    // Repaint first: the card's owner may be destroyed by the card's own callback later.
    if (onStateChanged)
        onStateChanged();

    // The cards are static objects, so the reference stays valid even if the callback destroys
    // this check.
    if (reply.outcome != Outcome::newer && onCard)
        onCard (reply.outcome == Outcome::failed ? failedCard() : upToDateCard());
}

juce::String UpdateCheck::getUpdatePageUrl() const
{
    if (downloadUrl.isNotEmpty())
        return downloadUrl;
    if (releaseNotesUrl.isNotEmpty())
        return releaseNotesUrl;
    return ferrovane::web::productPageUrl();
}

juce::String UpdateCheck::fetchDocument (const juce::URL& url, CancelToken* token)
{
    juce::WebInputStream stream (url, false);
    stream.withExtraHeaders ("Accept: application/json\r\n")
        .withConnectionTimeout (2500)
        .withNumRedirectsToFollow (5);

    // Attached before connecting, so that cancel() can interrupt the connection attempt as well as
    // the reading.
    if (token != nullptr && ! token->attach (stream))
        return {};

    juce::String body;
    if (stream.connect (nullptr))
    {
        const int code = stream.getStatusCode();
        if (code >= 200 && code <= 299)
        {
            juce::MemoryBlock data;
            char buffer[4096];
            bool tooLong = false;

            while (! stream.isExhausted())
            {
                const int n = stream.read (buffer, (int) sizeof (buffer));
                if (n <= 0)
                    break;
                // Checked before appending, so data never exceeds the limit: a body of exactly
                // 65536 bytes passes, and one more byte discards it whole.
                if (data.getSize() + (size_t) n > (size_t) maxBodyBytes)
                {
                    tooLong = true;
                    break;
                }
                data.append (buffer, (size_t) n);
            }

            // A read error also discards what has arrived, so a truncated document is not passed
            // on.
            if (! tooLong && ! stream.isError())
                body = data.toString();
        }
    }

    if (token != nullptr)
    {
        // Must happen before the stream goes out of scope, since the token holds a bare pointer to
        // it. The cancel test follows, so a body completed just before the cancel is dropped too.
        token->detach();
        if (token->isCancelled())
            return {};
    }
    return body;
}

bool UpdateCheck::waitForRequestThreads (int timeoutMs)
{
    // Covers the requests of each UpdateCheck in the process, not just one owner's, and blocks the
    // calling thread meanwhile.
    return RequestThreads::instance().waitForAll (timeoutMs);
}
