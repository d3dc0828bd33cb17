// A client of the pages that the program serves on 127.0.0.1: a connection to a port, a port
// taken by the test itself, and one HTTP request read back, for the tests of the commands
// that serve (`watch --serve`, `lsp --serve`).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace scenario::testing_support {

// A listening socket on 127.0.0.1 at a port the system picks; -1 when none can be had.
inline int listen_on_any_port(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// A connection to 127.0.0.1:PORT; -1 when none can be made.
inline int connect_to(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One HTTP/1.1 request over TCP, its text whole, read until the server has sent `enough`
// bytes or closes.
inline std::string http_exchange(int port, const std::string& request, std::size_t enough) {
    const int fd = connect_to(port);
    if (fd < 0) {
        return "";
    }
    const timeval patience{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (::send(fd, request.data(), request.size(), 0) < 0) {
        ::close(fd);
        return "";
    }
    std::string answer;
    char buffer[65536];
    while (answer.size() < enough) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return answer;
}

// A GET whose Host header is the one a browser sends for the address, unless another is given.
inline std::string http_get(int port, const std::string& path, std::size_t enough,
                            std::string host = "") {
    if (host.empty()) {
        host = "127.0.0.1:" + std::to_string(port);
    }
    return http_exchange(
        port, "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n",
        enough);
}

// A POST with no body, from a page of `origin` (none: no Origin header, as a program sends it).
inline std::string http_post(int port, const std::string& path, const std::string& origin) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    return http_exchange(port,
                         "POST " + path + " HTTP/1.1\r\nHost: " + host +
                             (origin.empty() ? "" : "\r\nOrigin: " + origin) +
                             "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                         std::string::npos);
}

}  // namespace scenario::testing_support
