// The SSH tunnel object of a database side.
#pragma once

#include "util/UObject.h"

#include <QString>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

struct ssh_session_struct;
class TSSHChannelPump;

// Forwards a local port over SSH to the database port of the SSH host, so that a database client
// reaches the far database as 127.0.0.1:LocalPort. Open connects, checks the server's host key
// against the keys accepted before, logs in, takes a free local port and starts a background
// thread that serves every connection made to that port through its own SSH channel.
class TSSHConnection : public TObject
{
public:
    // Asked with the question text when the server's host key was never accepted; true keeps
    // the key for good and goes on, false refuses the connection.
    using THostKeyQuestion = std::function<bool(const QString &question)>;

    TSSHConnection();
    ~TSSHConnection() override;

    QString Host;
    int Port = 22;
    QString UserName;
    // "Password" logs in with Password; any other kind uses the user's SSH keys (agent and
    // default key files), Password then unlocking a key file that has a passphrase.
    QString AuthenticationKind = QStringLiteral("Password");
    QString Password;
    // Local end of the tunnel: where the free-port search starts, and after Open the port taken.
    int LocalPort = 4217;
    // The database port at the far end.
    int DestPort = 0;

    // Opens the tunnel; a tunnel that is open is closed first. Raises "Can not use SSH
    // tunneling: <reason>", among them "Can not use SSH tunneling: bing listen port error." when
    // 20 ports from LocalPort on are all taken.
    void Open();
    // Stops the forwarding thread, closes its channels and the local port, and disconnects.
    void Close();
    // True while the tunnel serves its local port (false again once the server goes away).
    bool IsActive() const;

    // Without a question every unknown host key is refused (command-line runs have nobody to
    // ask). A key that differs from the one accepted for the host before is always refused.
    void SetHostKeyQuestion(THostKeyQuestion question);
    // Where accepted host keys are kept: "known_hosts" in the program's data folder.
    static QString KnownHostsFile();

private:
    bool UsesPassword() const;
    void Connect();
    void CheckHostKey();
    void Authenticate();
    void ListenOnFreePort();
    // The forwarding thread's loop, and its answer to one connection made to the local port.
    void Forward();
    void AcceptClient(TSSHChannelPump &pump);

    ssh_session_struct *Session = nullptr;
    // The far end as the forwarding thread sees it, fixed when the tunnel opens.
    std::string ForwardHost;
    int ForwardPort = 0;
    int Listener = -1;
    // Written to wake the forwarding thread when Close wants it to stop.
    int WakeFd = -1;
    std::thread Worker;
    std::atomic<bool> Active{false};
    THostKeyQuestion HostKeyQuestion;
};
