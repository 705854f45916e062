#pragma once

#include <cstddef>

// The allocator of the FerrovaneHostAllocations program. The program replaces the C
// allocator and operator new with wrappers around glibc's own; a hosted plug-in's library
// binds to them too (the program exports them), so what the plug-in allocates passes
// through here like what the host allocates.
//
// The wrappers count what chosen threads allocate, and where from. They can also hold a
// thread inside an allocation it makes from a chosen library's code, which lets a test
// stop a plug-in's own thread in the middle of its work and see what the host may do
// meanwhile.
namespace host::allocator
{
//==============================================================================
// Counting. Only the calling thread's allocations count while its counting is on.
void countOnThisThread (bool on) noexcept;
bool isCountingOnThisThread() noexcept;

// Every allocation counted so far, on any thread.
long countedSoFar() noexcept;

// The return addresses of the first counted allocations since forgetCallers.
constexpr size_t maxCallers = 64;
void forgetCallers() noexcept;
size_t callersKept() noexcept;
const void* caller (size_t index) noexcept;

//==============================================================================
// Holding a thread. After holdNextNewFrom, the next operator new called from code in
// [codeBegin, codeEnd) on any thread but the calling one waits inside the allocator, before
// it allocates, until release. One hold at a time.
void holdNextNewFrom (const void* codeBegin, const void* codeEnd) noexcept;

// Waits until a thread is held, at most timeoutMs milliseconds; true when one is.
bool waitUntilHeld (int timeoutMs) noexcept;
bool isHolding() noexcept;

// Lets the held thread go on (and disarms a hold that caught nothing yet).
void release() noexcept;
} // namespace host::allocator
