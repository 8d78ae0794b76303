#include "integration/trickling_server.h"

#include <openssl/ssl.h>
#include <poll.h>

namespace integration {

namespace {

// Waits up to `ms` for the stop pipe; true when it says to stop.
bool StopWithin(int stop, int ms) {
  pollfd fd{stop, POLLIN, 0};
  return poll(&fd, 1, ms) > 0;
}

}  // namespace

TricklingServer::TricklingServer(Protocol protocol, const TestCertificates& tls, long long size,
                                 int delayMs)
    : protocol_(protocol),
      size_(size),
      delayMs_(delayMs),
      server_(tls, "trickling server", [this](SSL* ssl) { Talk(ssl); }) {}

std::string TricklingServer::Commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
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
      if (StopWithin(server_.StopFd(), delayMs_)) return;
      char c = sent < static_cast<long long>(message.size()) ? message[sent] : 'x';
      if (SSL_write(ssl, &c, 1) != 1) return;  // the client gave up
    }
    return;  // it would take hours to get here
  }
}

}  // namespace integration
