/*
 * Acts as the controller board on one end of a stream socket. A worker thread reads request bytes,
 * hands each complete request to a Board, and writes the reply paced like a serial wire. Test
 * threads change wire settings and faults and read the request log under mutex_. Answer copies
 * them under the lock, so a change applies from the next request. An eventfd written by Stop wakes
 * the thread from poll, delays and pacing.
 */
#include "ControllerSimulator.h"

#include "SimCommands.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

using Clock = std::chrono::steady_clock;

// The log keeps the latest requests only: the demo polls for hours.
constexpr std::size_t kRequestLogLimit = 256;

ControllerSimulator::ControllerSimulator() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        throw std::runtime_error("socketpair failed");
    boardFd_ = fds[0];
    clientFd_ = fds[1];
    // The counter is written by Stop and never read, so once set it stays readable and every later
    // wait in the thread returns at once.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        throw std::runtime_error("eventfd failed");
}

// The board end comes from the caller; there is no client end, and the destructor closes the board
// end like its own.
ControllerSimulator::ControllerSimulator(int boardFd) : boardFd_(boardFd) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        throw std::runtime_error("eventfd failed");
}

ControllerSimulator::~ControllerSimulator() {
    // The thread is stopped before the descriptors it uses are closed.
    Stop();
    CloseBoardEnd();
    if (clientFd_ >= 0)
        ::close(clientFd_);
    ::close(wakeFd_);
}

// From here the caller owns the client end, and the destructor no longer closes it.
int ControllerSimulator::TakeClientSocket() {
    const int fd = clientFd_;
    clientFd_ = -1;
    return fd;
}

void ControllerSimulator::Start() {
    // Start while running, or after the board end was closed, does nothing.
    if (thread_.joinable() || boardFd_ < 0)
        return;
    serving_ = true;
    thread_ = std::thread(&ControllerSimulator::Serve, this);
}

void ControllerSimulator::Stop() {
    if (!thread_.joinable())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
}

void ControllerSimulator::CloseBoardEnd() {
    if (boardFd_ >= 0) {
        ::shutdown(boardFd_, SHUT_RDWR);
        ::close(boardFd_);
        boardFd_ = -1;
    }
}

void ControllerSimulator::ShrinkClientSendBuffer() {
    // The kernel raises 1 to its minimum, so sends from the client end block after a few bytes.
    const int smallest = 1; // the kernel makes it its minimum
    if (clientFd_ >= 0)
        ::setsockopt(clientFd_, SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
}

void ControllerSimulator::SetBaud(std::uint32_t baud) {
    std::lock_guard<std::mutex> lock(mutex_);
    wire_.baud = baud;
}

void ControllerSimulator::SetSplit(std::size_t pieceBytes, std::chrono::milliseconds gap) {
    std::lock_guard<std::mutex> lock(mutex_);
    wire_.pieceBytes = pieceBytes;
    wire_.gap = gap;
}

void ControllerSimulator::SetLateDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    wire_.lateDelay = delay;
}

void ControllerSimulator::SetGarbage(const Bytes& garbage) {
    std::lock_guard<std::mutex> lock(mutex_);
    wire_.garbage = garbage;
}

void ControllerSimulator::InjectFault(Fault fault, int exchanges) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.Next(fault, exchanges);
}

void ControllerSimulator::InjectFaultFor(std::uint8_t command, Fault fault, int exchanges) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.ForCommand(command, fault, exchanges);
}

void ControllerSimulator::InjectRandomFault(Fault fault, double rate, std::uint32_t seed) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.Random(fault, rate, seed);
}

void ControllerSimulator::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.Clear();
}

std::vector<ReceivedRequest> ControllerSimulator::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void ControllerSimulator::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

double ControllerSimulator::Now() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

void ControllerSimulator::Serve() {
    // Pacing sleeps are a fraction of a millisecond at 115200 baud; the default 50 us timer
    // slack would add up to a measurable delay.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    RequestReader reader;
    std::uint8_t buffer[512];
    bool open = true;
    while (open) {
        pollfd fds[2] = {{boardFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // A stop wins over pending request bytes.
        if (fds[1].revents != 0)
            break;
        if (!reading_) { // only a stop ends the wait now
            while (::poll(&fds[1], 1, -1) < 0 && errno == EINTR) {
            }
            break;
        }
        const ssize_t received = ::recv(boardFd_, buffer, sizeof buffer, 0);
        if (received < 0 && errno == EINTR)
            continue;
        // 0 means the panel closed its end; any other error also ends serving.
        if (received <= 0)
            break; // the panel closed its end
        // Bytes go to the reader one at a time. Once an answer ends the link, the rest of this
        // read stays unanswered.
        for (ssize_t i = 0; i < received && open; ++i)
            if (auto request = reader.Feed(buffer[i]))
                open = Answer(*request);
    }
    serving_ = false; // before the panel can see the link close
    CloseBoardEnd();
}

bool ControllerSimulator::Answer(const Request& request) {
    Fault fault;
    WireSettings wire;
    Bytes frame;
    bool closeAfter = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const double now = Now();
        // A full log of 256 drops its oldest 128 in one erase; for example, the 257th request
        // leaves 129 entries.
        if (requests_.size() == kRequestLogLimit)
            requests_.erase(requests_.begin(), requests_.begin() + kRequestLogLimit / 2);
        requests_.push_back({request.raw, now});
        fault = faults_.Take(request.command);
        wire = wire_;
        Reply reply;
        if (fault == Fault::NotAccepted) {
            // A copy of the board handles the request, so the data is what the command would
            // return while board_ stays unchanged; only the status is replaced.
            Board untouched = board_; // the refused command must not change the board
            reply = untouched.Handle(request, now);
            reply.status = kNotAccepted;
            reply.closeLinkAfter = false;
        } else {
            reply = board_.Handle(request, now);
        }
        // The frame is built under the lock but sent after it, so setters and Requests() are never
        // held up by pacing.
        frame = BuildReply(request.command, reply.status, reply.data);
        closeAfter = reply.closeLinkAfter;
    }

    switch (fault) {
    case Fault::NoReply:
        // Nothing is sent and the link stays open, so the panel sees only its own time-out.
        return true;
    case Fault::LateReply:
        if (!WaitUntil(Clock::now() + wire.lateDelay))
            return false;
        break;
    case Fault::BadCrc:
        frame.back() ^= 0xFF;
        break;
    case Fault::WrongStartByte:
        frame.front() = '#';
        break;
    case Fault::GarbageBeforeFrame:
        frame.insert(frame.begin(), wire.garbage.begin(), wire.garbage.end());
        break;
    case Fault::CloseMidReply:
        // Integer halving: an 11-byte frame sends 5 bytes at wire pace, then false closes the
        // link.
        Transmit(frame, request.raw.size(), wire, frame.size() / 2);
        return false;
    case Fault::None:
    case Fault::NotAccepted:
        break;
    }
    // A reply with closeLinkAfter set is still sent in full before the link closes.
    return Transmit(frame, request.raw.size(), wire, frame.size()) && !closeAfter;
}

bool ControllerSimulator::Transmit(const Bytes& frame, std::size_t requestBytes,
                                   const WireSettings& wire, std::size_t count) {
    // Byte i is on the panel's side once the request and bytes 0..i have crossed the wire,
    // plus one gap per piece before it.
    const auto begin = Clock::now();
    // 10 bits per byte, so 115200 baud gives about 86.8 us per byte; baud 0 turns pacing off.
    const double byteSeconds = wire.baud ? 10.0 / wire.baud : 0.0;
    const auto due = [&](std::size_t i) {
        // The reply starts only after the request has crossed. With an 8-byte request at 115200
        // baud, byte 0 is due 9 × 86.8 ≈ 781 us after begin.
        const double wireSeconds = byteSeconds * static_cast<double>(requestBytes + i + 1);
        // For example, with pieceBytes 4 and gap 20 ms, byte 9 is in piece 2 and is due 40 ms
        // later; pieceBytes 0 means no gaps.
        const std::size_t piece = wire.pieceBytes ? i / wire.pieceBytes : 0;
        return begin +
               std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double>(wireSeconds)) +
               wire.gap * static_cast<long>(piece);
    };
    std::size_t sent = 0;
    while (sent < count) {
        if (!WaitUntil(due(sent)))
            return false;
        const auto now = Clock::now();
        std::size_t end = sent + 1;
        // All bytes already due by now go out in one send, so a late wake-up catches up without a
        // send per byte.
        while (end < count && due(end) <= now)
            ++end;
        while (sent < end) {
            // MSG_NOSIGNAL makes a closed panel end an error return instead of a SIGPIPE.
            const ssize_t n = ::send(boardFd_, frame.data() + sent, end - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
    }
    return true;
}

// Returns true once the deadline has passed, and false when Stop signals or ppoll fails. ppoll
// takes a nanosecond time-out, which sub-millisecond pacing needs.
bool ControllerSimulator::WaitUntil(Clock::time_point deadline) {
    for (;;) {
        pollfd wake{wakeFd_, POLLIN, 0};
        const auto left = deadline - Clock::now();
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // A deadline already past gives a zero time-out, so ppoll only checks the eventfd.
        const timespec timeout{static_cast<time_t>(ns > 0 ? ns / 1000000000 : 0),
                               static_cast<long>(ns > 0 ? ns % 1000000000 : 0)};
        const int ready = ::ppoll(&wake, 1, &timeout, nullptr);
        if (ready > 0)
            return false; // Stop()
        if (ready < 0 && errno != EINTR)
            return false;
        // After EINTR or an early return, the time left is computed again and the wait resumes.
        if (Clock::now() >= deadline)
            return true;
    }
}

} // namespace sim
