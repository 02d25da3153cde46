// Winsock loopback sockets: connect, listen, waits and sends, and the write stream over a socket.
#include "platform/socket.h"

#include "platform/win32/windows_api.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <thread>

namespace platform {

namespace {

/// Winsock needs one start-up per process before any other call; it lasts until the process ends.
bool winsock_ready() {
    // The static local is initialised once even when threads race here, and its result is kept, so
    // a failed start-up is not tried again.
    static const bool ready = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

SOCKET socket_of(uintptr_t handle) {
    return SOCKET(handle);
}

/// Winsock takes an int length; larger transfers go in pieces.
int winsock_length(size_t size) {
    // The cap is 1 GiB: a 3 GiB buffer is offered as 1 GiB, so callers must go by the returned
    // count and loop for the rest.
    return size > 0x40000000 ? 0x40000000 : int(size);
}

} // namespace

// Tries the host's IPv4 addresses in resolver order and keeps the first that accepts; an empty
// Socket reports failure at whichever step.
Socket Socket::connect(const std::string& host, unsigned port, int send_timeout_ms) {
    if (!winsock_ready()) {
        return {};
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return {};
    }
    Socket result;
    for (addrinfo* address = found; address && !result; address = address->ai_next) {
        SOCKET socket = ::socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (socket == INVALID_SOCKET) {
            continue;
        }
        Socket candidate{uintptr_t(socket)};
        // Winsock reads this option as a DWORD of milliseconds, not as a timeval.
        DWORD timeout = DWORD(send_timeout_ms);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout),
                     sizeof timeout);
        if (::connect(socket, address->ai_addr, int(address->ai_addrlen)) == 0) {
            result = std::move(candidate);
        }
    }
    ::freeaddrinfo(found);
    return result;
}

Socket Socket::listen_loopback(unsigned port) {
    if (!winsock_ready()) {
        return {};
    }
    SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
        return {};
    }
    Socket result{uintptr_t(socket)};
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(u_short(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket, 8) != 0) {
        return {};
    }
    return result;
}

unsigned Socket::local_port() const {
    sockaddr_in address = {};
    int size = sizeof address;
    if (!*this ||
        ::getsockname(socket_of(handle_), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

// False covers both a timeout and an error; a negative timeout waits without limit. On a listening
// socket, readable means that a connection is pending.
bool Socket::wait_readable(int timeout_ms) const {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_of(handle_), &readable);
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us.
    timeval timeout = {timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    return ::select(0, &readable, nullptr, nullptr, timeout_ms < 0 ? nullptr : &timeout) > 0;
}

Socket Socket::accept_ready() const {
    SOCKET socket = ::accept(socket_of(handle_), nullptr, nullptr);
    return socket == INVALID_SOCKET ? Socket() : Socket(uintptr_t(socket));
}

long Socket::send_some(const char* bytes, size_t size) {
    return ::send(socket_of(handle_), bytes, winsock_length(size), 0);
}

// Returns 0 once the peer has closed its sending side, and -1 on an error.
long Socket::receive_some(void* buffer, size_t size) {
    int received = ::recv(socket_of(handle_), static_cast<char*>(buffer), winsock_length(size), 0);
    return received == SOCKET_ERROR ? -1 : long(received);
}

// Ends only the sending direction: the peer sees the end of the stream while replies can still be
// received.
void Socket::shutdown_send() {
    if (*this) {
        ::shutdown(socket_of(handle_), SD_SEND);
    }
}

void Socket::reset() {
    if (*this) {
        ::closesocket(socket_of(handle_));
    }
    // Forgetting the handle makes a second reset harmless.
    handle_ = invalid_handle;
}

// The C runtime cannot put a stream on a socket, so the stream writes into a pipe and a thread
// pumps the pipe into the connection.
struct SocketWriteStream::State {
    explicit State(Socket& connection) : socket(&connection) {}

    Socket* socket;
    std::FILE* file = nullptr;
    HANDLE pipe_read = nullptr;
    std::thread pump;
    /// Set by the pump thread, read by the writer's.
    std::atomic<bool> failed{false};
};

namespace {

void pump_pipe(SocketWriteStream::State* state) {
    char buffer[65536];
    DWORD count = 0;
    while (::ReadFile(state->pipe_read, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        // After a failed send the loop still drains the pipe; otherwise the writer would block
        // once the pipe was full.
        if (!state->failed && !state->socket->send_all(buffer, count)) {
            state->failed = true;
        }
    }
}

} // namespace

SocketWriteStream::SocketWriteStream(Socket& socket) : state_(new State(socket)) {
    HANDLE pipe_write = nullptr;
    // Starts as failed so that each early return below leaves close() reporting false.
    state_->failed = true;
    if (!::CreatePipe(&state_->pipe_read, &pipe_write, nullptr, 1 << 16)) {
        return;
    }
    // On success the descriptor owns pipe_write, and later the stream owns the descriptor, so each
    // failure path releases only the outermost owner.
    int descriptor = ::_open_osfhandle(intptr_t(pipe_write), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(pipe_write);
        return;
    }
    state_->file = ::_fdopen(descriptor, "wb");
    if (!state_->file) {
        ::_close(descriptor);
        return;
    }
    state_->failed = false;
    // The thread keeps plain pointers to the state and the socket, so both must stay in place
    // until close() has joined it.
    state_->pump = std::thread(pump_pipe, state_.get());
}

SocketWriteStream::~SocketWriteStream() {
    close();
    if (state_->pipe_read) {
        ::CloseHandle(state_->pipe_read);
    }
}

std::FILE* SocketWriteStream::file() const {
    return state_->file;
}

bool SocketWriteStream::close() {
    if (state_->file) {
        // Closing the stream comes before the join: it flushes the last bytes and closes the write
        // end, which ends the pump's ReadFile loop. Joining first would wait forever.
        if (std::fclose(state_->file) != 0) {
            state_->failed = true;
        }
        state_->file = nullptr;
    }
    if (state_->pump.joinable()) {
        state_->pump.join();
    }
    // Read after the join, so a failure in the final sends counts too.
    return !state_->failed;
}

} // namespace platform
