/*
 * Runs a libssh SSH server on a system-chosen loopback port and serves one session at a time on
 * its own thread. The constructor generates a host key, writes it to KeyDir for ssh_bind, listens
 * and starts Run. Run polls the bind socket and an eventfd, and hands each accepted session to
 * Serve. Serve installs the password, public key and message callbacks, does the key exchange,
 * then drives a TSSHChannelPump until StopFd is ready or Poll returns false. OnMessage records
 * each direct-tcpip destination under Lock, connects to it and adds the socket and accepted
 * channel to the pump.
 */
#include "SSHTestServer.h"

#include "SSHTestSockets.h"
#include "db/USSHChannelPump.h"

#include <QFile>

#include <stdexcept>

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>

SSHTestServer::SSHTestServer(ssh_keytypes_e keyType, int keyBits)
{
    const QByteArray keyFile = KeyDir.filePath(QStringLiteral("host_key")).toUtf8();
    if (ssh_pki_generate(keyType, keyBits, &Key) != SSH_OK
        || ssh_pki_export_privkey_file(Key, nullptr, nullptr, nullptr, keyFile.constData()) != SSH_OK)
        throw std::runtime_error("cannot make the test host key");
    Bind = ssh_bind_new();
    // Port 0 lets the system choose. The real port is read back from the bind socket.
    const int anyPort = 0;
    ssh_bind_options_set(Bind, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
    ssh_bind_options_set(Bind, SSH_BIND_OPTIONS_BINDPORT, &anyPort);
    ssh_bind_options_set(Bind, SSH_BIND_OPTIONS_HOSTKEY, keyFile.constData());
    if (ssh_bind_listen(Bind) != SSH_OK)
        throw std::runtime_error(ssh_get_error(Bind));
    ListenPort = sshtest::LocalPortOf(ssh_bind_get_fd(Bind));
    StopFd = ::eventfd(0, EFD_CLOEXEC);
    Thread = std::thread(&SSHTestServer::Run, this);
}

SSHTestServer::~SSHTestServer()
{
    sshtest::Wake(StopFd);
    Thread.join();
    ::close(StopFd);
    ssh_bind_free(Bind);
    ssh_key_free(AuthorizedKey);
    ssh_key_free(Key);
}

void SSHTestServer::AuthorizeKey(ssh_key key)
{
    // Only the public half is kept; OnPublicKey compares offered keys against it.
    ssh_pki_export_privkey_to_pubkey(key, &AuthorizedKey);
}

QStringList SSHTestServer::Destinations() const
{
    const std::lock_guard<std::mutex> guard(Lock);
    return Requested;
}

void SSHTestServer::Run()
{
    for (;;) {
        pollfd fds[2] = {{StopFd, POLLIN, 0}, {ssh_bind_get_fd(Bind), POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (fds[0].revents != 0)
            return;
        ssh_session session = ssh_new();
        if (ssh_bind_accept(Bind, session) == SSH_OK) {
            const int noDelay = 1;
            ::setsockopt(ssh_get_fd(session), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            Serve(session);
        }
        // The session is disconnected and freed whether or not the accept succeeded.
        ssh_disconnect(session);
        ssh_free(session);
    }
}

void SSHTestServer::Serve(ssh_session session)
{
    ssh_server_callbacks_struct callbacks{};
    callbacks.userdata = this;
    callbacks.auth_password_function = &SSHTestServer::OnPassword;
    callbacks.auth_pubkey_function = &SSHTestServer::OnPublicKey;
    ssh_callbacks_init(&callbacks);
    ssh_set_server_callbacks(session, &callbacks);
    ssh_set_auth_methods(session, SSH_AUTH_METHOD_PASSWORD | SSH_AUTH_METHOD_PUBLICKEY);
    // Set before the key exchange: the client's first requests may be read along with its last
    // key exchange packet, and would otherwise wait in a queue nobody reads.
    ssh_set_message_callback(session, &SSHTestServer::OnMessage, this);
    if (ssh_handle_key_exchange(session) != SSH_OK)
        return;
    TSSHChannelPump pump(session);
    // Pump is set only while the pump exists. OnMessage checks it, so a channel request outside
    // this window gets libssh's default answer.
    Pump = &pump;
    std::vector<int> ready;
    // Each session is served until stop is signalled, so only one client is served at a time.
    while (pump.Poll({StopFd}, ready) && ready.empty()) {
    }
    Pump = nullptr;
}

int SSHTestServer::OnPassword(ssh_session, const char *user, const char *password, void *)
{
    return std::string(user) == User && std::string(password) == Password ? SSH_AUTH_SUCCESS
                                                                          : SSH_AUTH_DENIED;
}

int SSHTestServer::OnPublicKey(ssh_session, const char *user, ssh_key key, char state, void *userdata)
{
    const auto &server = *static_cast<SSHTestServer *>(userdata);
    // Public key login succeeds only after AuthorizeKey and only for the test user.
    const bool known = server.AuthorizedKey != nullptr && std::string(user) == User
                       && ssh_key_cmp(key, server.AuthorizedKey, SSH_KEY_CMP_PUBLIC) == 0;
    // A key offered without a signature is only asked about; the login needs the signed offer.
    return known && (state == SSH_PUBLICKEY_STATE_NONE || state == SSH_PUBLICKEY_STATE_VALID)
               ? SSH_AUTH_SUCCESS
               : SSH_AUTH_DENIED;
}

int SSHTestServer::OnMessage(ssh_session, ssh_message message, void *userdata)
{
    auto &server = *static_cast<SSHTestServer *>(userdata);
    if (!server.Pump || ssh_message_type(message) != SSH_REQUEST_CHANNEL_OPEN
        || ssh_message_subtype(message) != SSH_CHANNEL_DIRECT_TCPIP)
        return 1; // libssh's default answer
    const QString host = QString::fromUtf8(ssh_message_channel_request_open_destination(message));
    const int port = ssh_message_channel_request_open_destination_port(message);
    {
        const std::lock_guard<std::mutex> guard(server.Lock);
        // The destination is recorded before connecting, so refused forwards appear in
        // Destinations too.
        server.Requested.append(host + u':' + QString::number(port));
    }
    // The test servers all live on loopback; any other destination is refused.
    const int socket = host == QStringLiteral("127.0.0.1") ? sshtest::ConnectToLoopback(port) : -1;
    if (socket < 0)
        return 1;
    ssh_channel channel = ssh_message_channel_request_open_reply_accept(message);
    // If the accept reply fails, the socket is closed and 0 reports the message as handled.
    if (!channel) {
        ::close(socket);
        return 0;
    }
    server.Pump->Add(socket, channel);
    return 0;
}
