#pragma once
// A private D-Bus daemon for one test: started by the constructor, stopped by the destructor
// (and killed with the test process). Mocks reach it through the address.

#include <string>
#include <sys/types.h>

class PrivateBus {
public:
    // The daemon's output goes to `log`.
    explicit PrivateBus(const std::string& log);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& Address() const { return address_; }

private:
    pid_t daemon_ = -1;
    std::string address_;
};
