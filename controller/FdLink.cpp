/*
 * Wraps a stream socket descriptor so it sends within a deadline, receives whatever has arrived
 * within a wait, and notices a hung-up peer. Adopt makes the descriptor non-blocking, so Send and
 * Receive wait in poll() rather than in the system calls. A failed send and a closed or broken
 * receive close the descriptor before EBluetoothError is thrown; a send time-out leaves it open.
 * Open() can close the descriptor from a const method through the mutable field.
 */
#include "FdLink.h"

#include "Bluetooth.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

void TFdLink::Adopt(int fd) {
    Close();
    fd_ = fd;
    if (fd_ >= 0) {
        // If F_GETFL fails, the descriptor stays in blocking mode.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    }
}

void TFdLink::Send(const TBytes& data, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (fd_ < 0)
            throw EBluetoothError("Socket is closed");
        const ssize_t n =
            ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                throw EBluetoothError("Send timed out: the controller takes no data");
            pollfd p{fd_, POLLOUT, 0};
            // The extra millisecond covers the fraction that duration_cast dropped, so the wait
            // reaches the deadline; an interrupted poll just loops and works out the time left
            // again.
            if (::poll(&p, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR) {
                const int error = errno;
                Close();
                throw EBluetoothError(std::string("Send failed: ") + std::strerror(error));
            }
            continue;
        }
        if (n < 0) {
            const int error = errno;
            Close();
            throw EBluetoothError(std::string("Send failed: ") + std::strerror(error));
        }
        sent += static_cast<std::size_t>(n);
    }
}

TBytes TFdLink::Receive(int waitMs) {
    if (fd_ < 0)
        throw EBluetoothError("Socket is closed");
    pollfd p{fd_, POLLIN, 0};
    int ready;
    do {
        // A negative wait becomes 0, a look without waiting; any other poll failure returns no
        // bytes, like a time-out.
        ready = ::poll(&p, 1, waitMs < 0 ? 0 : waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return {};
    std::uint8_t buffer[1024];
    ssize_t n;
    do {
        // At most 1024 bytes are read per call; the rest stays queued for the next Receive.
        n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
        return TBytes(buffer, buffer + n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return {};
    // recv returning 0 is an orderly close by the peer.
    const std::string why = n == 0 ? "Connection closed by peer" : std::strerror(errno);
    Close();
    throw EBluetoothError(why);
}

bool TFdLink::Open() const {
    if (fd_ < 0)
        return false;
    pollfd p{fd_, POLLRDHUP, 0};
    // POLLHUP, POLLERR and POLLNVAL are reported even though only POLLRDHUP is asked for; the zero
    // timeout makes this a look without waiting.
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)))
        CloseDescriptor();
    return fd_ >= 0;
}

void TFdLink::Close() {
    CloseDescriptor();
}

void TFdLink::CloseDescriptor() const {
    if (fd_ < 0)
        return;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    fd_ = -1;
}
