// Moving bytes between TCP sockets and the SSH channels they are paired with.
#pragma once

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

#include <memory>
#include <string>
#include <vector>

// Serves any number of (socket, channel) pairs of one SSH session from a single thread: bytes read
// from a socket are written to its channel and the other way round, end of input travels as EOF
// (half close) in both directions, and a pair is dropped once both directions are done or either
// side fails. A libssh session is not thread-safe, so the thread that calls Poll must be the only
// one that uses the session while the pump lives.
class TSSHChannelPump
{
public:
    explicit TSSHChannelPump(ssh_session session);
    ~TSSHChannelPump();
    TSSHChannelPump(const TSSHChannelPump &) = delete;
    TSSHChannelPump &operator=(const TSSHChannelPump &) = delete;

    // Takes ownership of a connected socket and an open channel.
    void Add(int socket, ssh_channel channel);
    // Waits until the session, a pair or one of watchFds is ready and serves what is ready.
    // readyFds receives the watched descriptors that can be read. False when the session has
    // ended or failed; the pairs are then of no use.
    bool Poll(const std::vector<int> &watchFds, std::vector<int> &readyFds);
    size_t PairCount() const { return Pairs.size(); }

private:
    struct TPair;

    static int OnChannelData(ssh_session, ssh_channel, void *data, uint32_t len, int isStderr,
                             void *userdata);
    static void OnChannelEof(ssh_session, ssh_channel, void *userdata);
    static void OnChannelClose(ssh_session, ssh_channel, void *userdata);

    void ServeSocket(TPair &pair, short revents);
    void ServeChannel(TPair &pair);
    static void Release(TPair &pair);

    ssh_session Session;
    ssh_event Event;
    std::vector<std::unique_ptr<TPair>> Pairs;
};
