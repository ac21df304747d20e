/*
 * Holds one loopback port number for both TCP and UDP and reports whether anything came to it. The
 * constructor lets the kernel choose the TCP port and then asks for the same number for UDP.
 * SomeoneReachedIt empties both queues, so each call starts afresh.
 */
#include "loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace {
// A bound socket of the type on 127.0.0.1 at the port (0: any), or -1.
int BoundSocket(int type, int port)
{
    // Non-blocking, so that accept and recv fail at once when nothing is waiting; the loops in
    // SomeoneReachedIt end on that.
    const int fd = socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

int PortOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}
} // namespace

LoopbackListener::LoopbackListener()
{
    // The port the kernel picks for TCP may be taken for UDP: a few tries.
    for (int attempt = 0; attempt < 20 && m_udp < 0; ++attempt) {
        // The last try got a TCP port whose number was taken for UDP; it is given up before a new
        // one is asked for.
        if (m_tcp >= 0)
            close(m_tcp);
        m_tcp = BoundSocket(SOCK_STREAM, 0);
        if (m_tcp < 0 || listen(m_tcp, 16) != 0)
            throw std::runtime_error("cannot listen on the loopback address");
        m_port = PortOf(m_tcp);
        m_udp = BoundSocket(SOCK_DGRAM, m_port);
    }
    if (m_udp < 0)
        throw std::runtime_error("cannot take a UDP port on the loopback address");
}

LoopbackListener::~LoopbackListener()
{
    close(m_tcp);
    close(m_udp);
}

bool LoopbackListener::SomeoneReachedIt() const
{
    bool reached = false;
    for (int client; (client = accept(m_tcp, nullptr, nullptr)) >= 0;) {
        close(client);
        reached = true;
    }
    char datagram[2048];
    // An empty datagram gives 0 and still counts; only a negative result ends the loop.
    while (recv(m_udp, datagram, sizeof datagram, 0) >= 0)
        reached = true;
    return reached;
}
