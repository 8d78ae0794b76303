#include "outside/wpost/format/mail_import.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cctype>

#include "host/text/utf8.h"
#include "mailstore/count_text.h"
#include "mailstore/envelope.h"
#include "outside/wpost/format/box_text.h"
#include "outside/wpost/format/charset.h"
#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/html_text.h"
#include "outside/wpost/format/mime_library.h"
#include "outside/wpost/format/mime_walk.h"
#include "outside/wpost/format/part_content.h"
#include "outside/wpost/format/part_names.h"
#include "outside/wpost/format/text_flow.h"

namespace wpost {

namespace {

constexpr size_t kValueWidth = kBoxLineWidth - mailstore::kFromLabel.size();  // columns 9-79
constexpr size_t kLongestSubjectInText = kLongestHeaderLine;  // the full subject, in the text
constexpr size_t kLongestNameShown = 60;
constexpr size_t kLongestNameKept = 255;  // of a part's own name, for the record of the parts

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A header value or address as one line of the PC character set; `unshown`, when given,
// counts the characters it cannot show exactly.
std::string HeaderText(std::string_view utf8, size_t* unshown = nullptr) {
  return VisibleLine(Utf8ToCp437(utf8, unshown));
}

std::string Decoded(const std::string* value, GMimeParserOptions* options) {
  if (!value) return "";
  GCharPtr text(g_mime_utils_header_decode_text(options, value->c_str()));
  return text ? text.get() : "";
}

// Every address of a list, formatted for the envelope ("Name <user@host>", or the address
// alone when that is too long for a line); `unshown` counts the characters of those listed
// that the PC character set cannot show exactly.
std::vector<std::string> AddressTexts(const std::string* value, size_t limit, size_t& total,
                                      GMimeParserOptions* options, size_t* unshown = nullptr) {
  std::vector<std::string> texts;
  total = 0;
  if (!value) return texts;
  GObjectPtr<InternetAddressList> list(internet_address_list_parse(options, value->c_str()));
  if (!list) return texts;
  total = static_cast<size_t>(internet_address_list_length(list.get()));
  for (size_t i = 0; i < total && i < limit; ++i) {
    InternetAddress* address = internet_address_list_get_address(list.get(), static_cast<int>(i));
    GCharPtr full(internet_address_to_string(address, nullptr, FALSE));
    std::string text = HeaderText(full ? full.get() : "", unshown);
    if (text.size() > kValueWidth && INTERNET_ADDRESS_IS_MAILBOX(address)) {
      const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
      text = HeaderText(addr ? addr : "");
    }
    if (!text.empty()) texts.push_back(text.substr(0, kBoxLineWidth));
  }
  return texts;
}

// A header as the kept UTF-8 text shows it: all of it, decoded as the sender wrote it
// (addresses too, with their domains as they were typed); control characters as blanks.
std::string KeptHeaderValue(const std::string& value, GMimeParserOptions* options) {
  std::string text = Decoded(&value, options);
  if (!IsValidUtf8(text)) text = CharsetToUtf8(text, "windows-1252").value_or("");
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

// Builds the box file of one mail from its structure, line by line into the sink.
class Importer {
 public:
  Importer(const host::RandomReader& mail, ImportSink& sink, ImportedMessage& out)
      : mail_(mail), sink_(sink), out_(out), options_(LenientParserOptions()) {}

  void Run() {
    MailStructure mail = WalkMail(mail_);
    NoteStructure(mail);
    Envelope(mail.top);
    const MailPart* body = Body(mail.parts);
    const Shown shown = body ? ShowBody(*body) : Shown{};
    const bool keepText = shown.inexact || headersUnshown_ > 0;
    std::vector<const MailPart*> kept;
    for (const MailPart& part : mail.parts)
      if (&part != body || shown.keepAsItCame) kept.push_back(&part);
    if (!kept.empty() || keepText || KeepWhole(mail)) Text("");
    if (keepText) KeepText(mail.top, body);
    for (size_t i = 0; i < kept.size(); ++i) KeepPart(*kept[i], kept[i] == body);
    if (KeepWhole(mail)) KeepMail(mail);
  }

 private:
  void Note(ImportNote note) {
    if (std::find(out_.notes.begin(), out_.notes.end(), note) == out_.notes.end())
      out_.notes.push_back(note);
  }

  void Text(std::string_view line) { sink_.Line(line); }
  void Wrapped(std::string_view line) {
    for (const std::string& piece : WrapLine(line)) Text(piece);
  }

  void NoteStructure(const MailStructure& mail) {
    if (mail.top.none) Note(ImportNote::NoHeaders);
    if (mail.top.nul) Note(ImportNote::NulBytes);
    if (mail.top.longLine) Note(ImportNote::LongHeader);
    if (mail.broken) Note(ImportNote::BrokenMime);
    if (mail.partsLeftOut > 0) Note(ImportNote::ManyParts);
    if (mail.dropped > 0) Note(ImportNote::ManyHeaders);
    out_.partsLeftOut = mail.partsLeftOut;
    out_.headers = mail.top.fields;
  }

  // What wpost could not take apart whole is kept as it came.
  static bool KeepWhole(const MailStructure& mail) {
    return mail.partsLeftOut > 0 || mail.dropped > 0 || mail.cut || mail.broken;
  }

  // A field counts only if an address in it gives some text, so a From that cannot be parsed gives
  // way to Sender and then to Reply-To. The result points into `top`.
  const std::string* Sender(const HeaderBlock& top) {
    for (const char* name : {"from", "sender", "reply-to"}) {
      const std::string* value = top.Find(name);
      size_t total = 0;
      if (value && !AddressTexts(value, 1, total, options_.get()).empty()) return value;
    }
    return nullptr;
  }

  void Envelope(const HeaderBlock& top) {
    size_t totalTo = 0, totalCc = 0, totalFrom = 0;
    size_t* unshown = &headersUnshown_;
    std::vector<std::string> from =
        AddressTexts(Sender(top), 1, totalFrom, options_.get(), unshown);
    std::vector<std::string> to =
        AddressTexts(top.Find("to"), kMaxTo, totalTo, options_.get(), unshown);
    std::vector<std::string> cc =
        AddressTexts(top.Find("cc"), kMaxCc, totalCc, options_.get(), unshown);
    totalTo = std::max(totalTo, top.toCount);  // a field that was cut still counts them all
    totalCc = std::max(totalCc, top.ccCount);
    out_.from = from.empty() ? "" : from[0].substr(0, kValueWidth);
    out_.subject = HeaderText(Decoded(top.Find("subject"), options_.get()), unshown);

    Text(mailstore::EnvelopeLine(mailstore::kFromLabel, out_.from));
    for (const std::string& line : mailstore::FieldLines(mailstore::kToLabel, to, kBoxLineWidth))
      Text(line);
    for (const std::string& line : mailstore::FieldLines(mailstore::kCcLabel, cc, kBoxLineWidth))
      Text(line);
    Text(mailstore::EnvelopeLine(mailstore::kSubjLabel, out_.subject.substr(0, kValueWidth)));
    Text(mailstore::kTextLine);

    bool any = false;
    if (const std::string* date = top.Find("date")) {
      Text("Date:   " + HeaderText(*date, unshown).substr(0, kValueWidth));
      any = true;
    }
    if (out_.subject.size() > kValueWidth) {
      Wrapped("Subject: " + out_.subject.substr(0, kLongestSubjectInText));
      any = true;
    }
    any |= RecipientNotes(to.size(), totalTo, cc.size(), totalCc);
    if (any) Text("");
  }

  bool RecipientNotes(size_t to, size_t totalTo, size_t cc, size_t totalCc) {
    if (totalTo <= to && totalCc <= cc) return false;
    Note(ImportNote::ManyRecipients);
    if (totalTo > to)
      Text("[This mail went to " + std::to_string(totalTo) + " recipients; the first " +
           std::to_string(to) + " are listed above.]");
    if (totalCc > cc)
      Text("[This mail had " + std::to_string(totalCc) + " copy recipients; the first " +
           std::to_string(cc) + " are listed above.]");
    return true;
  }

  // The part the box file shows as its text: the first plain text that is no attachment,
  // else the first HTML one.
  static const MailPart* Body(const std::vector<MailPart>& parts) {
    // The subtype is the outer loop, so a plain text part wins even over an HTML part that comes
    // before it.
    for (const char* subtype : {"plain", "html"})
      for (const MailPart& part : parts)
        if (part.Is("text", subtype) && !part.attachment) return &part;
    return nullptr;
  }

  // How the text of the body was shown.
  struct Shown {
    // The part is kept as it came as well: HTML, text cut short, a charset guessed, or bytes
    // invalid in the charset it declares.
    bool keepAsItCame = false;
    bool inexact = false;  // characters the PC character set cannot show exactly
  };

  // Streams the text into the box file.
  Shown ShowBody(const MailPart& body) {
    TextFlow flow([&](std::string_view line) { Text(line); }, kLongestShownText);
    Decoding decoding;
    if (body.subtype == "html") {
      std::string html;
      ToUtf8(body, decoding, [&](std::string_view utf8) {
        html.append(utf8.substr(0, kLargestHtmlShown - html.size()));
        return html.size() < kLargestHtmlShown;
      });
      htmlText_ = HtmlToText(html);
      flow.Feed(htmlText_);
    } else {
      ToUtf8(body, decoding, [&](std::string_view utf8) { return flow.Feed(utf8); });
    }
    flow.Finish();
    if (flow.HadNul()) Note(ImportNote::NulBytes);
    if (flow.Cut()) {
      Note(ImportNote::LongText);
      Text("[The text goes on; all of it is in the file named below.]");
    }
    return {body.subtype != "plain" || flow.Cut() || decoding.guessed || decoding.replaced > 0,
            flow.Unshown() > 0};
  }

  struct Decoding {
    bool guessed = false;  // the charset given is unknown, so one was guessed
    size_t replaced = 0;   // byte sequences invalid in the charset given
  };

  // The part's text as UTF-8, in pieces. Text without a charset (or wrongly labelled ASCII)
  // is UTF-8 when it is valid UTF-8, else Windows-1252, which most such mail is written in.
  void ToUtf8(const MailPart& part, Decoding& decoding,
              const std::function<bool(std::string_view)>& piece) {
    std::string charset = Lower(part.charset);
    if (charset == "us-ascii" || charset == "ascii") charset.clear();
    if (!charset.empty()) {
      CharsetDecoder decoder(charset);
      if (decoder.Known()) {
        bool more = true;
        DecodePart(mail_, part,
                   [&](std::string_view bytes) { return more = piece(decoder.Feed(bytes)); });
        if (more) piece(decoder.Finish());
        decoding.replaced = decoder.Replaced();
        return;
      }
      Note(ImportNote::UnknownCharset);
      out_.charset = HeaderText(part.charset).substr(0, 40);
      decoding.guessed = true;
    }
    Utf8Check check;
    DecodePart(mail_, part, [&](std::string_view bytes) {
      check.Feed(bytes);
      return check.Valid();
    });
    if (check.Valid()) {
      DecodePart(mail_, part, piece);
      return;
    }
    CharsetDecoder windows("windows-1252");
    bool more = true;
    DecodePart(mail_, part,
               [&](std::string_view bytes) { return more = piece(windows.Feed(bytes)); });
    if (more) piece(windows.Finish());
  }

  std::string InnerSubject(const MailPart& part) {
    MailLines lines(mail_, part.begin, part.end);
    HeaderBlock inner = ReadHeaderBlock(lines, false);
    std::string subject = HeaderText(Decoded(inner.Find("subject"), options_.get()));
    return subject.empty() ? "(no subject)" : subject;
  }

  // "Attachment: report.pdf, application/pdf", "Part: text/html", ...
  std::string Label(const MailPart& part, bool body, const std::string& name) {
    const std::string type = HeaderText(part.MimeType());
    // The order of these tests matters: the body is labelled as such even when it has a file name,
    // and an attached mail is shown by its subject even when it is marked as an attachment.
    if (body) return "The text above as it came: " + type;
    if (part.Is("message", "rfc822")) return "Attached mail: " + InnerSubject(part) + ", " + type;
    if (part.attachment || !name.empty())
      return "Attachment: " + (name.empty() ? std::string("(no name)") : name) + ", " + type;
    return "Part: " + type;
  }

  // The text in UTF-8 after the headers it belongs to, as a file of its own, written as it
  // is decoded again: the PC character set could not show all of it.
  void KeepText(const HeaderBlock& top, const MailPart* body) {
    long long size = 0;
    const std::string path = sink_.SavePart("", kKeptTextName, [&](PartFile& file) {
      auto write = [&](std::string_view bytes) {
        file.Write(bytes);
        size += static_cast<long long>(bytes.size());
      };
      const std::pair<const char*, const std::string*> headers[] = {
          {"From: ", Sender(top)},
          {"To: ", top.Find("to")},
          {"CC: ", top.Find("cc")},
          {"Subject: ", top.Find("subject")},
          {"Date: ", top.Find("date")}};
      for (const auto& [label, value] : headers)
        if (value) write(label + KeptHeaderValue(*value, options_.get()) + "\n");
      if (!body) return;
      write("\n");
      UnixLineEnds lineEnds;
      if (body->subtype == "html") {
        write(lineEnds.Feed(htmlText_));
      } else {
        Decoding decoding;
        ToUtf8(*body, decoding, [&](std::string_view utf8) {
          write(lineEnds.Feed(utf8));
          return true;
        });
      }
      write(lineEnds.Finish());
    });
    out_.saved.push_back({path, "", size, "text/plain", "", "utf-8"});
    Wrapped("[The text in full, in UTF-8: " + path + "]");
  }

  void KeepPart(const MailPart& part, bool body) {
    const size_t number = ++partsKept_;
    std::string fallback = "PART" + std::to_string(number) + "." + ExtensionFor(part.MimeType());
    long long size = 0;
    std::string path = sink_.SavePart(part.fileName, fallback, [&](PartFile& file) {
      DecodePart(
          mail_, part,
          [&](std::string_view bytes) {
            file.Write(bytes);
            size += static_cast<long long>(bytes.size());
            return true;
          },
          LineEnds::Unix);
    });
    std::string name = HeaderText(part.fileName);
    if (name.size() > kLongestNameShown) name = name.substr(0, kLongestNameShown - 3) + "...";
    out_.saved.push_back({path, name, size, part.MimeType(),
                          std::string(host::CutUtf8(part.fileName, kLongestNameKept)),
                          part.type == "text" ? part.charset : ""});
    Wrapped("[" + Label(part, body, name) + ", " + mailstore::WithThousands(size) + " bytes]");
    Wrapped("  saved as " + path);
  }

  void KeepMail(const MailStructure& mail) {
    if (mail.partsLeftOut > 0)
      Text("[... and " + mailstore::WithThousands(mail.partsLeftOut) + " more parts]");
    std::string path = sink_.SavePart("", "MAIL.EML", [&](PartFile& file) {
      CopyBytes(mail_, 0, mail_.Size(), [&](std::string_view bytes) {
        file.Write(bytes);
        return true;
      });
    });
    out_.saved.push_back({path, "", mail_.Size(), "message/rfc822", "", ""});
    Wrapped("[The whole mail as it came, " + mailstore::WithThousands(mail_.Size()) + " bytes]");
    Wrapped("  saved as " + path);
  }

  const host::RandomReader& mail_;
  ImportSink& sink_;
  ImportedMessage& out_;
  ParserOptionsPtr options_;
  size_t headersUnshown_ = 0;  // characters of the envelope not shown exactly
  size_t partsKept_ = 0;       // by KeepPart, which numbers the parts without a name
  std::string htmlText_;       // an HTML body as text
};

}  // namespace

std::string MemorySink::SavePart(std::string_view name, std::string_view fallback,
                                 const std::function<void(PartFile&)>& write) {
  std::set<std::string> taken;
  for (const auto& [file, contents] : files) taken.insert(file);
  std::string safe = SafePartName(name, fallback, taken);
  struct Buffer : PartFile {
    std::string bytes;
    void Write(std::string_view b) override { bytes.append(b); }
  } buffer;
  write(buffer);
  // Stored only after `write` has returned; if it throws, no half-written file is left in the map.
  files[safe] = std::move(buffer.bytes);
  return folder_ + "\\" + safe;
}

void ImportMail(const host::RandomReader& mail, ImportSink& sink, ImportedMessage& out) {
  InitMimeLibraries();
  // Emptied first, then filled in place: when a save throws, the caller still has the notes and
  // files recorded up to then.
  out = ImportedMessage{};
  Importer(mail, sink, out).Run();
}

ImportedMessage ImportMail(const host::RandomReader& mail, ImportSink& sink) {
  ImportedMessage out;
  ImportMail(mail, sink, out);
  return out;
}

ImportedMessage ImportMail(std::string_view raw, MemorySink* parts) {
  MemorySink own;
  // Without a sink of the caller's, the saved parts vanish with `own` on return; the lines are
  // copied to the result either way. A sink used before still holds its earlier lines, which are
  // then copied too.
  MemorySink& sink = parts ? *parts : own;
  host::MemoryReader reader(raw);
  ImportedMessage out = ImportMail(reader, sink);
  out.lines = sink.lines;
  return out;
}

// The short form of a note. The switch has no default, so a compiler that checks enum switches can
// point out a note added without words here.
std::string NoteWords(ImportNote note) {
  switch (note) {
    case ImportNote::NoHeaders:
      return "no headers";
    case ImportNote::BrokenMime:
      return "broken MIME";
    case ImportNote::UnknownCharset:
      return "bad charset";
    case ImportNote::NulBytes:
      return "NUL bytes";
    case ImportNote::ManyRecipients:
      return "many rcpts";
    case ImportNote::LongHeader:
      return "long header";
    case ImportNote::ManyParts:
      return "many parts";
    case ImportNote::ManyHeaders:
      return "many fields";
    case ImportNote::LongText:
      return "long text";
  }
  return "";
}

std::string NoteSentence(ImportNote note, const ImportedMessage& message) {
  switch (note) {
    case ImportNote::NoHeaders:
      return "it had no headers; all of it is shown as text";
    case ImportNote::BrokenMime:
      return "its MIME parts are broken; its text is shown as it came";
    case ImportNote::UnknownCharset:
      return "charset \"" + message.charset + "\" is unknown; read as UTF-8 or Windows-1252";
    case ImportNote::NulBytes:
      return "it held NUL bytes, shown as \"?\"";
    case ImportNote::ManyRecipients:
      return "it had too many recipients; the first are listed";
    case ImportNote::LongHeader:
      return "a header line was over 998 characters; it is cut";
    case ImportNote::ManyParts:
      return "it had " + mailstore::WithThousands(message.partsLeftOut) +
             " more parts than are listed; the whole mail is kept";
    case ImportNote::ManyHeaders:
      return "it had more header lines than wpost reads; the whole mail is kept";
    case ImportNote::LongText:
      return "its text is longer than a message shows; all of it is kept";
  }
  return "";
}

std::string SenderText(const ImportedMessage& m) {
  // `from` is empty when none of From, Sender and Reply-To gave an address.
  return m.from.empty() ? "an unknown sender" : m.from;
}

}  // namespace wpost
