#include "db/USSHChannelPump.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Channel bytes held for a socket that reads slowly; beyond this the channel's window is left to
// shrink, so a slow reader slows the far end instead of filling memory.
constexpr size_t MaxHeldForSocket = 256 * 1024;
constexpr size_t ChunkSize = 32 * 1024;

} // namespace

struct TSSHChannelPump::TPair
{
    int Socket = -1;
    ssh_channel Channel = nullptr;
    ssh_channel_callbacks_struct Callbacks{};
    // Channel bytes the socket has not taken yet.
    std::string ToSocket;
    // libssh still buffers channel bytes that were declined while ToSocket was full.
    bool HeldBack = false;
    // The socket's peer has finished sending; the channel was sent EOF.
    bool SocketEof = false;
    // The channel's peer has finished sending.
    bool ChannelEof = false;
    // The socket's write side was shut after the channel's EOF.
    bool SocketShut = false;
    bool ChannelClosed = false;
    bool Failed = false;

    // Work that needs no readiness of any descriptor, so the next wait must not block.
    bool HasWorkWithoutIo() const
    {
        return (HeldBack && ToSocket.size() < MaxHeldForSocket)
               || (ChannelEof && !SocketShut && ToSocket.empty())
               || (ChannelClosed && ToSocket.empty());
    }
    bool Finished() const
    {
        return Failed || (ChannelClosed && ToSocket.empty() && !HeldBack)
               || (SocketEof && SocketShut);
    }
};

TSSHChannelPump::TSSHChannelPump(ssh_session session) : Session(session), Event(ssh_event_new())
{
    ssh_event_add_session(Event, Session);
}

TSSHChannelPump::~TSSHChannelPump()
{
    for (const std::unique_ptr<TPair> &pair : std::exchange(Pairs, {}))
        Release(*pair);
    ssh_event_remove_session(Event, Session);
    ssh_event_free(Event);
}

void TSSHChannelPump::Add(int socket, ssh_channel channel)
{
    auto pair = std::make_unique<TPair>();
    pair->Socket = socket;
    pair->Channel = channel;
    // What arrived before the callbacks were set waits in libssh: a far end that speaks first
    // may have sent data, even its EOF, already.
    pair->HeldBack = true;
    pair->ChannelClosed = ssh_channel_is_closed(channel) != 0;
    pair->Callbacks.userdata = pair.get();
    pair->Callbacks.channel_data_function = &TSSHChannelPump::OnChannelData;
    pair->Callbacks.channel_eof_function = &TSSHChannelPump::OnChannelEof;
    pair->Callbacks.channel_close_function = &TSSHChannelPump::OnChannelClose;
    ssh_callbacks_init(&pair->Callbacks);
    ssh_set_channel_callbacks(channel, &pair->Callbacks);
    Pairs.push_back(std::move(pair));
}

int TSSHChannelPump::OnChannelData(ssh_session, ssh_channel, void *data, uint32_t len,
                                   int isStderr, void *userdata)
{
    auto &pair = *static_cast<TPair *>(userdata);
    // A forwarded TCP stream has no second stream; anything sent as one has no reader.
    if (isStderr)
        return static_cast<int>(len);
    if (pair.ToSocket.size() >= MaxHeldForSocket) {
        pair.HeldBack = true;
        return 0;
    }
    pair.ToSocket.append(static_cast<const char *>(data), len);
    return static_cast<int>(len);
}

void TSSHChannelPump::OnChannelEof(ssh_session, ssh_channel, void *userdata)
{
    static_cast<TPair *>(userdata)->ChannelEof = true;
}

void TSSHChannelPump::OnChannelClose(ssh_session, ssh_channel, void *userdata)
{
    auto &pair = *static_cast<TPair *>(userdata);
    pair.ChannelEof = true;
    pair.ChannelClosed = true;
}

bool TSSHChannelPump::Poll(const std::vector<int> &watchFds, std::vector<int> &readyFds)
{
    readyFds.clear();
    std::vector<pollfd> fds;
    for (int fd : watchFds)
        fds.push_back({fd, POLLIN, 0});
    const size_t sessionIndex = fds.size();
    // libssh may hold written packets that the socket has not taken yet; they only leave when
    // the session is served while its socket can be written.
    const bool writePending = (ssh_get_poll_flags(Session) & SSH_WRITE_PENDING) != 0;
    fds.push_back({ssh_get_fd(Session), static_cast<short>(POLLIN | (writePending ? POLLOUT : 0)), 0});
    const size_t firstPair = fds.size();
    const size_t pairCount = Pairs.size();
    bool busy = false;
    for (const std::unique_ptr<TPair> &pair : Pairs) {
        short events = 0;
        if (!pair->SocketEof && ssh_channel_window_size(pair->Channel) > 0)
            events |= POLLIN;
        if (!pair->ToSocket.empty())
            events |= POLLOUT;
        fds.push_back({events != 0 ? pair->Socket : -1, events, 0});
        busy = busy || pair->HasWorkWithoutIo();
    }
    if (::poll(fds.data(), fds.size(), busy ? 0 : -1) < 0 && errno != EINTR)
        return false;

    for (size_t i = 0; i < sessionIndex; ++i) {
        if (fds[i].revents != 0)
            readyFds.push_back(fds[i].fd);
    }
    if (fds[sessionIndex].revents != 0 && ssh_event_dopoll(Event, 0) == SSH_ERROR)
        return false;
    if (!ssh_is_connected(Session))
        return false;
    for (size_t i = 0; i < pairCount; ++i)
        ServeSocket(*Pairs[i], fds[firstPair + i].revents);
    // By index: a server's channel-open callback may add pairs while packets are read here.
    for (size_t i = 0; i < Pairs.size(); ++i)
        ServeChannel(*Pairs[i]);

    // Out of the list before closing: closing a channel may read packets that add pairs.
    const auto finished = std::stable_partition(Pairs.begin(), Pairs.end(),
                                                [](const auto &pair) { return !pair->Finished(); });
    std::vector<std::unique_ptr<TPair>> done(std::make_move_iterator(finished),
                                             std::make_move_iterator(Pairs.end()));
    Pairs.erase(finished, Pairs.end());
    for (const std::unique_ptr<TPair> &pair : done)
        Release(*pair);
    return true;
}

void TSSHChannelPump::Release(TPair &pair)
{
    // libssh keeps a freed channel until the far end confirms the close, and would call back
    // into the pair freed here.
    ssh_remove_channel_callbacks(pair.Channel, &pair.Callbacks);
    ssh_channel_close(pair.Channel);
    ssh_channel_free(pair.Channel);
    ::close(pair.Socket);
}

void TSSHChannelPump::ServeSocket(TPair &pair, short revents)
{
    if (pair.SocketEof || (revents & (POLLIN | POLLHUP | POLLERR)) == 0)
        return;
    const size_t room = std::min<size_t>(ssh_channel_window_size(pair.Channel), ChunkSize);
    if (room == 0)
        return;
    char buffer[ChunkSize];
    const ssize_t got = ::recv(pair.Socket, buffer, room, MSG_DONTWAIT);
    if (got > 0) {
        pair.Failed = ssh_channel_write(pair.Channel, buffer, static_cast<uint32_t>(got)) == SSH_ERROR;
    } else if (got == 0) {
        pair.SocketEof = true;
        pair.Failed = ssh_channel_send_eof(pair.Channel) == SSH_ERROR;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        pair.Failed = true;
    }
}

void TSSHChannelPump::ServeChannel(TPair &pair)
{
    char buffer[ChunkSize];
    // Reading may take in further packets, whose data callback can hold bytes back again.
    while (pair.HeldBack && pair.ToSocket.size() < MaxHeldForSocket) {
        pair.HeldBack = false;
        const int got = ssh_channel_read_nonblocking(pair.Channel, buffer, sizeof buffer, 0);
        if (got == SSH_ERROR) {
            pair.Failed = true;
            return;
        }
        if (got > 0) {
            pair.ToSocket.append(buffer, static_cast<size_t>(got));
            pair.HeldBack = true;
        }
    }
    // An EOF that came before the callbacks were set is only seen here.
    if (!pair.HeldBack && !pair.ChannelEof)
        pair.ChannelEof = ssh_channel_is_eof(pair.Channel) == 1;
    while (!pair.ToSocket.empty()) {
        const ssize_t sent =
            ::send(pair.Socket, pair.ToSocket.data(), pair.ToSocket.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0) {
            pair.Failed = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
            return;
        }
        pair.ToSocket.erase(0, static_cast<size_t>(sent));
    }
    if (pair.ChannelEof && !pair.HeldBack && !pair.SocketShut) {
        ::shutdown(pair.Socket, SHUT_WR);
        pair.SocketShut = true;
    }
}
