// Loopback sockets: bytes both ways, timeouts, and peers that vanish or stall.
#include "platform/socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Socket;
using platform::SocketWriteStream;

// An upper bound, not a delay: a wait ends as soon as its event comes, so only a failing test
// takes this long.
constexpr int wait_ms = 5000;

// Owns all three ends, so the connection lasts as long as this object. A test makes the peer
// vanish by assigning an empty Socket to server.
struct Connection {
    Socket listener;
    Socket client;
    Socket server;
};

// Port 0 lets the system pick a free port. Connecting before accepting works on one thread because
// the system completes the connection in the listener's queue. The send timeout applies to the
// client only.
Connection connect_pair(int send_timeout_ms = wait_ms) {
    Connection c;
    c.listener = Socket::listen_loopback(0);
    EXPECT_TRUE(c.listener);
    EXPECT_GT(c.listener.local_port(), 0u);
    c.client = Socket::connect("localhost", c.listener.local_port(), send_timeout_ms);
    EXPECT_TRUE(c.client);
    c.server = c.listener.accept(wait_ms);
    EXPECT_TRUE(c.server);
    return c;
}

// Stops at the first count that is not positive, so a timeout also ends it and returns what came
// so far.
std::string receive_all(Socket& socket) {
    std::string bytes;
    char buffer[4096];
    for (long count; (count = socket.receive(buffer, sizeof buffer, wait_ms)) > 0;) {
        bytes.append(buffer, size_t(count));
    }
    return bytes;
}

TEST(Socket, CarriesBytesBothWaysUntilShutdown) {
    Connection c = connect_pair();
    ASSERT_TRUE(c.client.send_all("scene", 5));
    c.client.shutdown_send();
    EXPECT_EQ(receive_all(c.server), "scene");
    // The way back stays open after the client's shutdown.
    ASSERT_TRUE(c.server.send_all("k", 1));
    char answer = 0;
    EXPECT_EQ(c.client.receive(&answer, 1, wait_ms), 1);
    EXPECT_EQ(answer, 'k');
}

TEST(Socket, NothingListeningMeansNoConnection) {
    // The temporary listener is destroyed at the end of this statement, which leaves a port number
    // that nobody listens on.
    unsigned port = Socket::listen_loopback(0).local_port();
    EXPECT_FALSE(Socket::connect("127.0.0.1", port, wait_ms));
}

TEST(Socket, AcceptAndReceiveGiveUpAfterTheirTimeout) {
    Connection c = connect_pair();
    EXPECT_FALSE(c.listener.accept(50));
    char byte;
    EXPECT_EQ(c.server.receive(&byte, 1, 50), -1);
}

// A peer that has gone away must show as a failed send, never as a signal that ends the process.
TEST(Socket, SendToAVanishedPeerFails) {
    Connection c = connect_pair();
    c.server = Socket();
    std::vector<char> chunk(1 << 20, 'x');
    bool sent = true;
    // The first sends may succeed, since the system buffers them before the loss shows; hence up
    // to 64 chunks of 1 MiB.
    for (int i = 0; i < 64 && sent; ++i) {
        sent = c.client.send_all(chunk.data(), chunk.size());
    }
    EXPECT_FALSE(sent);
}

// The server stays open but never reads, so the buffers fill up and a send has to give up after
// 200 ms.
TEST(Socket, SendToAStalledPeerTimesOut) {
    Connection c = connect_pair(200);
    std::vector<char> chunk(1 << 20, 'x');
    bool sent = true;
    for (int i = 0; i < 256 && sent; ++i) {
        sent = c.client.send_all(chunk.data(), chunk.size());
    }
    EXPECT_FALSE(sent);
}

TEST(SocketWriteStream, DeliversWhatIsWritten) {
    Connection c = connect_pair();
    {
        SocketWriteStream stream(c.client);
        ASSERT_NE(stream.file(), nullptr);
        std::fputs("group \"g\" {\n", stream.file());
        std::fputs("}\n", stream.file());
        EXPECT_TRUE(stream.close());
        // Closing gives up the file but not the socket, which is still needed for the shutdown
        // below.
        EXPECT_EQ(stream.file(), nullptr);
    }
    c.client.shutdown_send();
    EXPECT_EQ(receive_all(c.server), "group \"g\" {\n}\n");
}

TEST(SocketWriteStream, ReportsALostConnectionOnClose) {
    Connection c = connect_pair();
    c.server = Socket();
    SocketWriteStream stream(c.client);
    std::vector<char> chunk(1 << 20, 'x');
    for (int i = 0; i < 64; ++i) {
        // Write results are ignored on purpose: the failure must be remembered until close.
        std::fwrite(chunk.data(), 1, chunk.size(), stream.file());
    }
    EXPECT_FALSE(stream.close());
}

} // namespace
