// One lock-step exchange frame between two processes on the loopback medium, and on the local network
// medium between two network namespaces joined by a bridge (as root): the host's frame message, the
// client's answer, and the host taking it. Reports the round trip and the CPU time each process spends
// per frame. The third case is the local network after 200,000 announcements of made-up consoles: what a
// frame costs must not depend on how many strangers were heard (the client's CPU figure there includes
// taking the announcements in).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/Adhoc.h"
#include "tests/wireless/MadeUpConsoles.h"
#include "tests/wireless/TestNetwork.h"
#include "wireless/LockstepExchange.h"

namespace {

const uint8_t kAll[6] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const uint8_t kQuit = 9;

class MediumIo : public LockstepIo {
public:
    bool quit = false;
    bool Receive(sLockstepMessage *message, bool wait) override {
        for (int i = 0; i < 64; ++i) {
            uint8_t buffer[kLockstepReceiveSize];
            size_t length = sizeof buffer;
            if (host::hostAdhocReceive(buffer, &length, message->sender, wait ? 20000 : 0) != 0)
                return false;
            if (length == 1 && buffer[0] == kQuit)
                quit = true;
            if (ParseLockstepMessage(buffer, length, message))
                return true;
        }
        return false;
    }
    void Broadcast(const uint8_t *data, size_t length) override { host::hostAdhocSend(kAll, data, length); }
    bool SampleLocal(sPadRecord *pad) override {
        *pad = sPadRecord{0x10, 128, 128};
        return true;
    }
    bool HandOver(int32_t, const sPadRecord *) override { return true; }
    void RetryPause() override {}
    bool WlanOn() override { return true; }
    void Log(const char *) override {}
};

uint64_t cpuMicroseconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return uint64_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000u +
           uint64_t(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void waitEvent(int wanted) {
    int event = -1, error = 0;
    for (int i = 0; i < 500; ++i) {
        while (host::hostAdhocNextEvent(&event, &error))
            if (event == wanted)
                return;
        usleep(10000);
    }
}

const char kGroup[8] = {'b', '2', 'b', 'e', 'n', 'c', 'h', 0};

// The client process: joins the host's group and answers frame messages until told to stop.
[[noreturn]] void runClient(int reportFd, const TestNetwork *network) {
    if (network && !network->Enter(1))
        _exit(1);
    setenv("QVL_ADHOC_MAC", "02:00:00:00:be:02", 1);
    host::hostAdhocOpen();
    for (;;) {
        host::hostAdhocScan();
        waitEvent(host::kAdhocEventScanComplete);
        bool joined = false;
        for (const host::AdhocGroupInfo &g : host::hostAdhocScanResults())
            if (std::memcmp(g.name, kGroup, 8) == 0 && host::hostAdhocJoin(g) == 0) {
                waitEvent(host::kAdhocEventConnected);
                joined = true;
            }
        if (joined)
            break;
    }
    MediumIo io;
    LockstepConfig config;
    config.networkSlot = 1;
    config.inPlayMask = 0x3;
    uint32_t word = 0;
    LockstepExchange client(io, config, &word);
    uint64_t startCpu = cpuMicroseconds(RUSAGE_SELF);
    while (!io.quit)
        client.Pass();
    uint64_t used = cpuMicroseconds(RUSAGE_SELF) - startCpu;
    int32_t frames = client.Frame();
    (void)!write(reportFd, &used, sizeof used);
    (void)!write(reportFd, &frames, sizeof frames);
    host::hostAdhocClose();
    _exit(0);
}

void BM_LockstepFrameRoundTrip(benchmark::State &state) {
    char pattern[] = "/tmp/qvl-bench-adhoc-XXXXXX";
    setenv("QVL_ADHOC_DIR", mkdtemp(pattern), 1);
    std::unique_ptr<TestNetwork> network;
    if (state.range(0) != 0) {
        state.SetLabel(state.range(0) == 2 ? "local network, 200,000 made-up consoles heard" : "local network");
        network = std::make_unique<TestNetwork>(2);
        if (!network->Error().empty()) {
            state.SkipWithError(("no network of our own: " + network->Error()).c_str());
            return;
        }
        setenv("QVL_ADHOC_INTERFACE", "eth0", 1);
    } else {
        state.SetLabel("loopback");
        unsetenv("QVL_ADHOC_INTERFACE");
    }
    int fds[2];
    if (pipe(fds) != 0) {
        state.SkipWithError("pipe");
        return;
    }
    pid_t child = fork();
    if (child == 0)
        runClient(fds[1], network.get());
    setenv("QVL_ADHOC_MAC", "02:00:00:00:be:01", 1);
    if (network)
        network->Enter(0);
    host::hostAdhocOpen();
    if (network)
        network->Enter(-1);
    host::hostAdhocCreate(kGroup);
    waitEvent(host::kAdhocEventConnected);
    MediumIo io;
    LockstepConfig config;
    config.networkSlot = 0;
    config.inPlayMask = 0x3;
    uint32_t word = 0;
    LockstepExchange exchange(io, config, &word);
    // Until the client has joined, the frames do not advance.
    while (exchange.Frame() < 5)
        exchange.Pass();
    if (state.range(0) == 2) {
        broadcastMadeUpConsoles(*network, 1, 200000, 83000);
        usleep(200000); // the last of them taken in
    }
    uint64_t startCpu = cpuMicroseconds(RUSAGE_SELF);
    int32_t startFrame = exchange.Frame();
    for (auto _ : state) {
        int32_t frame = exchange.Frame();
        while (exchange.Frame() == frame)
            exchange.Pass();
    }
    int32_t frames = exchange.Frame() - startFrame;
    uint64_t hostCpu = cpuMicroseconds(RUSAGE_SELF) - startCpu;
    for (int i = 0; i < 20; ++i) {
        host::hostAdhocSend(kAll, &kQuit, 1);
        usleep(20000);
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            break;
    }
    uint64_t clientCpu = 0;
    int32_t clientFrames = 0;
    (void)!read(fds[0], &clientCpu, sizeof clientCpu);
    (void)!read(fds[0], &clientFrames, sizeof clientFrames);
    waitpid(child, nullptr, 0);
    host::hostAdhocClose();
    close(fds[0]);
    close(fds[1]);
    state.counters["host_cpu_us_per_frame"] = frames ? double(hostCpu) / frames : 0;
    state.counters["client_cpu_us_per_frame"] = clientFrames ? double(clientCpu) / clientFrames : 0;
}
BENCHMARK(BM_LockstepFrameRoundTrip)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
