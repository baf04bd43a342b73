// The SSH tunnel against a real libssh server on loopback: forwarding, logins, host keys, the
// local port search, and the logon that goes through a tunnel.
#include "SSHEchoServer.h"
#include "SSHTestServer.h"
#include "SSHTestSockets.h"

#include "db/UDBLogon.h"
#include "db/USSHConnection.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "platform/dbc/Connection.h"
#include "util/Exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace {

// Every tunnel failure checked below begins with this text.
const QString TunnelPrefix = QStringLiteral("Can not use SSH tunneling: ");

// Lets a test compare an error message in one expression. The marker "<opened>" stands for an Open
// that threw nothing.
QString OpenError(TSSHConnection &ssh)
{
    try {
        ssh.Open();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<opened>");
}

// libssh allocates the base64 text, so it is freed with ssh_string_free_char after decoding to raw
// bytes.
QByteArray PublicBlob(ssh_key key)
{
    char *base64 = nullptr;
    ssh_pki_export_pubkey_base64(key, &base64);
    const QByteArray blob = QByteArray::fromBase64(base64);
    ssh_string_free_char(base64);
    return blob;
}

// Worked out here from the key's public blob, the way OpenSSH shows it, not through libssh.
QString ExpectedFingerprint(ssh_key key)
{
    // The base64 text omits the trailing "=" padding, as the shown fingerprint does.
    return QStringLiteral("SHA256:")
           + QString::fromLatin1(QCryptographicHash::hash(PublicBlob(key), QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::OmitTrailingEquals));
}

// Gives an empty string when the file is missing, which SetUp arranges before each test.
QString KnownHostsText()
{
    QFile file(TSSHConnection::KnownHostsFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString KnownHostsName(const SSHTestServer &server)
{
    return QStringLiteral("[127.0.0.1]:%1 ").arg(server.Port());
}

// The i/251 term shifts the pattern every 251 bytes, so it does not simply repeat every 256. For
// example, with seed 7, i = 251 gives (1757 + 1) & 0xff = 222.
std::string Pattern(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * seed + i / 251) & 0xff);
    return bytes;
}

// Holds twenty consecutive loopback ports (listening); the first of them, or -1.
int TakeTwentyPorts(std::vector<int> &taken)
{
    // The start is spread by process id so parallel runs try different blocks. For example, pid
    // 4123 gives 20000 + 123 × 20 = 22460. Blocks step by 20 up to 60000.
    for (int base = 20000 + static_cast<int>(::getpid() % 2000) * 20; base <= 60000; base += 20) {
        for (int port = base; port < base + 20; ++port) {
            const int fd = sshtest::ListenOnLoopback(port);
            // The first port that cannot be listened on ends this block, and the block is released
            // below.
            if (fd < 0)
                break;
            taken.push_back(fd);
        }
        if (taken.size() == 20)
            return base;
        // std::exchange empties taken while its sockets are closed, ready for the next block.
        for (int fd : std::exchange(taken, {}))
            ::close(fd);
    }
    return -1;
}

class SSHConnectionTest : public ::testing::Test
{
protected:
    // With no known-hosts file, every server key is first seen as unknown.
    void SetUp() override { QFile::remove(TSSHConnection::KnownHostsFile()); }

    // Aims ssh at server with the test account; the server's key is accepted when asked.
    static void Aim(TSSHConnection &ssh, const SSHTestServer &server, int destPort = 0)
    {
        ssh.Host = QStringLiteral("127.0.0.1");
        ssh.Port = server.Port();
        ssh.UserName = QString::fromLatin1(SSHTestServer::User);
        ssh.Password = QString::fromLatin1(SSHTestServer::Password);
        ssh.DestPort = destPort;
        ssh.SetHostKeyQuestion([](const QString &) { return true; });
    }
};

} // namespace

TEST_F(SSHConnectionTest, ForwardsEachConnectionBothWaysUpToItsEnd)
{
    SSHTestServer server;
    SSHEchoServer echo;
    TSSHConnection ssh;
    Aim(ssh, server, echo.Port());
    ssh.Open();
    ASSERT_TRUE(ssh.IsActive());

    // Two connections at once; the larger one exceeds every window and buffer on the way, and
    // the second is read only after the first, so a stalled reader must not stall the other.
    const std::string payloads[] = {Pattern(3 * 1024 * 1024, 7), Pattern(100 * 1024, 13)};
    int sockets[2];
    std::vector<std::thread> writers;
    for (int i = 0; i < 2; ++i) {
        // Both connections are made before any data moves, so the two forwarded channels are open
        // at the same time.
        sockets[i] = sshtest::ConnectToLoopback(ssh.LocalPort);
        ASSERT_GE(sockets[i], 0);
    }
    for (int i = 0; i < 2; ++i) {
        // Writing runs on its own threads because a 3 MiB send blocks until the echo is read back.
        // The main thread must stay free to read.
        writers.emplace_back([&, i] {
            sshtest::SendAll(sockets[i], payloads[i].data(), payloads[i].size());
            ::shutdown(sockets[i], SHUT_WR);
        });
    }
    // Connection 0 is read to its end before connection 1, so connection 1's echo waits unread the
    // whole time.
    for (int i = 0; i < 2; ++i) {
        const std::string received = sshtest::ReceiveAll(sockets[i]);
        EXPECT_EQ(received.size(), payloads[i].size());
        // EXPECT_TRUE on == keeps a mismatch from printing megabytes of payload.
        EXPECT_TRUE(received == payloads[i]) << "connection " << i;
        ::close(sockets[i]);
    }
    for (std::thread &writer : writers)
        writer.join();
    const QString destination = QStringLiteral("127.0.0.1:%1").arg(echo.Port());
    // The server records one direct-tcpip destination per forwarded connection, so both entries
    // are the echo server.
    EXPECT_EQ(server.Destinations(), QStringList({destination, destination}));

    ssh.Close();
    EXPECT_FALSE(ssh.IsActive());
    // After Close the local listening port is released, so connecting to it fails.
    EXPECT_EQ(sshtest::ConnectToLoopback(ssh.LocalPort), -1);
}

TEST_F(SSHConnectionTest, FarEndThatSpeaksFirstIsHeardBeforeTheClientSendsAnything)
{
    const std::string greeting = "220 far end ready\r\n";
    SSHTestServer server;
    SSHEchoServer echo(greeting);
    TSSHConnection ssh;
    Aim(ssh, server, echo.Port());
    ssh.Open();
    // Each round opens a new forwarded connection. The greeting must arrive while the client has
    // written nothing. After the client half-closes, nothing more comes before end of file.
    for (int round = 0; round < 20; ++round) {
        const int socket = sshtest::ConnectToLoopback(ssh.LocalPort);
        ASSERT_GE(socket, 0);
        EXPECT_EQ(sshtest::Receive(socket, greeting.size()), greeting) << "round " << round;
        ::shutdown(socket, SHUT_WR);
        EXPECT_EQ(sshtest::ReceiveAll(socket), "");
        ::close(socket);
    }
}

TEST_F(SSHConnectionTest, ForwardTheServerRefusesEndsThatConnectionNotTheTunnel)
{
    SSHTestServer server;
    // Nothing listens at the far end: the server refuses the forward.
    const int closedPort = sshtest::ListenOnLoopback(0);
    const int deadPort = sshtest::LocalPortOf(closedPort);
    ::close(closedPort);
    TSSHConnection ssh;
    Aim(ssh, server, deadPort);
    ssh.Open();
    // The local side still accepts. The refusal shows only as an immediate end of file on that one
    // connection.
    const int refused = sshtest::ConnectToLoopback(ssh.LocalPort);
    ASSERT_GE(refused, 0);
    EXPECT_EQ(sshtest::ReceiveAll(refused), "");
    ::close(refused);
    EXPECT_TRUE(ssh.IsActive());
    // The destination is recorded even though the forward failed.
    EXPECT_EQ(server.Destinations(), QStringList{QStringLiteral("127.0.0.1:%1").arg(deadPort)});
}

TEST_F(SSHConnectionTest, EndsWhenTheServerGoesAway)
{
    auto server = std::make_unique<SSHTestServer>();
    TSSHConnection ssh;
    Aim(ssh, *server);
    ssh.Open();
    ASSERT_TRUE(ssh.IsActive());
    // Destroying the server stops its thread and disconnects the session under the open tunnel.
    server.reset();
    // The forwarding thread notices the disconnect on its own; wait for it, without a deadline
    // beyond the tunnel's own timeout.
    for (int i = 0; i < 1500 && ssh.IsActive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(ssh.IsActive());
}

TEST_F(SSHConnectionTest, NoServerToReachFailsClearly)
{
    const int closed = sshtest::ListenOnLoopback(0);
    const int deadPort = sshtest::LocalPortOf(closed);
    ::close(closed);
    struct Case
    {
        QString host;
        int port;
        // Only the start of each message is fixed. For the dead port, the system's reason follows
        // the colon.
        QString start;
    } cases[] = {{QString(), 22, TunnelPrefix + QStringLiteral("no SSH host is given.")},
                 {QStringLiteral("127.0.0.1"), deadPort,
                  TunnelPrefix + QStringLiteral("can not connect to 127.0.0.1:%1: ").arg(deadPort)}};
    for (const Case &c : cases) {
        TSSHConnection ssh;
        ssh.Host = c.host;
        ssh.Port = c.port;
        const QString message = OpenError(ssh);
        EXPECT_TRUE(message.startsWith(c.start)) << message.toStdString();
        EXPECT_FALSE(ssh.IsActive());
    }
}

TEST_F(SSHConnectionTest, RefusedLoginSaysWhoFailedAndNeverShowsThePassword)
{
    SSHTestServer server;
    struct Case
    {
        QString user, password;
    } cases[] = {{QString::fromLatin1(SSHTestServer::User), QStringLiteral("wrong-pw")},
                 {QStringLiteral("nobody"), QString::fromLatin1(SSHTestServer::Password)}};
    for (const Case &c : cases) {
        TSSHConnection ssh;
        Aim(ssh, server);
        ssh.UserName = c.user;
        ssh.Password = c.password;
        const QString message = OpenError(ssh);
        EXPECT_TRUE(message.startsWith(TunnelPrefix + QStringLiteral("password authentication of user \"")
                                       + c.user + QStringLiteral("\" at 127.0.0.1 failed: ")))
            << message.toStdString();
        // Neither the wrong password nor the right one may appear in the message.
        EXPECT_FALSE(message.contains(c.password)) << message.toStdString();
        EXPECT_FALSE(ssh.IsActive());
    }
}

TEST_F(SSHConnectionTest, UnknownHostKeyIsAskedAboutOnceThenRemembered)
{
    struct Case
    {
        // Each row gives a key type, the bits passed to key generation (0 for types of fixed size)
        // and the length text expected in the question.
        ssh_keytypes_e type;
        int bits;
        const char *length;
    } cases[] = {{SSH_KEYTYPE_ED25519, 0, "256"},
                 {SSH_KEYTYPE_RSA, 2048, "2048"},
                 {SSH_KEYTYPE_ECDSA_P384, 0, "384"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        SSHTestServer server(c.type, c.bits);
        TSSHConnection ssh;
        Aim(ssh, server);

        // Without anybody to ask (a command-line run) an unknown key is refused.
        ssh.SetHostKeyQuestion(nullptr);
        const QString refused = OpenError(ssh);
        EXPECT_EQ(refused, TunnelPrefix + QStringLiteral("the host key of 127.0.0.1 (fingerprint ")
                               + ExpectedFingerprint(server.HostKey())
                               + QStringLiteral(") is not known and was not accepted."));

        QStringList asked;
        bool answer = false;
        ssh.SetHostKeyQuestion([&](const QString &question) {
            asked.append(question);
            return answer;
        });
        // The question is answered "no", so Open fails with the host-key message.
        EXPECT_TRUE(OpenError(ssh).startsWith(TunnelPrefix + QStringLiteral("the host key of 127.0.0.1")));
        const QString question =
            QStringLiteral("The authenticity of server can not be verified.\r\nFingerprint for the key "
                           "received from server: ")
            + ExpectedFingerprint(server.HostKey()) + QStringLiteral(".\r\nKey length: ")
            + QString::fromLatin1(c.length)
            + QStringLiteral(" bits.\r\nAre you sure you want to continue connecting?");
        // The question is asked exactly once and names the fingerprint and the key length in bits.
        EXPECT_EQ(asked, QStringList{question});
        // A declined key is not written to the known-hosts file.
        EXPECT_FALSE(KnownHostsText().contains(KnownHostsName(server)));

        answer = true;
        // The declined key was never stored, so Open asks a second time. This time the key is
        // accepted and recorded.
        ssh.Open();
        EXPECT_TRUE(ssh.IsActive());
        EXPECT_EQ(asked.size(), 2);
        EXPECT_TRUE(KnownHostsText().contains(KnownHostsName(server)));
        ssh.Close();

        // With no question to ask, Open still succeeds, because the key is now known.
        ssh.SetHostKeyQuestion(nullptr);
        ssh.Open();
        EXPECT_TRUE(ssh.IsActive());
        ssh.Close();
    }
}

TEST_F(SSHConnectionTest, ChangedHostKeyIsRefusedWithoutAsking)
{
    SSHTestServer server(SSH_KEYTYPE_ED25519);
    // Recorded before: another key of the same kind, and a key of another kind.
    for (ssh_keytypes_e recordedType : {SSH_KEYTYPE_ED25519, SSH_KEYTYPE_ECDSA_P256}) {
        ssh_key recorded = nullptr;
        ASSERT_EQ(ssh_pki_generate(recordedType, 0, &recorded), SSH_OK);
        {
            QFile file(TSSHConnection::KnownHostsFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // One known-hosts line: the bracketed host and port, the key type, and the base64
            // public blob.
            file.write(KnownHostsName(server).toUtf8() + ssh_key_type_to_char(recordedType) + ' '
                       + PublicBlob(recorded).toBase64() + '\n');
        }
        ssh_key_free(recorded);
        const QString before = KnownHostsText();

        TSSHConnection ssh;
        Aim(ssh, server);
        int asked = 0;
        // The question would accept and counts its calls. The test then requires it never to be
        // asked.
        ssh.SetHostKeyQuestion([&](const QString &) { return ++asked > 0; });
        EXPECT_EQ(OpenError(ssh),
                  TunnelPrefix + QStringLiteral("the host key of 127.0.0.1 is not the one accepted for it "
                                                "before (it now has the fingerprint ")
                      + ExpectedFingerprint(server.HostKey())
                      + QStringLiteral("). Someone may be intercepting the connection, so it is refused. If "
                                       "the server's key was really replaced, remove the old key from \"")
                      + TSSHConnection::KnownHostsFile() + QStringLiteral("\"."));
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(ssh.IsActive());
        // The refused key must leave the known-hosts file unchanged.
        EXPECT_EQ(KnownHostsText(), before);
    }
}

TEST_F(SSHConnectionTest, LocalPortSearchSkipsTakenPortsAndGivesUpAfterTwenty)
{
    SSHTestServer server;
    std::vector<int> taken;
    const int base = TakeTwentyPorts(taken);
    ASSERT_GE(base, 0);

    TSSHConnection ssh;
    Aim(ssh, server);
    ssh.LocalPort = base;
    // With all twenty ports from base taken, Open gives up instead of searching further.
    EXPECT_EQ(OpenError(ssh), QStringLiteral("Can not use SSH tunneling: bing listen port error."));
    EXPECT_FALSE(ssh.IsActive());

    ::close(taken.back());
    taken.pop_back();
    ssh.LocalPort = base;
    ssh.Open();
    EXPECT_EQ(ssh.LocalPort, base + 19);
    EXPECT_TRUE(ssh.IsActive());
    ssh.Close();
    for (int fd : taken)
        ::close(fd);
}

TEST_F(SSHConnectionTest, PublicKeyLoginUsesTheKeyFilesInTheHomeFolder)
{
    // The test program's home is a temporary folder; the key never reaches the real one.
    ASSERT_TRUE(QDir::homePath().contains(QStringLiteral("quillmoor-test-home")));
    // Without an agent socket, only the key file below can be offered.
    qunsetenv("SSH_AUTH_SOCK");
    ssh_key userKey = nullptr;
    ASSERT_EQ(ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &userKey), SSH_OK);
    // libssh writes a missing ".pub" beside a key file it reads, so the folder starts empty.
    QDir keyFolder(QDir::homePath() + QStringLiteral("/.ssh"));
    keyFolder.removeRecursively();
    ASSERT_TRUE(keyFolder.mkpath(QStringLiteral(".")));
    const QByteArray keyFile = keyFolder.filePath(QStringLiteral("id_ed25519")).toUtf8();
    // The key is written without a passphrase, so the login needs no prompt.
    ASSERT_EQ(ssh_pki_export_privkey_file(userKey, nullptr, nullptr, nullptr, keyFile.constData()), SSH_OK);

    SSHTestServer server;
    TSSHConnection ssh;
    Aim(ssh, server);
    ssh.AuthenticationKind = QStringLiteral("PublicKey");
    ssh.Password.clear();
    // The server has no authorized key yet, so public key login is refused.
    EXPECT_TRUE(OpenError(ssh).startsWith(TunnelPrefix + QStringLiteral("public key authentication of user")));

    server.AuthorizeKey(userKey);
    ssh.Open();
    EXPECT_TRUE(ssh.IsActive());
    ssh.Close();
    ssh_key_free(userKey);
    keyFolder.removeRecursively();
}

TEST_F(SSHConnectionTest, StoredLogonConnectsThroughTheTunnelOrSaysWhereItFailed)
{
    // Registers the classes that TDBLogon("Sqlite") needs.
    RegisterSqliteDBClasses();
    SSHTestServer server;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("side.db"));
    // Creates an empty database file for the logon to open.
    ASSERT_TRUE(QFile(database).open(QIODevice::WriteOnly));
    const QString session = dir.filePath(QStringLiteral("s.uld"));
    TSqliteDBLogonOption stored;
    stored.Database = database;
    stored.UseSSH = true;
    stored.SSHOption->Host = QStringLiteral("127.0.0.1");
    stored.SSHOption->Port = server.Port();
    stored.SSHOption->UserName = QString::fromLatin1(SSHTestServer::User);
    stored.SSHOption->Password = QStringLiteral("wrong-pw");
    // Saves the session with a wrong SSH password first.
    stored.SaveToIni(session, QStringLiteral("SourceDB"));

    TDBLogon logon(QStringLiteral("Sqlite"));
    TSSHConnection &ssh = *logon.GetSSHConnection();
    // The question is set on the logon's own tunnel, which LogonFromIni opens.
    ssh.SetHostKeyQuestion([](const QString &) { return true; });
    QString message;
    try {
        logon.LogonFromIni(session, QStringLiteral("SourceDB"));
    } catch (const Exception &e) {
        message = e.message();
    }
    // The logon's message wraps the tunnel's error after "At SSH connect: ".
    EXPECT_TRUE(message.startsWith(QStringLiteral("Can not via ini login database ") + database
                                   + QStringLiteral(". At SSH connect: ") + TunnelPrefix
                                   + QStringLiteral("password authentication")))
        << message.toStdString();
    EXPECT_FALSE(logon.IsConnected());

    // The same logon object is tried again after saving the right password.
    stored.SSHOption->Password = QString::fromLatin1(SSHTestServer::Password);
    stored.SaveToIni(session, QStringLiteral("SourceDB"));
    ASSERT_TRUE(logon.LogonFromIni(session, QStringLiteral("SourceDB")));
    EXPECT_TRUE(ssh.IsActive());
    // The database connection is pointed at the tunnel's local end, not at the database's own
    // address.
    EXPECT_EQ(logon.GetConnection()->server(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(logon.GetConnection()->port(), ssh.LocalPort);
    TSqliteDBLogonOption current;
    // Reading the options back from the live connections reports that SSH is in use.
    current.LoadFromConnections(*logon.GetConnection(), ssh);
    EXPECT_TRUE(current.UseSSH);
    // Disconnecting the logon also closes its tunnel.
    logon.Disconnect();
    EXPECT_FALSE(ssh.IsActive());
}
