/*
 * Runs framework threads one at a time on real threads that share a single token: `running` names
 * the thread allowed to run, and each thread waits on the condition variable until it is named.
 * hostRunScheduler loops on one host thread: it runs posted work and any due vertical-blank hooks,
 * wakes blocked threads whose time has come or whose condition holds, and hands the token to the
 * ready thread with the lowest priority number, taking the oldest ready thread on a tie. It then
 * waits until that thread gives the token back by blocking, yielding, finishing or stopping. When
 * nothing is ready, it advances the virtual clock or sleeps until the next event.
 */
#include "Scheduler.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Clock.h"
#include "Log.h"

namespace host {
namespace {

// The wake time of a wait with no deadline; nextEventTime never picks it over the next vertical
// blank.
constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

// Vertical blank n falls at floor(n * 50000 / 3) microseconds: 60 Hz on a microsecond clock.
uint64_t vblankTime(uint64_t n) { return n * 50000u / 3u; }

// At most one thread is Running, the one named by `running`. Done is set when the body returns.
enum class State { Ready, Blocked, Running, Done };

// readySequence orders ready threads of equal priority. block sets wakeTime and predicate, and
// makeReady clears them. timedOut tells hostWaitFor how the last wait ended.
struct Thread {
    ThreadId id = kNoThread;
    std::string name;
    int priority = 0;
    State state = State::Ready;
    uint64_t readySequence = 0;
    uint64_t wakeTime = kNever;
    std::function<bool()> predicate;
    bool timedOut = false;
};

// count adds up notifications between checks and arg keeps only the latest one. The body runs only
// on the owner thread, inside hostCheckCallbacks.
struct Callback {
    std::string name;
    ThreadId owner = kNoThread;
    std::function<int(int, int)> body;
    int count = 0;
    int arg = 0;
    bool deleted = false;
};

// One scheduler per process. It is never destroyed: threads frozen by a stop keep waiting on it until the
// process ends.
struct Scheduler {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<Thread>> threads;
    std::vector<Callback> callbacks;
    // The token holder; null means control is with the scheduler loop.
    Thread *running = nullptr;
    uint64_t readySequence = 0;
    bool active = false;
    bool stopRequested = false;
    int stopResult = 0;
    std::deque<std::function<void()>> posts;
    uint32_t vblanks = 0;
    // Hooks paired with their handles, run in the order they were added.
    std::vector<std::pair<int, VblankHook>> hooks;
    int nextHookHandle = 1;
};

Scheduler &sched() {
    static Scheduler *instance = new Scheduler;
    return *instance;
}

// Null on threads the scheduler did not create, so blocking calls made there are ignored.
thread_local Thread *tSelf = nullptr;

// Gives the token back and waits until the scheduler hands it to this thread again. Called with the lock.
void switchAway(std::unique_lock<std::mutex> &lock, Thread *self) {
    Scheduler &s = sched();
    s.running = nullptr;
    s.changed.notify_all();
    // The wait also needs no stop to be pending, so after a stop no thread resumes and every
    // framework thread stays parked.
    s.changed.wait(lock, [&] { return s.running == self && !s.stopRequested; });
}

void block(uint64_t wakeTime, std::function<bool()> predicate) {
    Thread *self = tSelf;
    if (!self) {
        hostLog("host: a blocking call outside a framework thread is ignored\n");
        return;
    }
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    // The state is set before the token is given up, so the loop's next wakeThreads pass already
    // sees this thread as blocked.
    self->state = State::Blocked;
    self->wakeTime = wakeTime;
    self->predicate = std::move(predicate);
    self->timedOut = false;
    switchAway(lock, self);
}

// Each call takes a new sequence number, so a thread that yields goes behind others of its
// priority. For example, if A and B are both priority 10 with sequences 5 and 6 and A yields, A
// gets 7 and B runs next.
void makeReady(Scheduler &s, Thread &t) {
    t.state = State::Ready;
    t.readySequence = ++s.readySequence;
    t.predicate = nullptr;
    t.wakeTime = kNever;
}

// A new thread is ready from creation, but its body does not start until the loop hands it the
// token. When the body returns, the thread marks itself done and gives the token back.
void threadMain(Thread *self, std::function<void()> body) {
    Scheduler &s = sched();
    tSelf = self;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.changed.wait(lock, [&] { return s.running == self && !s.stopRequested; });
    }
    body();
    std::unique_lock<std::mutex> lock(s.mutex);
    self->state = State::Done;
    s.running = nullptr;
    s.changed.notify_all();
}

// Runs the due vertical blanks (hooks run without the lock: they call into the host freely).
void runDueVblanks(std::unique_lock<std::mutex> &lock) {
    Scheduler &s = sched();
    // The loop catches up: if the clock has jumped to 50000 µs with no vertical blank run yet,
    // vertical blanks 1, 2 and 3 run here in order. The hooks are copied, so adding or removing a
    // hook from inside one does not disturb the pass.
    while (!s.stopRequested && vblankTime(uint64_t(s.vblanks) + 1) <= hostTimeUs()) {
        uint32_t n = ++s.vblanks;
        auto hooks = s.hooks;
        lock.unlock();
        for (auto &hook : hooks)
            hook.second(n);
        lock.lock();
    }
}

// Work runs in posting order on the loop's thread without the lock, so it may post again; anything
// posted meanwhile runs in this same pass.
void runPosts(std::unique_lock<std::mutex> &lock) {
    Scheduler &s = sched();
    while (!s.posts.empty()) {
        auto work = std::move(s.posts.front());
        s.posts.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

// Wakes blocked threads whose time came or whose condition holds. No framework thread runs meanwhile,
// so the predicates may read framework data; they run without the lock.
void wakeThreads(std::unique_lock<std::mutex> &lock) {
    Scheduler &s = sched();
    uint64_t now = hostTimeUs();
    for (auto &tp : s.threads) {
        Thread &t = *tp;
        if (t.state != State::Blocked)
            continue;
        bool wake = false;
        if (t.predicate) {
            auto predicate = t.predicate;
            lock.unlock();
            wake = predicate();
            lock.lock();
        }
        // The condition is tried before the deadline. timedOut is set only for a wait that had a
        // condition, so a plain delay never reports a timeout.
        if (!wake && t.wakeTime <= now) {
            wake = true;
            t.timedOut = bool(t.predicate);
        }
        if (wake) {
            bool timedOut = t.timedOut;
            makeReady(s, t);
            t.timedOut = timedOut;
        }
    }
}

// A lower number means a higher priority: between priorities 16 and 17, 16 runs.
Thread *pickReady() {
    Scheduler &s = sched();
    Thread *best = nullptr;
    for (auto &tp : s.threads) {
        Thread &t = *tp;
        if (t.state != State::Ready)
            continue;
        if (!best || t.priority < best->priority ||
            (t.priority == best->priority && t.readySequence < best->readySequence))
            best = &t;
    }
    return best;
}

// Waits on a condition alone contribute kNever, so they are tried again at least at every vertical
// blank.
uint64_t nextEventTime() {
    Scheduler &s = sched();
    uint64_t next = vblankTime(uint64_t(s.vblanks) + 1);
    for (auto &tp : s.threads)
        if (tp->state == State::Blocked)
            next = std::min(next, tp->wakeTime);
    return next;
}

} // namespace

ThreadId hostThreadCreate(const std::string &name, int priority, std::function<void()> body) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    auto thread = std::make_unique<Thread>();
    // The id is the index in `threads`. Entries are never removed, so ids are not reused, and the
    // unique_ptr keeps the Thread at one address as the vector grows.
    thread->id = ThreadId(s.threads.size());
    thread->name = name;
    thread->priority = priority;
    makeReady(s, *thread);
    Thread *raw = thread.get();
    s.threads.push_back(std::move(thread));
    std::thread(threadMain, raw, std::move(body)).detach();
    return raw->id;
}

ThreadId hostThreadSelf() { return tSelf ? tSelf->id : kNoThread; }

int hostThreadPriority(ThreadId id) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    // -1 for an id that was never created.
    if (id < 0 || id >= ThreadId(s.threads.size()))
        return -1;
    return s.threads[size_t(id)]->priority;
}

void hostThreadSetPriority(ThreadId id, int priority) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (id >= 0 && id < ThreadId(s.threads.size()))
        s.threads[size_t(id)]->priority = priority;
}

const char *hostThreadName(ThreadId id) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (id < 0 || id >= ThreadId(s.threads.size()))
        return "";
    return s.threads[size_t(id)]->name.c_str();
}

// Even a delay of 0 gives up the token; the thread is woken on the loop's next pass and then
// queues behind ready threads of its own priority.
void hostDelay(uint64_t microseconds) { block(hostTimeUs() + microseconds, nullptr); }

void hostWaitUntilTime(uint64_t microsecondTick) {
    // A deadline already past still yields, so the call remains a switch point.
    if (hostTimeUs() >= microsecondTick) {
        hostYield();
        return;
    }
    block(microsecondTick, nullptr);
}

void hostYield() {
    Thread *self = tSelf;
    if (!self)
        return;
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    makeReady(s, *self);
    switchAway(lock, self);
}

void hostWaitVblank() {
    Scheduler &s = sched();
    uint32_t target;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        target = s.vblanks + 1;
    }
    // Waits for the first vertical blank after the call; there is no deadline, only the count.
    block(kNever, [target, &s] { return s.vblanks >= target; });
}

// A condition that already holds returns at once without giving up the token. A timeout of 0 waits
// forever. The result is false only when the deadline woke the thread while the condition was
// still false.
bool hostWaitFor(const std::function<bool()> &predicate, uint64_t timeoutMicroseconds) {
    if (predicate())
        return true;
    uint64_t wake = timeoutMicroseconds ? hostTimeUs() + timeoutMicroseconds : kNever;
    block(wake, predicate);
    return !(tSelf && tSelf->timedOut);
}

CallbackId hostCallbackCreate(const std::string &name, std::function<int(int, int)> body) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    Callback cb;
    cb.name = name;
    cb.owner = tSelf ? tSelf->id : kNoThread;
    cb.body = std::move(body);
    s.callbacks.push_back(std::move(cb));
    return CallbackId(s.callbacks.size() - 1);
}

void hostCallbackDelete(CallbackId id) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (id >= 0 && id < CallbackId(s.callbacks.size()))
        s.callbacks[size_t(id)].deleted = true;
}

// Only counts; the body runs later, when the owner thread checks. Notifying with arg 1 and then 2
// before a check calls body(2, 2).
void hostCallbackNotify(CallbackId id, int arg) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (id < 0 || id >= CallbackId(s.callbacks.size()) || s.callbacks[size_t(id)].deleted)
        return;
    Callback &cb = s.callbacks[size_t(id)];
    cb.count++;
    cb.arg = arg;
}

// The lock is taken again for each entry and the body runs without it, so a callback body may
// create or notify callbacks. Returns how many bodies ran.
int hostCheckCallbacks() {
    Thread *self = tSelf;
    if (!self)
        return 0;
    hostYield(); // a callback check is a switch point, as on the console
    Scheduler &s = sched();
    int ran = 0;
    for (size_t i = 0;; ++i) {
        std::function<int(int, int)> body;
        int count = 0, arg = 0;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            if (i >= s.callbacks.size())
                break;
            Callback &cb = s.callbacks[i];
            if (cb.deleted || cb.owner != self->id || cb.count == 0)
                continue;
            body = cb.body;
            count = cb.count;
            arg = cb.arg;
            cb.count = 0;
        }
        body(count, arg);
        ++ran;
    }
    return ran;
}

uint32_t hostVblankCount() {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.vblanks;
}

int hostAddVblankHook(VblankHook hook) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Handles start at 1, so a caller can keep 0 to mean that no hook is registered.
    int handle = s.nextHookHandle++;
    s.hooks.emplace_back(handle, std::move(hook));
    return handle;
}

void hostRemoveVblankHook(int handle) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.hooks.erase(std::remove_if(s.hooks.begin(), s.hooks.end(), [&](auto &h) { return h.first == handle; }),
                  s.hooks.end());
}

// Lets a framework thread run due vertical blanks on its own thread while it holds the token.
void hostRunDueInterrupts() {
    if (!tSelf)
        return;
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    runDueVblanks(lock);
}

void hostPost(std::function<void()> work) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.posts.push_back(std::move(work));
    // Wakes the loop's idle wait, so the posted work runs without waiting for the next event time.
    s.changed.notify_all();
}

int hostRunScheduler() {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.active = true;
    for (;;) {
        runPosts(lock);
        runDueVblanks(lock);
        if (s.stopRequested)
            break;
        wakeThreads(lock);
        if (Thread *t = pickReady()) {
            t->state = State::Running;
            s.running = t;
            s.changed.notify_all();
            // The loop sleeps here until the chosen thread hands the token back.
            s.changed.wait(lock, [&] { return s.running == nullptr; });
            continue;
        }
        bool anyAlive = std::any_of(s.threads.begin(), s.threads.end(),
                                    [](auto &t) { return t->state != State::Done; });
        if (!anyAlive)
            break;
        // Work may have been posted while the conditions ran without the lock; go round again
        // before idling.
        if (!s.posts.empty())
            continue;
        uint64_t next = nextEventTime();
        if (hostClockIsVirtual()) {
            // On a virtual clock, time jumps straight to the next event instead of passing.
            hostClockAdvanceTo(next);
        } else {
            uint64_t now = hostTimeUs();
            if (next > now)
                s.changed.wait_for(lock, std::chrono::microseconds(next - now),
                                   [&] { return !s.posts.empty() || s.stopRequested; });
        }
    }
    s.active = false;
    // Returns the stop result, or 0 when every thread has finished without a stop.
    return s.stopResult;
}

void hostStopScheduler(int result) {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    // The first stop's result is kept; later stops only wake waiters.
    if (!s.stopRequested) {
        s.stopRequested = true;
        s.stopResult = result;
    }
    s.changed.notify_all();
    if (tSelf) {
        // A framework thread that stops the machine freezes here until the process ends.
        s.running = nullptr;
        s.changed.notify_all();
        // A framework thread that calls this gives up the token and never returns.
        s.changed.wait(lock, [] { return false; });
    }
}

// True only while the loop runs and no stop has been asked for.
bool hostSchedulerRunning() {
    Scheduler &s = sched();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.active && !s.stopRequested;
}

} // namespace host
