// The console's thread model on a multicore host.
//
// The console runs one thread at a time by strict priority, and the framework shares single bytes between
// its threads without locks. Here every framework thread ("user_main", "PCM Playback", "qzWOCEP") is a
// std::thread gated by one token: exactly one of them runs at a time, the ready thread with the lowest
// priority number wins (first come first served among equals), and switches happen only inside host calls
// that block. Interrupt-time work (the vertical-blank handler, pad sampling, presentation, completions
// posted by host-internal threads) runs on the scheduler between thread runs, never beside a thread.
//
// Host-internal threads (SDL, socket readers) never touch framework data: they hand work to the scheduler
// with hostPost, which runs it at the next switch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace host {

using ThreadId = int;
constexpr ThreadId kNoThread = -1;

// Starts a framework thread, ready to run at its priority. Returns its id.
ThreadId hostThreadCreate(const std::string &name, int priority, std::function<void()> body);
ThreadId hostThreadSelf();
int hostThreadPriority(ThreadId id);
void hostThreadSetPriority(ThreadId id, int priority); // takes effect at the next switch
const char *hostThreadName(ThreadId id);

// Blocking calls: each gives the token back until its condition holds.
void hostDelay(uint64_t microseconds);
void hostWaitUntilTime(uint64_t microsecondTick); // the busy-waits of the console become this
void hostYield();                                 // lets an equal or higher priority ready thread run
void hostWaitVblank();                            // until the next vertical blank has been handled
// Blocks until predicate() is true. The predicate is evaluated on the scheduler at every switch, so it
// may read framework data. Returns false when the timeout (microseconds, 0 = none) expired first.
bool hostWaitFor(const std::function<bool()> &predicate, uint64_t timeoutMicroseconds = 0);

// Kernel callbacks: notified from anywhere on the scheduler side, run only when their owner thread calls
// hostCheckCallbacks (as the console runs callbacks only at callback checks).
using CallbackId = int;
CallbackId hostCallbackCreate(const std::string &name, std::function<int(int count, int arg)> body);
void hostCallbackDelete(CallbackId id);
void hostCallbackNotify(CallbackId id, int arg);
int hostCheckCallbacks(); // runs the calling thread's pending callbacks; returns how many ran

// Vertical blank at 60 Hz: vblank n falls at floor(n * 50000 / 3) microseconds of the clock.
uint32_t hostVblankCount();
// Interrupt-time hooks, called on the scheduler at every vertical blank in registration order. The
// framework's handler is one of them; pad sampling and presentation are others.
using VblankHook = std::function<void(uint32_t vblank)>;
int hostAddVblankHook(VblankHook hook);
void hostRemoveVblankHook(int handle);

// Runs the vertical blanks that fell due while the running thread used virtual time (hostChargeTime), as
// interrupts would have run during that time.
void hostRunDueInterrupts();

// Thread-safe: runs `work` on the scheduler at the next switch (wakes an idle scheduler).
void hostPost(std::function<void()> work);

// Runs the scheduler on the calling (process) thread until every framework thread has ended or
// hostStopScheduler was called. Returns the value given to hostStopScheduler (0 when threads ended).
int hostRunScheduler();
void hostStopScheduler(int result); // from a framework thread or the scheduler; framework threads freeze
bool hostSchedulerRunning();

} // namespace host
