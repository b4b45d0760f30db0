#pragma once
// The simulated controller board behind a link: one end of a socketpair is served by the board
// on its own thread, the other end is the panel's. Replies can be paced like a UART, split into
// pieces and spoilt by faults; every request received is recorded.

#include "SimBoard.h"
#include "SimFaults.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

struct ReceivedRequest {
    Bytes bytes;    // the whole frame, start and end byte included
    double seconds; // when its last byte arrived, on the simulator's clock
};

class ControllerSimulator {
public:
    ControllerSimulator();
    // Serves a link whose panel end lies elsewhere (a Unix socket accepted from a listener, for
    // a mock Bluetooth stack that hands the other end to the panel). Takes ownership of boardFd.
    explicit ControllerSimulator(int boardFd);
    ~ControllerSimulator(); // stops the thread and closes the board's end
    ControllerSimulator(const ControllerSimulator&) = delete;
    ControllerSimulator& operator=(const ControllerSimulator&) = delete;

    // The panel's end of the link; the caller owns and closes it. -1 once taken.
    int TakeClientSocket();

    void Start();
    void Stop();
    // False once the link has ended: stopped, closed by the panel, or closed by the board.
    bool Serving() const { return serving_; }

    // Wire timing: 10 bits per byte at `baud` (0 = instant), for the request's arrival and the
    // reply's transmission; optional pieces of at most `pieceBytes` with `gap` between them.
    void SetBaud(std::uint32_t baud);
    void SetSplit(std::size_t pieceBytes, std::chrono::milliseconds gap);
    void SetLateDelay(std::chrono::milliseconds delay);
    void SetGarbage(const Bytes& garbage);

    // The board stops reading the link (a hung firmware): the panel's requests pile up until
    // its send buffer is full. The smaller buffer gets there after a few requests.
    void StopReading() { reading_ = false; }
    void ShrinkClientSendBuffer();

    void InjectFault(Fault fault, int exchanges = 1);
    // Only requests with this command code show the fault (a refused or silent single command).
    void InjectFaultFor(std::uint8_t command, Fault fault, int exchanges = 1);
    void InjectRandomFault(Fault fault, double rate, std::uint32_t seed);
    void ClearFaults();

    // Runs f(board, now) under the board's lock, now being the simulator's clock in seconds.
    template <typename F> auto WithBoard(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(board_, Now());
    }

    // The requests received, oldest first; the log keeps the latest few hundred.
    std::vector<ReceivedRequest> Requests() const;
    void ClearRequests();
    double Now() const;

private:
    struct WireSettings {
        std::uint32_t baud = 115200;
        std::size_t pieceBytes = 0;
        std::chrono::milliseconds gap{0};
        std::chrono::milliseconds lateDelay{600};
        Bytes garbage{0x00, 0xEF, 0x5A};
    };

    void Serve();
    // Answers one request; false when the link is to end.
    bool Answer(const Request& request);
    bool Transmit(const Bytes& frame, std::size_t requestBytes, const WireSettings& wire,
                  std::size_t stopAfter);
    // Waits until `deadline` unless Stop() comes first; false when stopping.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);
    void CloseBoardEnd();

    int boardFd_ = -1;
    int clientFd_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;
    std::atomic<bool> serving_{false};
    std::atomic<bool> reading_{true};
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    mutable std::mutex mutex_; // guards everything below
    Board board_;
    FaultPlan faults_;
    WireSettings wire_;
    std::vector<ReceivedRequest> requests_;
};

} // namespace sim
