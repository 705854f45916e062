#pragma once

#include "editor/browser/UpdateReply.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

// The update check: asks the maker's web host for the update document on a background
// thread and keeps what the last check found. The window owns one, starts it from the gear
// menu, reads its state for the menu item and the gear's dot, and shows its cards.
//
// Everything but the request runs on the message thread. The request thread holds no
// reference to its owner: its result is posted back and dropped when the owner is gone.
// Destroying the owner cancels its request; the thread itself is joined before the
// plug-in's code is unloaded, so it never runs code that is no longer there.
class UpdateCheck
{
public:
    enum class Status
    {
        none = 0,     // no result yet (also after a check that found a newer version)
        upToDate = 1, // the last check found no newer version
        failed = 2    // the last check got no usable reply
    };

    // A message card for the window's confirm overlay.
    struct Card
    {
        juce::String title, message, okText, cancelText;
        bool warning = false;
    };

    UpdateCheck();
    ~UpdateCheck();

    // Called on the message thread whenever the state below changes (the window repaints).
    std::function<void()> onStateChanged;
    // Called on the message thread with a card to show ("up to date", "couldn't check").
    std::function<void (const Card&)> onCard;

    // Starts a check: status back to none, running, request launched.
    void start();

    bool isRunning() const noexcept { return running.load(); }
    Status getStatus() const noexcept { return status; }
    bool isUpdateAvailable() const noexcept { return updateAvailable; }
    const juce::String& getLatestVersion() const noexcept { return latestVersion; }
    const juce::String& getDownloadUrl() const noexcept { return downloadUrl; }
    const juce::String& getReleaseNotesUrl() const noexcept { return releaseNotesUrl; }

    // The page the gear's update item opens: the download link, else the release notes,
    // else the product page (links are checked again when they are opened).
    juce::String getUpdatePageUrl() const;

    // Takes the body of a reply ("" for any failure) as the request thread delivers it.
    void handleReplyBody (const juce::String& body);

    // The request itself, blocking: a GET with "Accept: application/json", a 2500 ms
    // connection timeout and at most 5 redirects. Returns the body of a 2xx reply of at most
    // maxBodyBytes, else "". A request cancelled through the token returns "" at once.
    struct CancelToken;
    static constexpr int maxBodyBytes = 64 * 1024;
    static juce::String fetchDocument (const juce::URL& url, CancelToken* token = nullptr);

    // Waits up to timeoutMs for every request thread of the process to end and joins the
    // ended ones; true when none is left. The library's unload waits the same way.
    static bool waitForRequestThreads (int timeoutMs);

    static const Card& upToDateCard();
    static const Card& failedCard();

private:
    void deliver (int generation, const juce::String& body);

    std::atomic<bool> running { false };
    Status status = Status::none;
    bool updateAvailable = false;
    juce::String latestVersion, downloadUrl, releaseNotesUrl;

    int generation = 0;
    std::shared_ptr<CancelToken> pendingRequest;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UpdateCheck)
    JUCE_DECLARE_NON_COPYABLE (UpdateCheck)
};
