#include "FdLink.h"

#include "Bluetooth.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

void TFdLink::Send(const TBytes& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (fd_ < 0)
            throw EBluetoothError("Socket is closed");
        const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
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
        ready = ::poll(&p, 1, waitMs < 0 ? 0 : waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return {};
    std::uint8_t buffer[1024];
    ssize_t n;
    do {
        n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
        return TBytes(buffer, buffer + n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return {};
    const std::string why = n == 0 ? "Connection closed by peer" : std::strerror(errno);
    Close();
    throw EBluetoothError(why);
}

void TFdLink::Close() {
    if (fd_ < 0)
        return;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    fd_ = -1;
}
