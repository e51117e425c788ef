/*
 * Wraps an IPv4 stream socket. It opens, connects, sends and receives through the handle kept in
 * m_hSocket, and socket_util helpers turn that handle into a descriptor. There are two ways to
 * connect. One blocks and takes only a dotted address. The other also resolves host names,
 * switches the socket to non-blocking mode, and waits in slices that a running flag can cut short.
 * Send and Receive each make a single system call and return its result directly, so a caller must
 * loop to move a full buffer.
 */
#include <gravik/socket.h>

#include "internal/socket_util.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

using namespace gravik::internal;

namespace {

// Results are ints; a single call never moves more than INT_MAX bytes so that
// a count is never reported as a negative number.
std::size_t Clamp(unsigned int size)
{
    // A request for 3,000,000,000 bytes is sent or read as INT_MAX bytes; the caller sees the
    // smaller count and loops for the rest.
    return size > INT_MAX ? INT_MAX : size;
}

// Fills address in network byte order. It tries a dotted-quad literal first, and only if that
// fails does it look the name up, restricted to IPv4 stream results, taking the first one.
bool ResolveIPv4(const char* host, unsigned int& address)
{
    if (ParseIPv4(host, address)) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int r = ::getaddrinfo(host, nullptr, &hints, &list);
    if (r != 0 || list == nullptr) {
        // A temporary lookup failure is reported through errno as EAGAIN, because getaddrinfo's
        // own return codes are not errno values.
        if (r == EAI_AGAIN) errno = EAGAIN;
        return false;
    }
    address = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(list);
    return true;
}

}  // namespace

// With create false no descriptor is opened here; CreateSocket or a handle assignment has to come
// before any I/O.
CTcpSocket::CTcpSocket(bool create, bool reuse)
{
    if (create) CreateSocket(reuse);
}

// Adopts an existing handle value as it is, without checking it.
CTcpSocket::CTcpSocket(const unsigned int& handle)
{
    m_hSocket = handle;
}

// A copy carries the same handle value, so both objects then refer to one socket.
CTcpSocket::CTcpSocket(const CTcpSocket& other) = default;
CTcpSocket& CTcpSocket::operator=(const CTcpSocket& other) = default;

CTcpSocket& CTcpSocket::operator=(const unsigned int& handle)
{
    m_hSocket = handle;
    return *this;
}

CTcpSocket::~CTcpSocket() = default;

bool CTcpSocket::CreateSocket(bool reuse)
{
    // Any socket already held is closed first, so a second call replaces the earlier descriptor
    // rather than keeping it open.
    CloseSocket();
    const int fd = OpenIpv4Socket(SOCK_STREAM, reuse);
    if (fd < 0) return false;
    m_hSocket = Handle(fd);
    return true;
}

void CTcpSocket::CloseSocket()
{
    CloseHandle();
}

// Accepts only numeric IPv4 addresses and blocks while connecting; an ip that does not parse fails
// with errno set to EINVAL.
bool CTcpSocket::Connect(const char* ip, unsigned short port)
{
    if (!IsValidSocket()) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (!ParseIPv4(ip, a.sin_addr.s_addr)) {
        errno = EINVAL;
        return false;
    }
    if (::connect(Fd(m_hSocket), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return true;
    if (errno != EINTR) return false;
    // An interrupted connect goes on in the background; wait for its outcome.
    for (;;) {
        // Waits in one-second steps until CanSend reports something other than zero: 1 means the
        // connection completed, and any other nonzero value means it failed.
        const int r = CanSend(1, 0, true);
        if (r != 0) return r == 1;
    }
}

// Resolves host, connects in non-blocking mode and waits up to timeoutSeconds; with
// restoreBlocking false the socket stays non-blocking afterwards.
bool CTcpSocket::Connect(const char* host, unsigned short port, int timeoutSeconds,
                         bool restoreBlocking, const bool* running)
{
    if (!IsValidSocket() || host == nullptr) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (!ResolveIPv4(host, a.sin_addr.s_addr)) return false;
    if (!SetBlockMode(false)) return false;

    bool ok = ::connect(Fd(m_hSocket), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    // A connection that could not complete at once is still under way
    // (EINPROGRESS, or EINTR: the attempt goes on without us).
    if (!ok && (errno == EINPROGRESS || errno == EINTR)) {
        if (timeoutSeconds < 0) timeoutSeconds = 0;
        if (running == nullptr) {
            ok = CanSend(timeoutSeconds, 0, true) == 1;
        } else {
            // Uses five 200 ms slices per second and checks the running flag between them.
            // timeoutSeconds 3 gives 15 slices; 0 gives none, so the attempt fails unless connect
            // succeeded at once.
            const long long slices = static_cast<long long>(timeoutSeconds) * 5;
            for (long long i = 0; i < slices; ++i) {
                const int r = CanSend(0, 200000, true);
                if (r == 1) {
                    ok = true;
                    break;
                }
                if (r < 0 || !StillRunning(running)) break;
            }
        }
    }
    // Blocking mode is restored whatever the outcome, and if restoring it fails, that failure
    // overrides a successful connection.
    if (restoreBlocking && !SetBlockMode(true)) return false;
    return ok;
}

bool CTcpSocket::GetRemoteInfo(std::string& ip, unsigned short& port)
{
    if (!IsValidSocket()) return false;
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (::getpeername(Fd(m_hSocket), reinterpret_cast<sockaddr*>(&a), &len) != 0) return false;
    // Only IPv4 peers are described; any other address family returns false and leaves ip and port
    // untouched.
    if (a.ss_family != AF_INET) return false;
    DescribeIPv4(reinterpret_cast<const sockaddr*>(&a), ip, port);
    return true;
}

bool CTcpSocket::HasSocketErr()
{
    // Reads the errno left by the last failing call on this thread, so it must be called straight
    // after that call.
    return !IsTransientError(errno);
}

void CTcpSocket::SetNoLinger()
{
    if (!IsValidSocket()) return;
    // Linger on with a zero timeout makes a close reset the connection and drop unsent data; a
    // failure of setsockopt is ignored.
    linger l{};
    l.l_onoff = 1;
    l.l_linger = 0;
    ::setsockopt(Fd(m_hSocket), SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

int CTcpSocket::Send(const char* data, unsigned int length, unsigned int flags)
{
    if (!IsValidSocket() || (data == nullptr && length > 0)) return -1;
    const ssize_t r =
        ::send(Fd(m_hSocket), data, Clamp(length), MapMessageFlags(flags) | MSG_NOSIGNAL);
    return static_cast<int>(r);
}

int CTcpSocket::Send(const std::string& text, unsigned int flags)
{
    // The terminating zero is sent as well: a five-character string sends 6 bytes.
    return Send(text.c_str(), static_cast<unsigned int>(text.size() + 1), flags);
}

int CTcpSocket::Receive(char* buffer, unsigned int size, unsigned int flags)
{
    if (!IsValidSocket() || (buffer == nullptr && size > 0)) return -1;
    return static_cast<int>(::recv(Fd(m_hSocket), buffer, Clamp(size), MapMessageFlags(flags)));
}

int CTcpSocket::ReceiveWithTimeout(char* buffer, unsigned int size, unsigned int seconds,
                                   unsigned int microseconds, unsigned int flags)
{
    if (!IsValidSocket()) return -1;
    // A zero (timeout) or negative (error) result from the wait is returned unchanged, so 0 here
    // does not mean an orderly close the way it does from Receive.
    const int r = WaitReady(Fd(m_hSocket), false, ToMs(seconds, microseconds));
    if (r <= 0) return r;
    return Receive(buffer, size, flags);
}
