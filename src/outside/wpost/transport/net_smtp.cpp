/*
 * Submits one message through libcurl, which pulls the text piece by piece from data_ through
 * OnRead while Perform runs. data_ and sent_ are the state the two share, so both are set before
 * Perform and data_ is emptied only after it.
 */
#include "outside/wpost/transport/net_smtp.h"

#include <algorithm>
#include <cstring>

#include "outside/wpost/transport/net_replies.h"

namespace wpost {

namespace {

std::string Bracketed(std::string_view address) {
  return "<" + std::string(address) + ">";
}

}  // namespace

NetFailure SmtpSender::Send(std::string_view from, const std::vector<std::string>& recipients,
                            std::string_view message) {
  data_ = WithCrLf(message);
  sent_ = 0;
  CURL* curl = session_.Handle();
  std::string sender = Bracketed(from);
  curl_slist* rcpt = nullptr;
  for (const std::string& r : recipients) {
    // The append returns null on failure and leaves the old list as it was, so rcpt is kept until
    // the result is known and can still be freed.
    curl_slist* more = curl_slist_append(rcpt, Bracketed(r).c_str());
    if (!more) {
      curl_slist_free_all(rcpt);
      return {NetProblem::Other, "there is no memory for the recipients", "no memory"};
    }
    rcpt = more;
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  // libcurl's default: a refused recipient ends the submission before the message goes, so
  // it is sent to all or to none, and stays in OUT.BOX for the user to correct.
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data_.size()));
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, &SmtpSender::OnRead);
  curl_easy_setopt(curl, CURLOPT_READDATA, this);
  NetFailure failure = session_.Perform(CurlSession::Request::Message(""));
  // libcurl keeps the pointer to the list and does not copy it, so the handle, which outlives this
  // call, must let go before the list is freed.
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
  curl_slist_free_all(rcpt);
  data_.clear();
  return failure;
}

size_t SmtpSender::OnRead(char* buffer, size_t size, size_t count, void* self) {
  auto* sender = static_cast<SmtpSender*>(self);
  // Gives at most what is left; once all is sent this is 0, which tells libcurl that the upload is
  // at its end.
  size_t n = std::min(size * count, sender->data_.size() - sender->sent_);
  std::memcpy(buffer, sender->data_.data() + sender->sent_, n);
  sender->sent_ += n;
  return n;
}

}  // namespace wpost
