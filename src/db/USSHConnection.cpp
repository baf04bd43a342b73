/*
 * Opens an SSH tunnel for a database logon. Open connects, checks the server's host key against
 * the program's own known-hosts file, authenticates by password or key files, listens on a
 * loopback port and starts a worker thread. The worker runs Forward, which hands each accepted
 * local connection to a TSSHChannelPump together with a channel forwarded to ForwardHost and
 * ForwardPort. While the worker runs only it uses the session; Close wakes it through an eventfd
 * and joins it before freeing descriptors and session.
 */
#include "db/USSHConnection.h"

#include "db/USSHChannelPump.h"
#include "log/ULog.h"
#include "util/Exception.h"

#include <QByteArray>
#include <QDir>

#include <libssh/libssh.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Consecutive taken ports after which the search for a local port gives up.
constexpr int MaxBusyPorts = 20;
// Seconds libssh may wait on the server before giving up, set as the session's timeout in Connect.
constexpr long TimeoutSeconds = 15;

[[noreturn]] void Fail(const QString &reason)
{
    throw Exception(QStringLiteral("Can not use SSH tunneling: ") + reason);
}

QString SessionError(ssh_session session)
{
    return QString::fromUtf8(ssh_get_error(session));
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads the length-prefixed field number `index` of an SSH public key blob; empty when the blob
// is shorter.
QByteArray BlobField(const QByteArray &blob, int index)
{
    qsizetype at = 0;
    // Each field is a 4-byte big-endian length followed by that many bytes; the loop stops when
    // fewer than four bytes remain.
    for (int i = 0; at + 4 <= blob.size(); ++i) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(blob.constData() + at);
        const qsizetype length = (qsizetype(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
        // A length that runs past the blob's end gives an empty field instead of a short read.
        if (length > blob.size() - at - 4)
            return {};
        if (i == index)
            return blob.mid(at + 4, length);
        at += 4 + length;
    }
    return {};
}

int SignificantBits(const QByteArray &number)
{
    // Leading zero bytes are skipped: an SSH mpint carries one before a value whose top bit is
    // set.
    const qsizetype first = std::find_if(number.begin(), number.end(), [](char c) { return c != 0; })
                            - number.begin();
    if (first == number.size())
        return 0;
    int topBits = 0;
    for (unsigned top = static_cast<unsigned char>(number[first]); top != 0; top >>= 1)
        ++topBits;
    // For a 257-byte modulus starting 00 C3, first is 1 and 0xC3 has 8 bits, so (257 - 1 - 1) * 8
    // + 8 = 2048.
    return static_cast<int>(number.size() - first - 1) * 8 + topBits;
}

// The key's size in bits. libssh has no call for it, so RSA and DSA sizes come from the modulus
// in the key's public blob (type name, e, n for RSA; type name, p, q, g, y for DSA).
int KeyBits(ssh_key key)
{
    switch (ssh_key_type(key)) {
    case SSH_KEYTYPE_ED25519:
    case SSH_KEYTYPE_ECDSA_P256:
        return 256;
    case SSH_KEYTYPE_ECDSA_P384:
        return 384;
    case SSH_KEYTYPE_ECDSA_P521:
        return 521;
    case SSH_KEYTYPE_RSA:
    case SSH_KEYTYPE_DSS: {
        char *base64 = nullptr;
        if (ssh_pki_export_pubkey_base64(key, &base64) != SSH_OK)
            return 0;
        const QByteArray blob = QByteArray::fromBase64(base64);
        ssh_string_free_char(base64);
        // Field 2 is n for RSA and field 1 is p for DSA. A failed export or a short blob gives 0
        // bits.
        return SignificantBits(BlobField(blob, ssh_key_type(key) == SSH_KEYTYPE_RSA ? 2 : 1));
    }
    default:
        return 0;
    }
}

// "SHA256:" + the base64 digest, the form OpenSSH shows.
QString Fingerprint(ssh_key key)
{
    unsigned char *hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK)
        return QString();
    char *text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    // The raw hash is freed once its text form exists, and the text is freed after being copied
    // into the QString.
    ssh_clean_pubkey_hash(&hash);
    const QString fingerprint = QString::fromUtf8(text);
    ssh_string_free_char(text);
    return fingerprint;
}

// libssh expands "%" sequences in the paths it is given; a "%" of the path itself is doubled.
QByteArray LibsshPath(QString path)
{
    // A folder "/home/a%b" reaches libssh as "/home/a%%b", which it expands back to the real path.
    return path.replace(u'%', QStringLiteral("%%")).toUtf8();
}

} // namespace

TSSHConnection::TSSHConnection() = default;

TSSHConnection::~TSSHConnection()
{
    // Close joins the worker before the session is freed, so the thread does not outlive the
    // object.
    Close();
}

QString TSSHConnection::KnownHostsFile()
{
    // Host keys accepted in CheckHostKey are appended to this file, which Connect gives to libssh
    // as its known-hosts file.
    return GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("known_hosts");
}

void TSSHConnection::SetHostKeyQuestion(THostKeyQuestion question)
{
    HostKeyQuestion = std::move(question);
}

void TSSHConnection::Open()
{
    // A second Open first tears down the tunnel it replaces.
    Close();
    if (Host.isEmpty())
        Fail(QStringLiteral("no SSH host is given."));
    try {
        Connect();
        CheckHostKey();
        Authenticate();
        ListenOnFreePort();
        // Close writes to this non-blocking eventfd to make the worker's wait return.
        WakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (WakeFd < 0)
            Fail(SystemError(errno));
        // The worker reads only these copies of the forward target, never Host and DestPort
        // themselves.
        ForwardHost = Host.toStdString();
        ForwardPort = DestPort;
        Active = true;
        // Active is set before the thread starts, because Forward clears it when the session ends.
        Worker = std::thread(&TSSHConnection::Forward, this);
    } catch (...) {
        // Undoes whatever steps succeeded before the exception is rethrown.
        Close();
        throw;
    }
}

void TSSHConnection::Close()
{
    // Writing 1 makes the worker's Poll report WakeFd as ready, so Forward leaves its loop.
    // Joining first keeps the descriptors and the session alive while the worker's pump still uses
    // them.
    if (Worker.joinable()) {
        const uint64_t wake = 1;
        (void)!::write(WakeFd, &wake, sizeof wake);
        Worker.join();
    }
    Active = false;
    // Each descriptor is reset to -1, so a second Close, such as the destructor's, closes nothing
    // twice.
    for (int *fd : {&WakeFd, &Listener}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (Session) {
        ssh_disconnect(Session);
        ssh_free(Session);
        Session = nullptr;
    }
}

bool TSSHConnection::IsActive() const
{
    return Active;
}

void TSSHConnection::Connect()
{
    Session = ssh_new();
    if (!Session)
        Fail(QStringLiteral("out of memory."));
    // Only the logon's own parameters count, never the user's ~/.ssh/config.
    const bool readConfig = false;
    const unsigned int port = static_cast<unsigned int>(Port);
    const long timeout = TimeoutSeconds;
    const QByteArray host = Host.toUtf8();
    const QByteArray user = UserName.toUtf8();
    const QByteArray knownHosts = LibsshPath(KnownHostsFile());
    ssh_options_set(Session, SSH_OPTIONS_PROCESS_CONFIG, &readConfig);
    ssh_options_set(Session, SSH_OPTIONS_TIMEOUT, &timeout);
    // Database traffic is small requests and answers; waiting to fill packets only adds delay.
    const int noDelay = 1;
    ssh_options_set(Session, SSH_OPTIONS_NODELAY, &noDelay);
    ssh_options_set(Session, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    if (!UsesPassword()) {
        // The user's key files, in the home folder this program uses everywhere else.
        const QByteArray keyFolder = LibsshPath(QDir::homePath() + QStringLiteral("/.ssh"));
        ssh_options_set(Session, SSH_OPTIONS_SSH_DIR, keyFolder.constData());
    }
    // A user is set only when one is given. Any option libssh refuses ends Open with libssh's own
    // error text.
    if (ssh_options_set(Session, SSH_OPTIONS_HOST, host.constData()) != SSH_OK
        || ssh_options_set(Session, SSH_OPTIONS_PORT, &port) != SSH_OK
        || (!user.isEmpty() && ssh_options_set(Session, SSH_OPTIONS_USER, user.constData()) != SSH_OK))
        Fail(SessionError(Session));
    if (ssh_connect(Session) != SSH_OK)
        Fail(QStringLiteral("can not connect to %1:%2: %3").arg(Host).arg(Port).arg(SessionError(Session)));
}

void TSSHConnection::CheckHostKey()
{
    ssh_key key = nullptr;
    // The key is fetched before the known-hosts check so its fingerprint and size can be quoted in
    // any message below; only those two values are kept.
    if (ssh_get_server_publickey(Session, &key) != SSH_OK)
        Fail(SessionError(Session));
    const QString fingerprint = Fingerprint(key);
    const int bits = KeyBits(key);
    ssh_key_free(key);

    switch (ssh_session_is_known_server(Session)) {
    case SSH_KNOWN_HOSTS_OK:
        return;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        // Never asked: a different key for a known host is what an interception looks like.
        Fail(QStringLiteral("the host key of %1 is not the one accepted for it before (it now has the "
                            "fingerprint %2). Someone may be intercepting the connection, so it is "
                            "refused. If the server's key was really replaced, remove the old key "
                            "from \"%3\".")
                 .arg(Host, fingerprint, KnownHostsFile()));
    case SSH_KNOWN_HOSTS_UNKNOWN:
    // No stored key for the host, or no known-hosts file yet: the user is asked below.
    case SSH_KNOWN_HOSTS_NOT_FOUND:
        break;
    default:
        Fail(QStringLiteral("can not check the host key of %1: %2").arg(Host, SessionError(Session)));
    }
    const QString question =
        QStringLiteral("The authenticity of server can not be verified.\r\nFingerprint for the key "
                       "received from server: ")
        + fingerprint + QStringLiteral(".\r\n") + QStringLiteral("Key length: ") + QString::number(bits)
        + QStringLiteral(" bits.\r\n") + QStringLiteral("Are you sure you want to continue connecting?");
    // Without a question callback an unknown key is refused; only a true answer from the callback
    // accepts it.
    if (!HostKeyQuestion || !HostKeyQuestion(question))
        Fail(QStringLiteral("the host key of %1 (fingerprint %2) is not known and was not accepted.")
                 .arg(Host, fingerprint));
    // Storing the key makes the next Open for this host end at SSH_KNOWN_HOSTS_OK.
    if (ssh_session_update_known_hosts(Session) != SSH_OK)
        Fail(QStringLiteral("can not store the host key in \"%1\": %2")
                 .arg(KnownHostsFile(), SessionError(Session)));
}

bool TSSHConnection::UsesPassword() const
{
    return AuthenticationKind == QStringLiteral("Password");
}

void TSSHConnection::Authenticate()
{
    const QByteArray password = Password.toUtf8();
    const bool byPassword = UsesPassword();
    // With key files, Password is passed as the keys' passphrase, or null when it is empty.
    const int result = byPassword ? ssh_userauth_password(Session, nullptr, password.constData())
                                  : ssh_userauth_publickey_auto(
                                      Session, nullptr, password.isEmpty() ? nullptr : password.constData());
    if (result != SSH_AUTH_SUCCESS)
        Fail(QStringLiteral("%1 authentication of user \"%2\" at %3 failed: %4")
                 .arg(byPassword ? QStringLiteral("password") : QStringLiteral("public key"), UserName, Host,
                      SessionError(Session)));
}

void TSSHConnection::ListenOnFreePort()
{
    // busy counts attempts, and LocalPort moves up after each failed one, so on return LocalPort
    // is the port actually bound. If 5433 is taken and 5434 is free, the listener ends on 5434;
    // after twenty failed ports in a row the search gives up.
    for (int busy = 1;; ++busy, ++LocalPort) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            Fail(SystemError(errno));
        // A tunnel closed a moment ago leaves its port's old connections waiting; they must not
        // keep the port from being taken again.
        const int reuse = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        // Loopback only: the database behind the tunnel must not become reachable from the
        // network through this computer.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(LocalPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A port outside 1..65535 is never bound; it is passed over like a taken one.
        const bool inRange = LocalPort > 0 && LocalPort <= 65535;
        if (inRange && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(fd, SOMAXCONN) == 0) {
            Listener = fd;
            return;
        }
        const int error = errno;
        ::close(fd);
        // Any error other than a taken port ends the search at once.
        if (inRange && error != EADDRINUSE)
            Fail(QStringLiteral("can not listen on 127.0.0.1:%1: %2").arg(LocalPort).arg(SystemError(error)));
        if (busy == MaxBusyPorts)
            Fail(QStringLiteral("bing listen port error."));
    }
}

void TSSHConnection::Forward()
{
    TSSHChannelPump pump(Session);
    std::vector<int> ready;
    // Poll turns false once the session has ended, which ends the loop just as a wake from Close
    // does.
    while (pump.Poll({WakeFd, Listener}, ready)) {
        if (std::find(ready.begin(), ready.end(), WakeFd) != ready.end())
            break;
        if (std::find(ready.begin(), ready.end(), Listener) != ready.end())
            AcceptClient(pump);
    }
    // Cleared on every exit, so IsActive turns false when the session drops without Close; the
    // pump's destructor then releases every pair.
    Active = false;
}

void TSSHConnection::AcceptClient(TSSHChannelPump &pump)
{
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    // The listener is non-blocking, so a connection that vanished before accept just makes this
    // return.
    const int client = ::accept4(Listener, reinterpret_cast<sockaddr *>(&peer), &peerLength, SOCK_CLOEXEC);
    if (client < 0)
        return;
    const int noDelay = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    // A refused forward closes the client's connection, which its database driver reports.
    ssh_channel channel = ssh_channel_new(Session);
    if (channel
        && ssh_channel_open_forward(channel, ForwardHost.c_str(), ForwardPort, "127.0.0.1", ntohs(peer.sin_port))
               == SSH_OK) {
        pump.Add(client, channel);
        return;
    }
    // Otherwise both are freed here, and the client sees its connection closed.
    if (channel)
        ssh_channel_free(channel);
    ::close(client);
}
