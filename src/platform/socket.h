// TCP connections on the loopback interface, for the live link's stand-in library and renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

/// A connected or listening TCP socket; closed when destroyed, empty when it could not be made.
/// A peer that has gone away shows as a failed call, never as a signal.
class Socket {
public:
    Socket() = default;
    /// `host` is "localhost" or a dotted IPv4 address. A send that cannot go on for
    /// `send_timeout_ms` fails instead of blocking, so a stalled peer cannot hang the caller.
    static Socket connect(const std::string& host, unsigned port, int send_timeout_ms);
    /// Listens on 127.0.0.1; port 0 lets the system pick a free one.
    static Socket listen_loopback(unsigned port);

    /// The port this socket is bound to; 0 when unknown.
    unsigned local_port() const;
    /// Empty when no connection arrived within `timeout_ms`.
    Socket accept(int timeout_ms) const;
    /// False unless every byte was handed to the system.
    bool send_all(const void* data, size_t size);
    /// Bytes read; 0 at the peer's end of stream; -1 on an error or when nothing arrived within
    /// `timeout_ms`.
    long receive(void* buffer, size_t size, int timeout_ms);
    /// Tells the peer that no more data follows, keeping the way back open for its answer.
    void shutdown_send();

    explicit operator bool() const { return handle_ != invalid_handle; }

    Socket(Socket&& other) noexcept : handle_(other.handle_) { other.handle_ = invalid_handle; }
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { reset(); }

private:
    /// Wide enough for a descriptor and for a Winsock SOCKET.
    using Handle = uintptr_t;
    static constexpr Handle invalid_handle = ~Handle(0);

    explicit Socket(Handle handle) : handle_(handle) {}
    void reset();
    // The system calls behind the portable operations, on a socket that is not empty: each
    // retries what the system interrupted and returns what the call returned.
    bool wait_readable(int timeout_ms) const;
    Socket accept_ready() const;
    long send_some(const char* bytes, size_t size);
    long receive_some(void* buffer, size_t size);

    Handle handle_ = invalid_handle;
};

/// A C runtime write stream whose bytes go to a connection, for writers that know only `FILE*`.
/// After the first failed send every further write fails at once.
class SocketWriteStream {
public:
    /// `socket` must outlive the stream.
    explicit SocketWriteStream(Socket& socket);
    ~SocketWriteStream();
    SocketWriteStream(const SocketWriteStream&) = delete;
    SocketWriteStream& operator=(const SocketWriteStream&) = delete;

    /// Null when the stream could not be made or is closed.
    std::FILE* file() const;
    /// Flushes and closes the stream; true when every byte written reached the connection.
    bool close();

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace platform
