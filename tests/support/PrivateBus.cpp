/*
 * Starts a dbus-daemon child, reads the bus address it prints into a pipe up to the first newline,
 * and stops the child with SIGTERM when no address comes or when the object is destroyed.
 */
#include "PrivateBus.h"

#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

PrivateBus::PrivateBus(const std::string& log) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    daemon_ = SpawnService({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"},
                           {}, log, pipeFds[1]);
    ::close(pipeFds[1]);
    char buffer[512] = {};
    std::size_t used = 0;
    // Reads one byte at a time so nothing past the newline is taken, and stops at 511 bytes.
    while (used + 1 < sizeof buffer) {
        const ssize_t n = ::read(pipeFds[0], buffer + used, 1);
        if (n <= 0 || buffer[used] == '\n')
            break;
        used += static_cast<std::size_t>(n);
    }
    ::close(pipeFds[0]);
    address_.assign(buffer, used);
    if (address_.empty()) {
        StopService(daemon_, SIGTERM);
        throw std::runtime_error("dbus-daemon gave no address; see " + log);
    }
}

PrivateBus::~PrivateBus() {
    StopService(daemon_, SIGTERM);
}
