/*
 * Builds a private network out of Linux network namespaces by running "ip" commands, and lets a
 * test thread step into one console's namespace and back. The constructor checks for root and for
 * "ip", deletes namespaces left behind by dead processes, then makes the switch namespace with its
 * bridge and one namespace per console. It waits until each console's eth0 reports LOWER_UP. The
 * first failed step is stored in error_ and every later step is skipped. made_ records only
 * namespaces that were really added, and the destructor deletes those.
 */
#include "TestNetwork.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

// deleteAbandoned reads the process id straight after this prefix: in "qvllan1234n0s" strtol stops
// at 'n' and gives 1234.
const char kPrefix[] = "qvllan";

bool run(const std::string &command) {
    // Output is discarded; success means the shell's exit status was zero.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string output(const std::string &command) {
    std::string text;
    // Reads the command's stdout until end of file; if popen fails the result is empty.
    if (FILE *p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p))
            text.append(buffer, n);
        pclose(p);
    }
    return text;
}

// Namespaces left by test processes that were killed before their destructors ran.
void deleteAbandoned() {
    DIR *d = opendir("/run/netns");
    if (!d)
        return;
    std::vector<std::string> abandoned;
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, sizeof kPrefix - 1, kPrefix) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + sizeof kPrefix - 1, nullptr, 10);
        // Signal 0 only probes the process; only ESRCH (no such process) marks a namespace as
        // abandoned, so one owned by a live process under another user is kept.
        if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            abandoned.push_back(name);
    }
    closedir(d);
    for (const std::string &name : abandoned)
        run("ip netns delete " + name);
}

// The thread's namespace when it first entered another, to go back to.
thread_local int tOriginalNamespace = -1;

} // namespace

TestNetwork::TestNetwork(int consoles) {
    static std::atomic<int> networks{0};
    // The per-process counter keeps several networks in one process apart: the second network of
    // process 1234 is "qvllan1234n1".
    const std::string base = kPrefix + std::to_string(getpid()) + "n" + std::to_string(networks++);
    if (geteuid() != 0) {
        error_ = "network namespaces need root";
        return;
    }
    if (!run("ip -V")) {
        error_ = "no \"ip\" command (iproute2)";
        return;
    }
    deleteAbandoned();
    switch_ = base + "s";
    for (int c = 0; c < consoles; ++c)
        consoles_.push_back(base + "c" + std::to_string(c));
    // Once error_ is set, later steps run nothing and return false, so the first failure is the
    // one reported.
    const auto step = [this](const std::string &command) {
        if (error_.empty() && !run(command))
            error_ = "\"" + command + "\" failed";
        return error_.empty();
    };
    if (step("ip netns add " + switch_))
        made_.push_back(switch_);
    step("ip -n " + switch_ + " link add br0 type bridge");
    step("ip -n " + switch_ + " link set br0 up");
    for (int c = 0; c < consoles && error_.empty(); ++c) {
        const std::string &ns = consoles_[size_t(c)];
        const std::string port = "p" + std::to_string(c);
        if (step("ip netns add " + ns))
            made_.push_back(ns);
        // The pair is made inside the switch namespace and its peer is moved straight into the
        // console namespace as eth0.
        step("ip -n " + switch_ + " link add " + port + " type veth peer name eth0 netns " + ns);
        step("ip -n " + switch_ + " link set " + port + " master br0 up");
        step("ip -n " + ns + " link set lo up");
        step("ip -n " + ns + " addr add " + Address(c) + "/24 brd + dev eth0");
        step("ip -n " + ns + " link set eth0 up");
    }
    // The links come up a moment later; the medium will not start on an interface that is not running.
    for (int c = 0; c < consoles && error_.empty(); ++c) {
        const std::string command = "ip -n " + consoles_[size_t(c)] + " link show eth0";
        int tries = 0;
        // At most 200 checks 50 ms apart, about ten seconds per console.
        while (output(command).find("LOWER_UP") == std::string::npos && ++tries < 200)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (tries >= 200)
            error_ = "eth0 of " + consoles_[size_t(c)] + " did not come up";
    }
}

// Runs after a partial construction too, deleting only what made_ lists.
TestNetwork::~TestNetwork() {
    // The console namespaces first: deleting a namespace ends its end of every veth pair.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        run("ip netns delete " + *it);
}

std::string TestNetwork::Address(int console) {
    return "10.213.0." + std::to_string(console + 1);
}

std::string TestNetwork::BroadcastAddress() {
    return "10.213.0.255";
}

bool TestNetwork::IpIn(int console, const std::string &arguments) const {
    return run("ip -n " + Namespace(console) + " " + arguments);
}

bool TestNetwork::Enter(int console) const {
    if (tOriginalNamespace < 0)
        tOriginalNamespace = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (console < 0)
        return tOriginalNamespace >= 0 && setns(tOriginalNamespace, CLONE_NEWNET) == 0;
    const int fd = open(("/run/netns/" + Namespace(console)).c_str(), O_RDONLY | O_CLOEXEC);
    // setns moves only the calling thread; the namespace stays entered after its descriptor is
    // closed.
    const bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0)
        close(fd);
    return entered;
}
