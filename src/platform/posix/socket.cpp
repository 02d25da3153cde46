// POSIX loopback sockets: connect, listen, waits and sends, and the write stream over a socket.
#include "platform/socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Implements IPv4 stream sockets and a stdio stream that writes into one. Descriptors are stored
// in the Socket as uintptr_t and turned back here for each system call. A listener goes through
// listen_loopback, wait_readable and accept_ready. For the stream, stdio passes its buffered bytes
// to write_to_socket, which records a failure in the shared State until close reports it.
int fd_of(uintptr_t handle) {
    return int(intptr_t(handle));
}

} // namespace

Socket Socket::connect(const std::string& host, unsigned port, int send_timeout_ms) {
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return {};
    }
    Socket result;
    // Tries the resolved addresses in order and stops at the first that connects.
    for (addrinfo* address = found; address && !result; address = address->ai_next) {
        int fd =
            ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0) {
            continue;
        }
        Socket candidate{uintptr_t(intptr_t(fd))};
        // 1500 ms becomes 1 s and 500000 µs. On Linux this limit also bounds a blocking connect,
        // so it is set before the call.
        timeval timeout = {send_timeout_ms / 1000, (send_timeout_ms % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
            result = std::move(candidate);
        }
    }
    ::freeaddrinfo(found);
    return result;
}

Socket Socket::listen_loopback(unsigned port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return {};
    }
    Socket result{uintptr_t(intptr_t(fd))};
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // With port 0 the system picks a free port, which local_port then tells.
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        return {};
    }
    return result;
}

unsigned Socket::local_port() const {
    sockaddr_in address = {};
    socklen_t size = sizeof address;
    if (!*this ||
        ::getsockname(fd_of(handle_), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

bool Socket::wait_readable(int timeout_ms) const {
    pollfd entry = {fd_of(handle_), POLLIN, 0};
    int result;
    do {
        result = ::poll(&entry, 1, timeout_ms);
    } while (result < 0 && errno == EINTR);
    // Poll also reports a hang-up or an error, so true means that a read will not block, not that
    // data has come.
    return result > 0;
}

// Call after wait_readable on the listener; with no connection waiting, a blocking accept would
// hold the caller.
Socket Socket::accept_ready() const {
    int fd = ::accept4(fd_of(handle_), nullptr, nullptr, SOCK_CLOEXEC);
    return fd < 0 ? Socket() : Socket(uintptr_t(intptr_t(fd)));
}

// May send fewer bytes than asked; negative on failure, with the reason in errno.
long Socket::send_some(const char* bytes, size_t size) {
    ssize_t sent;
    // MSG_NOSIGNAL: a peer that has closed gives EPIPE here instead of killing the process.
    do {
        sent = ::send(fd_of(handle_), bytes, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return long(sent);
}

// 0 for a nonzero size means that the peer has finished sending.
long Socket::receive_some(void* buffer, size_t size) {
    ssize_t received;
    do {
        received = ::recv(fd_of(handle_), buffer, size, 0);
    } while (received < 0 && errno == EINTR);
    return long(received);
}

// Ends only our sending half; the peer's remaining bytes can still be received.
void Socket::shutdown_send() {
    if (*this) {
        ::shutdown(fd_of(handle_), SHUT_WR);
    }
}

void Socket::reset() {
    if (*this) {
        ::close(fd_of(handle_));
    }
    handle_ = invalid_handle;
}

// Lives on the heap because its address is the stream's cookie. It does not own the socket, which
// must outlive the stream and stay in place.
struct SocketWriteStream::State {
    explicit State(Socket& connection) : socket(&connection) {}

    Socket* socket;
    std::FILE* file = nullptr;
    bool failed = false;
};

namespace {

ssize_t write_to_socket(void* cookie, const char* data, size_t size) {
    auto* state = static_cast<SocketWriteStream::State*>(cookie);
    // Once a send has failed nothing more goes out, so the peer never gets later bytes after a
    // gap.
    if (state->failed || !state->socket->send_all(data, size)) {
        state->failed = true;
        return -1;
    }
    return ssize_t(size);
}

} // namespace

SocketWriteStream::SocketWriteStream(Socket& socket) : state_(new State(socket)) {
    cookie_io_functions_t functions = {};
    functions.write = write_to_socket;
    state_->file = ::fopencookie(state_.get(), "w", functions);
    state_->failed = state_->file == nullptr;
}

SocketWriteStream::~SocketWriteStream() {
    close();
}

std::FILE* SocketWriteStream::file() const {
    return state_->file;
}

bool SocketWriteStream::close() {
    if (state_->file) {
        // fclose flushes the last buffered bytes through write_to_socket, so only now is the
        // outcome known.
        if (std::fclose(state_->file) != 0) {
            state_->failed = true;
        }
        // fclose releases the file even when it fails; null keeps the destructor from closing it
        // twice.
        state_->file = nullptr;
    }
    return !state_->failed;
}

} // namespace platform
