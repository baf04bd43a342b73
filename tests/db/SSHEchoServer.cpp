/*
 * Uses one acceptor thread that polls the listening socket and an eventfd, and starts an Echo
 * thread per accepted connection. The destructor signals the eventfd, then joins the acceptor and
 * then every echo, so it waits until each peer has ended its input.
 */
#include "SSHEchoServer.h"

#include "SSHTestSockets.h"

#include <functional>
#include <utility>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

// The acceptor thread starts only after Listener, StopFd and ListenPort are set, because Acceptor
// is declared after them.
SSHEchoServer::SSHEchoServer(std::string greeting)
    : Greeting(std::move(greeting)), Listener(sshtest::ListenOnLoopback(0)), StopFd(::eventfd(0, EFD_CLOEXEC)),
      ListenPort(sshtest::LocalPortOf(Listener)), Acceptor(&SSHEchoServer::Run, this)
{
}

SSHEchoServer::~SSHEchoServer()
{
    sshtest::Wake(StopFd);
    Acceptor.join();
    for (std::thread &echo : Echoes)
        echo.join();
    ::close(Listener);
    ::close(StopFd);
}

void SSHEchoServer::Run()
{
    for (;;) {
        pollfd fds[2] = {{StopFd, POLLIN, 0}, {Listener, POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (fds[0].revents != 0)
            return;
        const int client = ::accept(Listener, nullptr, nullptr);
        if (client >= 0)
            Echoes.emplace_back(&SSHEchoServer::Echo, client, std::cref(Greeting));
    }
}

void SSHEchoServer::Echo(int socket, const std::string &greeting)
{
    char buffer[16 * 1024];
    ssize_t got = 0;
    // A failed send ends the loop, and so does end of input (recv returns 0) or an error.
    bool open = sshtest::SendAll(socket, greeting.data(), greeting.size());
    while (open && (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
        open = sshtest::SendAll(socket, buffer, static_cast<size_t>(got));
    ::shutdown(socket, SHUT_WR);
    ::close(socket);
}
