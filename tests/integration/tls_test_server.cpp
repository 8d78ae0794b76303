#include "integration/tls_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace integration {

TlsTestServer::TlsTestServer(const TestCertificates& tls, const std::string& what, Talk talk)
    : talk_(std::move(talk)) {
  signal(SIGPIPE, SIG_IGN);  // a write to a client that has gone: the test goes on instead
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (!context || SSL_CTX_use_certificate_chain_file(context, tls.certFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, tls.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("the " + what + "'s certificate cannot be used");
  context_ = context;
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 4) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("the " + what + " cannot listen on 127.0.0.1");
  port_ = ntohs(addr.sin_port);
  if (pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { Serve(); });
}

TlsTestServer::~TlsTestServer() {
  if (write(stop_[1], "x", 1) != 1) {
    // Nothing else to do than wait for the thread.
  }
  thread_.join();
  for (int fd : {stop_[0], stop_[1], listener_}) close(fd);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

void TlsTestServer::Serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) == 1) talk_(ssl);
    SSL_shutdown(ssl);
    SSL_free(ssl);
    close(client);
  }
}

bool ReadLine(SSL* ssl, std::string& line) {
  line.clear();
  char c;
  while (SSL_read(ssl, &c, 1) == 1) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += c;
  }
  return false;
}

void Send(SSL* ssl, const std::string& text) {
  SSL_write(ssl, text.data(), static_cast<int>(text.size()));
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace integration
