// A local network of the test's own: network namespaces made with "ip netns", one "switch" namespace
// holding a bridge and one namespace per console, joined to the bridge by a veth pair whose console end
// is "eth0" with 10.213.0.(console+1)/24. The veth pairs are made inside the switch namespace, so that
// nothing is ever made in the test's own namespace. Names carry the process id; the destructor deletes
// every namespace, and a new network first deletes those of test processes that ended without doing so.
#pragma once

#include <string>
#include <vector>

class TestNetwork {
public:
    explicit TestNetwork(int consoles);
    ~TestNetwork();
    TestNetwork(const TestNetwork &) = delete;
    TestNetwork &operator=(const TestNetwork &) = delete;

    // Empty when the network is up; else why it could not be made (not root, no "ip", ...).
    const std::string &Error() const { return error_; }
    const std::string &Namespace(int console) const { return consoles_[size_t(console)]; }
    static std::string Address(int console);
    // Every console's eth0 hears what is sent here.
    static std::string BroadcastAddress();
    // Runs "ip -n <namespace of console> <arguments>"; false when it fails.
    bool IpIn(int console, const std::string &arguments) const;

    // Moves the calling thread into a console's namespace, or back to the one it started in (-1).
    bool Enter(int console) const;

private:
    std::string switch_;
    std::vector<std::string> consoles_;
    std::vector<std::string> made_;
    std::string error_;
};
