// A small SSH server on loopback for tunnel tests, built on libssh's server side.
#pragma once

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <QStringList>
#include <QTemporaryDir>

#include <mutex>
#include <thread>

class TSSHChannelPump;

// Listens on 127.0.0.1 at a free port with a host key made for it, serves one client at a time,
// logs in the user "tunnel" with the password "s3cret" (or with an authorised public key), and
// connects every direct-tcpip channel to the destination the client names.
class SSHTestServer
{
public:
    static constexpr const char *User = "tunnel";
    static constexpr const char *Password = "s3cret";

    // keyBits is only used for RSA keys.
    explicit SSHTestServer(ssh_keytypes_e keyType = SSH_KEYTYPE_ED25519, int keyBits = 0);
    ~SSHTestServer();
    SSHTestServer(const SSHTestServer &) = delete;
    SSHTestServer &operator=(const SSHTestServer &) = delete;

    int Port() const { return ListenPort; }
    ssh_key HostKey() const { return Key; }
    // Public-key logins of User are accepted with this key (the server keeps its own copy).
    void AuthorizeKey(ssh_key key);
    // "host:port" of every forwarding the client asked for, in order.
    QStringList Destinations() const;

private:
    void Run();
    void Serve(ssh_session session);
    static int OnPassword(ssh_session, const char *user, const char *password, void *userdata);
    static int OnPublicKey(ssh_session, const char *user, ssh_key key, char state, void *userdata);
    static int OnMessage(ssh_session, ssh_message message, void *userdata);

    QTemporaryDir KeyDir;
    ssh_key Key = nullptr;
    ssh_key AuthorizedKey = nullptr;
    ssh_bind Bind = nullptr;
    int StopFd = -1;
    int ListenPort = 0;
    // The pump of the session being served; used on the server thread only.
    TSSHChannelPump *Pump = nullptr;
    mutable std::mutex Lock;
    QStringList Requested;
    std::thread Thread;
};
