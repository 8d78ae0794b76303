#include "integration/trickling_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace integration {

namespace {

// Waits up to `ms` for the stop pipe; true when it says to stop.
bool StopWithin(int stop, int ms) {
  pollfd fd{stop, POLLIN, 0};
  return poll(&fd, 1, ms) > 0;
}

// One line from the client (without its line end); false when the client is gone.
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

}  // namespace

TricklingServer::TricklingServer(Protocol protocol, const TestCertificates& tls, long long size,
                                 int delayMs)
    : protocol_(protocol), size_(size), delayMs_(delayMs) {
  // TLS writes to a client that has gone would raise SIGPIPE: the test goes on instead.
  signal(SIGPIPE, SIG_IGN);
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (!context || SSL_CTX_use_certificate_chain_file(context, tls.certFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, tls.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("the trickling server's certificate cannot be used");
  context_ = context;
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 4) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port_ = ntohs(addr.sin_port);
  if (pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { Serve(); });
}

TricklingServer::~TricklingServer() {
  if (write(stop_[1], "x", 1) != 1) {
    // Nothing else to do than wait for the thread.
  }
  thread_.join();
  for (int fd : {stop_[0], stop_[1], listener_}) close(fd);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TricklingServer::Commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void TricklingServer::Serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) == 1) Talk(ssl);
    SSL_shutdown(ssl);
    SSL_free(ssl);
    close(client);
  }
}

void TricklingServer::Talk(void* handle) {
  SSL* ssl = static_cast<SSL*>(handle);
  const bool imap = protocol_ == Protocol::Imaps;
  Send(ssl, imap ? "* OK [CAPABILITY IMAP4rev1] trickle ready\r\n" : "+OK trickle\r\n");
  std::string line;
  while (ReadLine(ssl, line)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      commands_ += line + "\n";
    }
    std::string tag = imap ? line.substr(0, line.find(' ')) : "";
    std::string command = Upper(imap ? line.substr(tag.size() + 1) : line);
    bool fetch = false;
    if (imap) {
      if (command.rfind("CAPABILITY", 0) == 0)
        Send(ssl, "* CAPABILITY IMAP4rev1\r\n" + tag + " OK done\r\n");
      else if (command.rfind("AUTHENTICATE", 0) == 0 || command.rfind("LOGIN", 0) == 0)
        Send(ssl, tag + " OK logged in\r\n");
      else if (command.rfind("SELECT", 0) == 0 || command.rfind("EXAMINE", 0) == 0)
        Send(ssl, "* 1 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n" + tag + " OK [READ-WRITE] done\r\n");
      else if (command.rfind("UID SEARCH", 0) == 0)
        Send(ssl, "* SEARCH 1\r\n" + tag + " OK done\r\n");
      else if (command.rfind("UID FETCH", 0) == 0 || command.rfind("FETCH", 0) == 0)
        fetch = true;
      else if (command.rfind("LOGOUT", 0) == 0)
        return Send(ssl, "* BYE\r\n" + tag + " OK bye\r\n");
      else
        Send(ssl, tag + " OK done\r\n");
      if (fetch) Send(ssl, "* 1 FETCH (UID 1 BODY[] {" + std::to_string(size_) + "}\r\n");
    } else {
      if (command.rfind("CAPA", 0) == 0)
        Send(ssl, "+OK\r\nUSER\r\nUIDL\r\n.\r\n");
      else if (command.rfind("UIDL", 0) == 0)
        Send(ssl, "+OK\r\n1 trickle-1\r\n.\r\n");
      else if (command.rfind("LIST", 0) == 0)
        Send(ssl, "+OK\r\n1 " + std::to_string(size_) + "\r\n.\r\n");
      else if (command.rfind("RETR", 0) == 0)
        fetch = true;
      else if (command.rfind("QUIT", 0) == 0)
        return Send(ssl, "+OK bye\r\n");
      else
        Send(ssl, "+OK\r\n");
      if (fetch) Send(ssl, "+OK " + std::to_string(size_) + " octets\r\n");
    }
    if (!fetch) continue;
    trickling_ = true;
    const std::string message = "Subject: slow\r\n\r\n";
    for (long long sent = 0; sent < size_; ++sent) {
      if (StopWithin(stop_[0], delayMs_)) return;
      char c = sent < static_cast<long long>(message.size()) ? message[sent] : 'x';
      if (SSL_write(ssl, &c, 1) != 1) return;  // the client gave up
    }
    return;  // it would take hours to get here
  }
}

}  // namespace integration
