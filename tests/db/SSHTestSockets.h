// Plain socket steps shared by the tunnel tests and their servers.
#pragma once

#include <cstdint>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace sshtest {

inline sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket listening on 127.0.0.1:port (0: any free port); -1 when the port is taken.
inline int ListenOnLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(port);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline int LocalPortOf(int socket)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length);
    return ntohs(address.sin_port);
}

// A connected socket whose reads give up after 30 seconds, so a broken tunnel fails a test
// instead of hanging it; -1 when nothing accepts the connection.
inline int ConnectToLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval patience{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool SendAll(int socket, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// The next size bytes the peer sends; fewer when its input ends or a read fails first.
inline std::string Receive(int socket, size_t size)
{
    std::string received(size, '\0');
    size_t have = 0;
    ssize_t got = 1;
    while (have < size && (got = ::recv(socket, received.data() + have, size - have, 0)) > 0)
        have += static_cast<size_t>(got);
    received.resize(have);
    return received;
}

// Everything the peer sends up to its end of input (or a failed read).
inline std::string ReceiveAll(int socket)
{
    std::string received;
    char buffer[16 * 1024];
    ssize_t got;
    while ((got = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
        received.append(buffer, static_cast<size_t>(got));
    return received;
}

// Wakes whoever polls the eventfd.
inline void Wake(int eventFd)
{
    const uint64_t one = 1;
    (void)!::write(eventFd, &one, sizeof one);
}

} // namespace sshtest
