/*
 * Plays the server's side of IMAP and POP3 over TLS from a list of mails held in memory, and
 * misbehaves where the given faults say so. Talk greets the client, then records each line and
 * hands it in capitals to TalkImap or TalkPop3, whose false return ends the session. Seen flags,
 * deletions, the command log and the fetch count outlive a session, so the next connection meets
 * the state the last one left. The mutex guards the first three, which a test may read while a
 * session runs.
 */
#include "integration/scripted_server.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace integration {

namespace {

bool Starts(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// POP3's dot-stuffing and final line.
std::string Stuffed(const std::string& text) {
  // A line ".x" goes out as "..x", so that a lone dot in the text is not taken for the end. The
  // text must bring its own last line end, as the closing dot is appended directly.
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && c == '.') out += '.';
    out += c;
    lineStart = c == '\n';
  }
  return out + ".\r\n";
}

}  // namespace

// The callback uses this object's members, so server_ is built after them.
ScriptedServer::ScriptedServer(Protocol protocol, const TestCertificates& tls,
                               std::vector<ScriptedMail> mails, ServerFaults faults)
    : protocol_(protocol),
      mails_(std::move(mails)),
      faults_(faults),
      server_(tls, "scripted server", [this](SSL* ssl) { Talk(ssl); }) {}

std::set<size_t> ScriptedServer::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

std::set<size_t> ScriptedServer::Deleted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return deleted_;
}

std::string ScriptedServer::Commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

// Needs no lock, since mails_ does not change after construction.
size_t ScriptedServer::ByUid(unsigned long uid) const {
  for (size_t i = 0; i < mails_.size(); ++i)
    if (mails_[i].uid == uid) return i;
  return mails_.size();
}

void ScriptedServer::Talk(void* handle) {
  SSL* ssl = static_cast<SSL*>(handle);
  const bool imap = protocol_ == Protocol::Imaps;
  Send(ssl, imap ? "* OK [CAPABILITY IMAP4rev1] scripted\r\n" : "+OK scripted\r\n");
  std::set<size_t> marked;  // POP3 deletions of this session, done at QUIT
  std::string line;
  while (ReadLine(ssl, line)) {
    {
      // Logged before the answer goes out, so whoever has seen the answer finds its command here.
      std::lock_guard<std::mutex> lock(mutex_);
      commands_ += line + "\n";
    }
    if (imap) {
      const std::string tag = line.substr(0, line.find(' '));
      // "a1 NOOP" gives the tag "a1" and the command "NOOP". The tag keeps its case to be echoed;
      // the min keeps substr in range when the line is a tag alone.
      if (!TalkImap(ssl, tag, Upper(line.substr(std::min(line.size(), tag.size() + 1))))) return;
    } else if (!TalkPop3(ssl, Upper(line), marked)) {
      return;
    }
  }
}

// Data lines go out before the tagged OK that completes the command. Commands without a branch,
// LOGIN among them, just get the OK, which is how any login passes.
bool ScriptedServer::TalkImap(void* handle, const std::string& tag, const std::string& command) {
  SSL* ssl = static_cast<SSL*>(handle);
  const std::vector<std::string> words = Words(command);
  const std::string ok = tag + " OK done\r\n";
  if (Starts(command, "CAPABILITY")) {
    Send(ssl, "* CAPABILITY IMAP4rev1\r\n" + ok);
  } else if (Starts(command, "SELECT") || Starts(command, "EXAMINE")) {
    Send(ssl, "* " + std::to_string(mails_.size()) + " EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n" +
                  tag + " OK [READ-WRITE] done\r\n");
  } else if (Starts(command, "UID SEARCH")) {
    std::string answer = "* SEARCH";
    if (faults_.searchAnswers > 0) {
      for (unsigned long uid = 1; uid <= faults_.searchAnswers; ++uid)
        answer += " " + std::to_string(uid);
    } else {
      // "UID SEARCH UNSEEN first:last": message numbers.
      const std::string range = words.back();
      // With 3 mails, "1:500" covers numbers 1 to 3; "2:*" or a lone "2" runs from 2 to the last.
      const size_t colon = range.find(':');
      size_t first = std::strtoul(range.c_str(), nullptr, 10);
      size_t last = colon == std::string::npos || range[colon + 1] == '*'
                        ? mails_.size()
                        : std::strtoul(range.c_str() + colon + 1, nullptr, 10);
      std::lock_guard<std::mutex> lock(mutex_);
      for (size_t n = std::max<size_t>(first, 1); n <= std::min(last, mails_.size()); ++n)
        if (!seen_.count(n - 1)) answer += " " + std::to_string(mails_[n - 1].uid);
    }
    Send(ssl, answer + "\r\n" + ok);
  } else if (Starts(command, "UID FETCH")) {
    const size_t asked = ByUid(std::strtoul(words[2].c_str(), nullptr, 10));
    if (asked == mails_.size()) return Send(ssl, ok), true;
    size_t i = asked;
    // The last mail has no next one, so it is answered as itself.
    if (mails_[i].uid == faults_.wrongUidFor && i + 1 < mails_.size()) ++i;
    const ScriptedMail& mail = mails_[i];
    const std::string head = "* " + std::to_string(i + 1) + " FETCH (UID " +
                             std::to_string(mail.uid) + " BODY[] {" +
                             std::to_string(mail.text.size()) + "}\r\n";
    // The count starts at 1 and runs on across sessions: a fault of 3 strikes once, and 0 never
    // does. Returning here leaves the mail unflagged.
    if (++fetches_ == faults_.closeInFetch) {
      Send(ssl, head + mail.text.substr(0, mail.text.size() / 2));
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.insert(asked);  // BODY[] sets \Seen on what was asked for
    }
    Send(ssl, head + mail.text + ")\r\n" + ok);
  } else if (Starts(command, "UID STORE")) {
    const size_t i = ByUid(std::strtoul(words[2].c_str(), nullptr, 10));
    if (i < mails_.size()) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Only the sign is looked at: "+FLAGS" marks the mail seen, anything else unmarks it.
      if (words[3][0] == '+')
        seen_.insert(i);
      else
        seen_.erase(i);
    }
    Send(ssl, ok);
  } else if (Starts(command, "LOGOUT")) {
    Send(ssl, "* BYE\r\n" + ok);
    return false;
  } else {
    Send(ssl, ok);
  }
  return true;
}

bool ScriptedServer::TalkPop3(void* handle, const std::string& command, std::set<size_t>& marked) {
  SSL* ssl = static_cast<SSL*>(handle);
  const std::vector<std::string> words = Words(command);
  const size_t n = words.size() > 1 ? std::strtoul(words[1].c_str(), nullptr, 10) : 0;
  // Deletions of earlier sessions only; this session's marks hide nothing yet. Numbers are not
  // closed up: with mail 1 gone, the second is still 2.
  std::set<size_t> gone = Deleted();
  // A missing argument makes n 0, which is refused before n - 1 could wrap.
  const bool listed = n >= 1 && n <= mails_.size() && !gone.count(n - 1);
  if (Starts(command, "CAPA")) {
    Send(ssl, "+OK\r\nUSER\r\nUIDL\r\n.\r\n");
  } else if (Starts(command, "UIDL") || Starts(command, "LIST")) {
    const bool uidl = Starts(command, "UIDL");
    std::string answer = "+OK\r\n";
    for (size_t i = 0; i < mails_.size(); ++i)
      if (!gone.count(i))
        answer += std::to_string(i + 1) + " " +
                  (uidl ? mails_[i].uidl : std::to_string(mails_[i].text.size())) + "\r\n";
    Send(ssl, answer + ".\r\n");
  } else if (Starts(command, "RETR") && listed) {
    const std::string& text = mails_[n - 1].text;
    ++fetches_;
    // Chosen by message number, so unlike closeInFetch it strikes in every session that asks for
    // that mail.
    if (static_cast<int>(n) == faults_.cutRetr) {
      Send(ssl, "+OK 300 octets\r\n" + faults_.cutText);
      return false;
    }
    if (fetches_ == faults_.closeInFetch) {
      Send(ssl,
           "+OK " + std::to_string(text.size()) + " octets\r\n" + text.substr(0, text.size() / 2));
      return false;
    }
    Send(ssl, "+OK " + std::to_string(text.size()) + " octets\r\n" + Stuffed(text));
  } else if (Starts(command, "DELE") && listed) {
    marked.insert(n - 1);
    Send(ssl, "+OK\r\n");
  } else if (Starts(command, "RETR") || Starts(command, "DELE")) {
    Send(ssl, "-ERR no such message\r\n");
  } else if (Starts(command, "RSET")) {
    marked.clear();
    Send(ssl, "+OK\r\n");
  } else if (Starts(command, "QUIT")) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Marks become deletions only here; a connection that breaks off before QUIT deletes
      // nothing.
      deleted_.insert(marked.begin(), marked.end());
    }
    Send(ssl, "+OK bye\r\n");
    return false;
  } else {
    Send(ssl, "+OK\r\n");
  }
  return true;
}

}  // namespace integration
