#pragma once
// A connected stream socket descriptor with the behaviour the transport relies on: send all
// bytes without SIGPIPE within a deadline (a peer that stops reading must not block the window
// for good: the descriptor is non-blocking and poll() waits for room), receive whatever has
// arrived within a wait (poll()), and a connected
// query that turns false once the peer closed the link or it broke. Used by every back end
// whose link ends in a file descriptor (BlueZ hands one over; the simulator uses a socketpair).

#include "ControllerTypes.h"

class TFdLink {
public:
    TFdLink() = default;
    explicit TFdLink(int fd) { Adopt(fd); }
    ~TFdLink() { Close(); }
    TFdLink(const TFdLink&) = delete;
    TFdLink& operator=(const TFdLink&) = delete;

    // The descriptor is open and the peer has not hung up. A hung-up link is closed here, so
    // a drop between two exchanges is noticed by the next look, not by the next exchange.
    bool Open() const;
    // Closes the current descriptor, if any, and takes over fd.
    void Adopt(int fd);
    // EBluetoothError when the link fails, or when the peer has not taken every byte within
    // waitMs (the link stays open; the bytes not yet taken are dropped).
    void Send(const TBytes& data, int waitMs);
    // EBluetoothError, and the link closed, when the peer has closed it or it broke.
    TBytes Receive(int waitMs);
    // shutdown() and close(); harmless when already closed.
    void Close();

private:
    void CloseDescriptor() const;
    mutable int fd_ = -1; // closed by Open() once the peer hung up
};
