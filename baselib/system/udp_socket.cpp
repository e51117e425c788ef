/*
 * Wraps an IPv4 datagram socket, with the same handle lifecycle as the stream class and a family
 * of SendTo and ReceiveFrom overloads. The text and peer forms all funnel into the sockaddr-based
 * SendTo and ReceiveFrom. Those two check their arguments, make one sendto or recvfrom call each,
 * and return its result as an int. Each call carries one whole datagram, so nothing here loops.
 */
#include <gravik/socket.h>

#include "internal/socket_util.h"

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace gravik::internal;

CUdpSocket::CUdpSocket(bool create, bool reuse)
{
    // No descriptor is opened when create is false.
    if (create) CreateSocket(reuse);
}

CUdpSocket::CUdpSocket(const unsigned int& handle)
{
    m_hSocket = handle;
}

CUdpSocket::CUdpSocket(const CUdpSocket& other) = default;
CUdpSocket& CUdpSocket::operator=(const CUdpSocket& other) = default;

CUdpSocket& CUdpSocket::operator=(const unsigned int& handle)
{
    m_hSocket = handle;
    return *this;
}

CUdpSocket::~CUdpSocket() = default;

bool CUdpSocket::CreateSocket(bool reuse)
{
    // Any socket already held is closed before a new one is opened.
    CloseSocket();
    const int fd = OpenIpv4Socket(SOCK_DGRAM, reuse);
    if (fd < 0) return false;
    m_hSocket = Handle(fd);
    return true;
}

void CUdpSocket::CloseSocket()
{
    CloseHandle();
}

int CUdpSocket::ShutDown(int how)
{
    return CBaseSocket::ShutDown(how);
}

int CUdpSocket::SendTo(const char* data, int length, CRemotePeer& to, unsigned int flags)
{
    // Sends to the address stored in the peer object.
    return SendTo(data, length, to.GetAddress(), flags);
}

int CUdpSocket::SendTo(const char* data, int length, const char* ip, unsigned short port,
                       unsigned int flags)
{
    unsigned int address;
    // Only dotted-quad literals are accepted; a host name fails with errno EINVAL and a result of
    // -1.
    if (!ParseIPv4(ip, address)) {
        errno = EINVAL;
        return -1;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = address;
    return SendTo(data, length, reinterpret_cast<const sockaddr*>(&a), flags);
}

int CUdpSocket::SendTo(const char* data, int length, const sockaddr* to, unsigned int flags)
{
    // A null payload is accepted only for an empty datagram.
    if (!IsValidSocket() || length < 0 || to == nullptr || (data == nullptr && length > 0))
        return -1;
    // The address length is always passed as the size of sockaddr_in, so to must point to an IPv4
    // address.
    return static_cast<int>(::sendto(Fd(m_hSocket), data, static_cast<std::size_t>(length),
                                     MapMessageFlags(flags) | MSG_NOSIGNAL, to,
                                     sizeof(sockaddr_in)));
}

int CUdpSocket::SendTo(const std::string& text, CRemotePeer& to, unsigned int flags)
{
    // The terminating zero is part of the datagram: "ab" goes out as 3 bytes.
    return SendTo(text.c_str(), static_cast<int>(text.size() + 1), to, flags);
}

int CUdpSocket::SendTo(const std::string& text, const char* ip, unsigned short port,
                       unsigned int flags)
{
    return SendTo(text.c_str(), static_cast<int>(text.size() + 1), ip, port, flags);
}

int CUdpSocket::SendTo(const std::string& text, const sockaddr* to, unsigned int flags)
{
    return SendTo(text.c_str(), static_cast<int>(text.size() + 1), to, flags);
}

int CUdpSocket::ReceiveFrom(char* buffer, int size, CRemotePeer* from, unsigned int flags)
{
    if (from == nullptr) return ReceiveFrom(buffer, size, nullptr, nullptr, flags);
    // Offers the peer's whole address storage and records the length the kernel filled in only
    // after a successful receive.
    int length = static_cast<int>(sizeof from->m_address);
    const int r =
        ReceiveFrom(buffer, size, reinterpret_cast<sockaddr*>(from->m_address), &length, flags);
    if (r >= 0) from->m_nLength = length;
    return r;
}

int CUdpSocket::ReceiveFrom(char* buffer, int size, sockaddr* from, int* fromLength,
                            unsigned int flags)
{
    if (!IsValidSocket() || size < 0 || (buffer == nullptr && size > 0)) return -1;
    // An address buffer must come with a non-negative length.
    if (from != nullptr && (fromLength == nullptr || *fromLength < 0)) return -1;
    socklen_t len = from != nullptr ? static_cast<socklen_t>(*fromLength) : 0;
    const ssize_t r = ::recvfrom(Fd(m_hSocket), buffer, static_cast<std::size_t>(size),
                                 MapMessageFlags(flags), from, from != nullptr ? &len : nullptr);
    // On success fromLength becomes the address size the kernel reported.
    if (r >= 0 && from != nullptr) *fromLength = static_cast<int>(len);
    return static_cast<int>(r);
}
