/*
 * Stands in for the C allocation functions and operator new and delete, passing each request on to
 * glibc's internal entry points. On the way, a request is counted if its thread has counting
 * switched on, and a request through operator new may also be stopped until release is called.
 * Counting uses relaxed atomics shared by all threads, while the hold is a small handshake of two
 * flags: holdArmed says a catch is wanted, holding says a thread is caught.
 */
#include "ReplacedAllocator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <new>
#include <thread>

#include <pthread.h>

// The wrappers must call these names rather than malloc and free, which would lead straight back
// into the wrappers.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
// Everything here is constant-initialised: the wrappers run before any constructor, and on
// threads that outlive the program's static objects.
thread_local bool countingOnThisThread = false;
std::atomic<long> allocations { 0 };

// A slot is written only once its index has been claimed from callersSeen, so two threads never
// write the same slot until forgetCallers restarts the numbering.
std::array<std::atomic<const void*>, host::allocator::maxCallers> callers {};
std::atomic<size_t> callersSeen { 0 };

// The hold: armed by a test thread, caught by the first operator new from the chosen code.
std::atomic<bool> holdArmed { false };
std::atomic<bool> holding { false };
std::atomic<const void*> holdCodeBegin { nullptr };
std::atomic<const void*> holdCodeEnd { nullptr };
std::atomic<pthread_t> holdArmedBy {};

inline void noteAllocation (const void* caller) noexcept
{
    if (! countingOnThisThread)
        return;

    allocations.fetch_add (1, std::memory_order_relaxed);
    // The index goes on rising past the last slot: the 65th caller gets index 64 and is counted
    // but not stored.
    const auto index = callersSeen.fetch_add (1, std::memory_order_relaxed);
    if (index < host::allocator::maxCallers)
        callers[index].store (caller, std::memory_order_relaxed);
}

// Sleeps rather than waiting on a condition variable: the held thread may be one that the
// program never joins, and nothing here may need destroying at exit.
void holdIfChosen (const void* caller) noexcept
{
    if (! holdArmed.load (std::memory_order_acquire))
        return;

    // The arming thread is let through, since it is the one that later waits for the hold and
    // would otherwise block itself.
    if (caller < holdCodeBegin.load() || caller >= holdCodeEnd.load()
        || pthread_equal (pthread_self(), holdArmedBy.load()) != 0)
        return;

    // Several threads may get this far at once; the exchange lets just one of them take the hold,
    // and the others carry on allocating.
    bool armed = true;
    if (! holdArmed.compare_exchange_strong (armed, false))
        return;

    holding = true;
    while (holding.load())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

void* countedNew (size_t size, const void* caller)
{
    // The hold comes before the allocation, so a held thread has neither been counted nor received
    // memory yet.
    holdIfChosen (caller);
    noteAllocation (caller);
    // operator new must return a distinct non-null pointer even for size 0, so one byte is
    // requested then.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace host::allocator
{
void countOnThisThread (bool on) noexcept { countingOnThisThread = on; }
bool isCountingOnThisThread() noexcept { return countingOnThisThread; }
long countedSoFar() noexcept { return allocations.load(); }
// Only the counter goes back to 0. Old addresses stay in the slots, so read no index at or beyond
// callersKept.
void forgetCallers() noexcept { callersSeen = 0; }
size_t callersKept() noexcept { return std::min (callersSeen.load(), maxCallers); }
const void* caller (size_t index) noexcept { return index < maxCallers ? callers[index].load() : nullptr; }

void holdNextNewFrom (const void* codeBegin, const void* codeEnd) noexcept
{
    holdCodeBegin = codeBegin;
    holdCodeEnd = codeEnd;
    holdArmedBy = pthread_self();
    // The release store comes last and pairs with the acquire load in holdIfChosen: a thread that
    // sees the flag also sees the range and the arming thread set above.
    holdArmed.store (true, std::memory_order_release);
}

bool waitUntilHeld (int timeoutMs) noexcept
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! holding.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    // After a timeout the hold is still armed and could catch a thread later, so the caller should
    // call release.
    return holding.load();
}

bool isHolding() noexcept { return holding.load(); }

void release() noexcept
{
    // Disarming comes first, so that the freed thread's next allocation is not caught again.
    holdArmed = false;
    holding = false;
}
} // namespace host::allocator

// A macro, because the return address has to be taken in the replaced function itself; taken in a
// helper function, it could point into this program instead of at the real caller.
#define FERROVANE_CALLER __builtin_return_address (0)

extern "C"
{
void* malloc (size_t size)
{
    noteAllocation (FERROVANE_CALLER);
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteAllocation (FERROVANE_CALLER);
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    noteAllocation (FERROVANE_CALLER);
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size)
{
    noteAllocation (FERROVANE_CALLER);
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation (FERROVANE_CALLER);
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteAllocation (FERROVANE_CALLER);
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

void free (void* p) { __libc_free (p); }
}

// operator new made here, rather than inside libstdc++, records its real caller.
void* operator new (size_t size) { return countedNew (size, FERROVANE_CALLER); }
void* operator new[] (size_t size) { return countedNew (size, FERROVANE_CALLER); }
// The nothrow forms skip countedNew, because they report failure by returning null where it would
// throw.
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    holdIfChosen (FERROVANE_CALLER);
    noteAllocation (FERROVANE_CALLER);
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    holdIfChosen (FERROVANE_CALLER);
    noteAllocation (FERROVANE_CALLER);
    return __libc_malloc (size == 0 ? 1 : size);
}
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }
