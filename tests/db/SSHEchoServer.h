// A TCP echo server on loopback, the far end of tunnel tests.
#pragma once

#include <string>
#include <thread>
#include <vector>

// Sends every connection's bytes back to it; when the peer ends its input the reply ends too
// (half close), so a client can read the whole echo up to end of file. A greeting is sent first
// on every connection, before anything is read, the way many database servers open.
class SSHEchoServer
{
public:
    explicit SSHEchoServer(std::string greeting = {});
    ~SSHEchoServer();
    SSHEchoServer(const SSHEchoServer &) = delete;
    SSHEchoServer &operator=(const SSHEchoServer &) = delete;

    int Port() const { return ListenPort; }

private:
    void Run();
    static void Echo(int socket, const std::string &greeting);

    std::string Greeting;
    int Listener = -1;
    int StopFd = -1;
    int ListenPort = 0;
    std::thread Acceptor;
    std::vector<std::thread> Echoes;
};
