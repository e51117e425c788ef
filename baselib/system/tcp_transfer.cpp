// The whole-buffer family and the length-prefixed message read.
#include <gravik/socket.h>

#include "internal/socket_util.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

using namespace gravik::internal;

namespace {

// Adapts a single running flag into the callable that Transfer checks before each slice.
struct OneFlag {
    const bool* flag;
    bool operator()() const { return StillRunning(flag); }
};

// Reports running only while every flag in the list does; an empty list always counts as running.
struct AllFlags {
    const std::vector<bool*>& flags;
    bool operator()() const
    {
        for (const bool* f : flags)
            if (!StillRunning(f)) return false;
        return true;
    }
};

// One loop for all eight members. idleAllowance < 0 means no idle limit.
template <typename Running>
bool Transfer(unsigned int handle, bool sending, char* data, unsigned int length,
              unsigned int& moved, int sliceMs, long long idleAllowance, Running running)
{
    // moved is reset first and kept current, so after a false return it tells how many bytes got
    // through before the failure.
    moved = 0;
    if (handle == GRAVIK_INVALID_SOCKET) return false;
    // An empty transfer succeeds even with a null data pointer.
    if (length == 0) return true;
    if (data == nullptr) return false;
    const int fd = Fd(handle);
    while (moved < length) {
        if (!running()) return false;
        // Waits at most sliceMs for readiness; a timeout (0) counts as an idle slice rather than
        // an error.
        const int ready = WaitReady(fd, sending, sliceMs);
        if (ready < 0) return false;
        bool progressed = false;
        if (ready == 1) {
            std::size_t want = length - moved;
            // Each call asks for at most INT_MAX bytes, so the result fits an int-sized count; the
            // loop fetches the remainder.
            if (want > INT_MAX) want = INT_MAX;
            const ssize_t r = sending ? ::send(fd, data + moved, want, MSG_NOSIGNAL)
                                      : ::recv(fd, data + moved, want, 0);
            if (r > 0) {
                moved += static_cast<unsigned int>(r);
                progressed = true;
            } else if (r == 0 && !sending) {
                return false;  // the peer has closed
            } else if (r < 0 && !IsTransientError(errno)) {
                return false;
            }
        }
        // The allowance is a total and is not reset by progress: with 3, the fourth slice that
        // moves nothing ends the transfer. A negative allowance never ends it here.
        if (!progressed && idleAllowance >= 0 && idleAllowance-- == 0) return false;
    }
    return true;
}

// Turns a time limit into a count of 50 ms idle slices, rounding up. 120 ms gives (120+49)/50 = 3;
// zero or negative gives 0, which fails on the first idle slice.
long long Allowance(int timeoutMs)
{
    return timeoutMs <= 0 ? 0 : (timeoutMs + 49LL) / 50;
}

}  // namespace

bool CTcpSocket::Send_n(const char* data, unsigned int length, unsigned int& sent,
                        const bool* running)
{
    // Uses 100 ms slices with no idle limit, so a silent peer keeps this waiting until the running
    // flag drops or an error occurs.
    return Transfer(m_hSocket, true, const_cast<char*>(data), length, sent, 100, -1,
                    OneFlag{running});
}

bool CTcpSocket::Receive_n(char* buffer, unsigned int length, unsigned int& received,
                           const bool* running)
{
    return Transfer(m_hSocket, false, buffer, length, received, 100, -1, OneFlag{running});
}

bool CTcpSocket::Send_n_timeout(const char* data, unsigned int length, int timeoutMs,
                                unsigned int& sent, const bool* running)
{
    // The 50 ms slices match the unit that Allowance counts in.
    return Transfer(m_hSocket, true, const_cast<char*>(data), length, sent, 50,
                    Allowance(timeoutMs), OneFlag{running});
}

bool CTcpSocket::Receive_n_timeout(char* buffer, unsigned int length, int timeoutMs,
                                   unsigned int& received, const bool* running)
{
    return Transfer(m_hSocket, false, buffer, length, received, 50, Allowance(timeoutMs),
                    OneFlag{running});
}

bool CTcpSocket::Send_n_ex(const char* data, unsigned int length, unsigned int& sent,
                           std::vector<bool*> running)
{
    // The vector is taken by value, and AllFlags holds a reference to this copy, which lives for
    // the whole call.
    return Transfer(m_hSocket, true, const_cast<char*>(data), length, sent, 100, -1,
                    AllFlags{running});
}

bool CTcpSocket::Receive_n_ex(char* buffer, unsigned int length, unsigned int& received,
                              std::vector<bool*> running)
{
    return Transfer(m_hSocket, false, buffer, length, received, 100, -1, AllFlags{running});
}

bool CTcpSocket::Send_n_timeout_ex(const char* data, unsigned int length, int timeoutMs,
                                   unsigned int& sent, std::vector<bool*> running)
{
    return Transfer(m_hSocket, true, const_cast<char*>(data), length, sent, 50,
                    Allowance(timeoutMs), AllFlags{running});
}

bool CTcpSocket::Receive_n_timeout_ex(char* buffer, unsigned int length, int timeoutMs,
                                      unsigned int& received, std::vector<bool*> running)
{
    return Transfer(m_hSocket, false, buffer, length, received, 50, Allowance(timeoutMs),
                    AllFlags{running});
}

bool CTcpSocket::AutoReceiveMsg(char* buffer, unsigned int size, unsigned int& received,
                                bool lengthIncludesHeader, bool networkOrder, const bool* running)
{
    received = 0;
    // The header alone needs four bytes of the caller's buffer.
    if (!IsValidSocket() || buffer == nullptr || size < 4) return false;
    // A failure here leaves received at the number of header bytes actually read.
    if (!Receive_n(buffer, 4, received, running)) return false;

    std::uint32_t length;
    std::memcpy(&length, buffer, 4);
    if (networkOrder) length = ntohl(length);

    // 64-bit sums: a length near 4 GiB must not wrap round and look small.
    std::uint64_t total;
    // With lengthIncludesHeader, a header value of 10 gives total 10 and a 6-byte body; without
    // it, 10 gives total 14 and a 10-byte body. A value below 4 cannot include its own header and
    // is refused.
    if (lengthIncludesHeader) {
        if (length < 4) return false;
        total = length;
    } else {
        total = static_cast<std::uint64_t>(length) + 4;
    }
    // A message longer than the buffer is refused only after its header has been read, leaving the
    // body unread on the socket and received at 4.
    if (total > size) return false;

    const auto body = static_cast<unsigned int>(total - 4);
    unsigned int got = 0;
    const bool ok = Receive_n(buffer + 4, body, got, running);
    // received counts the header plus whatever part of the body arrived, even on failure.
    received = 4 + got;
    return ok;
}
