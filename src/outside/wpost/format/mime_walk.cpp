/*
 * Finds the leaf parts of a mail by recursive descent over its lines, noting offsets instead of
 * holding content. Entity takes a header block and either scans a leaf to its end or hands over to
 * Multipart, which calls Entity for the parts inside. Both return the boundary that stopped them,
 * so that one belonging to an outer multipart passes up to its own level. They share one line
 * reader, whose position is where the next step goes on, and frames_, the stack of open
 * multiparts.
 */
#include "outside/wpost/format/mime_walk.h"

#include <algorithm>
#include <cctype>

#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

std::string Lower(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Text(const char* text) {
  return text ? text : "";
}

// What a part's content type and disposition say, read by GMime.
struct Kind {
  std::string type, subtype, charset, boundary, fileName;
  bool attachment = false;
};

// Without a content type, or with one GMime cannot read, the default stays: text/plain, or
// message/rfc822 inside a digest.
Kind KindOf(const HeaderBlock& block, bool inDigest, GMimeParserOptions* options) {
  Kind kind;
  kind.type = inDigest ? "message" : "text";
  kind.subtype = inDigest ? "rfc822" : "plain";
  if (const std::string* value = block.Find("content-type")) {
    GObjectPtr<GMimeContentType> type(g_mime_content_type_parse(options, value->c_str()));
    if (type && g_mime_content_type_get_media_type(type.get()) &&
        *g_mime_content_type_get_media_type(type.get())) {
      kind.type = Lower(g_mime_content_type_get_media_type(type.get()));
      kind.subtype = Lower(g_mime_content_type_get_media_subtype(type.get()));
      // Unlike the types, the parameters keep their case; the boundary is compared byte for byte.
      kind.charset = Text(g_mime_content_type_get_parameter(type.get(), "charset"));
      kind.boundary = Text(g_mime_content_type_get_parameter(type.get(), "boundary"));
      kind.fileName = Text(g_mime_content_type_get_parameter(type.get(), "name"));
    }
  }
  if (const std::string* value = block.Find("content-disposition")) {
    GObjectPtr<GMimeContentDisposition> disposition(
        g_mime_content_disposition_parse(options, value->c_str()));
    if (disposition) {
      kind.attachment = g_mime_content_disposition_is_attachment(disposition.get());
      std::string name =
          Text(g_mime_content_disposition_get_parameter(disposition.get(), "filename"));
      // The disposition's name wins over the content type's, but an empty one does not erase it:
      // name "a.pdf" with filename "b.pdf" gives "b.pdf".
      if (!name.empty()) kind.fileName = name;
    }
  }
  return kind;
}

// Whether the line is the boundary mark: the mark, then nothing but blanks.
bool IsMark(const MailLine& line, const std::string& mark) {
  std::string_view text = line.text;
  // restBlank speaks for what lies past kLineHead, which the text does not show. With the mark
  // "--ab", the line "--ab  " fits and "--abc" does not.
  if (text.substr(0, mark.size()) != mark || !line.restBlank) return false;
  return text.find_first_not_of(" \t\r", mark.size()) == std::string_view::npos;
}

// Good for one walk only, as Walk moves the result out.
class Walker {
 public:
  explicit Walker(const host::RandomReader& mail)
      : lines_(mail, 0, mail.Size()), options_(LenientParserOptions()) {}

  MailStructure Walk() {
    out_.top = ReadHeaderBlock(lines_, true);
    Count(out_.top);
    if (out_.top.none) {
      MailPart text;
      // No multipart is open here, so no line can match and the scan runs to the end of the mail.
      Scan(out_.top.bodyStart, text.end);
      text.begin = out_.top.bodyStart;
      Add(std::move(text));
    } else {
      Entity(out_.top, false, -1);
    }
    return std::move(out_);
  }

 private:
  enum class Mark { None, Delimiter, Close };
  struct Ending {
    Mark mark = Mark::None;  // None: the end of the mail
    size_t level = 0;        // the multipart whose boundary it is
  };
  struct Frame {
    std::string delimiter, close;
    int alternative;
    bool digest;
  };

  Ending Match(const MailLine& line) const {
    if (line.text.substr(0, 2) != "--") return {};
    // The innermost multipart is tried first, so it takes the line when an outer one uses the same
    // boundary.
    for (size_t i = frames_.size(); i-- > 0;) {
      if (IsMark(line, frames_[i].close)) return {Mark::Close, i};
      if (IsMark(line, frames_[i].delimiter)) return {Mark::Delimiter, i};
    }
    return {};
  }

  // Reads content from the current line up to a boundary of an open multipart (or the end).
  // The line break before a boundary belongs to the boundary.
  Ending Scan(long long begin, long long& contentEnd) {
    contentEnd = begin;
    long long lastEnd = begin, lastNext = begin;
    MailLine line;
    while (lines_.Next(line)) {
      Ending ending = Match(line);
      if (ending.mark != Mark::None) {
        // If "Hi\r\n" starts at offset 100, the content ends at 102 when a boundary follows, but
        // at 104 when the mail ends there. A boundary on the very first line leaves the content
        // empty.
        contentEnd = lastEnd;
        return ending;
      }
      lastEnd = line.end;
      lastNext = line.next;
    }
    contentEnd = lastNext;
    return {};
  }

  void Count(const HeaderBlock& block) {
    out_.dropped += block.dropped;
    out_.cut = out_.cut || block.cut;
  }

  void Add(MailPart part) {
    if (out_.parts.size() < kPartsKept) {
      out_.parts.push_back(std::move(part));
    } else {
      ++out_.partsLeftOut;
    }
  }

  Ending Entity(const HeaderBlock& block, bool inDigest, int alternative) {
    Kind kind = KindOf(block, inDigest, options_.get());
    // With kDeepestNesting multiparts open, a further one falls through to the leaf code. Its own
    // marks are not on the stack, so it runs on to a boundary of an enclosing multipart and keeps
    // its multipart type.
    if (kind.type == "multipart" && frames_.size() < static_cast<size_t>(kDeepestNesting)) {
      if (!kind.boundary.empty()) return Multipart(kind, alternative);
      out_.broken = true;  // with no boundary, all of it is text outside any part
      kind.type = "text";
      kind.subtype = "plain";
    }
    MailPart part;
    part.begin = block.bodyStart;
    part.type = kind.type;
    part.subtype = kind.subtype;
    part.charset = kind.charset;
    part.fileName = kind.fileName;
    part.attachment = kind.attachment;
    part.alternative = alternative;
    if (const std::string* encoding = block.Find("content-transfer-encoding")) {
      part.encoding = Lower(encoding->c_str());
      // Blanks are taken out so that the name can be compared as it is: "Base64 " becomes
      // "base64".
      part.encoding.erase(std::remove(part.encoding.begin(), part.encoding.end(), ' '),
                          part.encoding.end());
    }
    Ending ending = Scan(part.begin, part.end);
    Add(std::move(part));
    return ending;
  }

  Ending Multipart(const Kind& kind, int alternative) {
    // A new alternative gets its own number; any other multipart passes on the one it lies in, so
    // the leaves of a related part inside an alternative still count as belonging to it.
    if (kind.subtype == "alternative") alternative = alternatives_++;
    // The marks must be on the stack before the scan below, for Match knows only open multiparts.
    frames_.push_back(
        {"--" + kind.boundary, "--" + kind.boundary + "--", alternative, kind.subtype == "digest"});
    const size_t level = frames_.size() - 1;
    MailPart outside;
    outside.begin = lines_.Offset();
    outside.outsideParts = true;
    Ending ending = Scan(outside.begin, outside.end);
    int parts = 0;
    while (ending.mark == Mark::Delimiter && ending.level == level) {
      ++parts;
      // Nothing is pushed for a part passed over like this, so a nested multipart counts as one
      // part, whatever it holds.
      if (out_.parts.size() >= kPartsKept) {  // counted, not read
        ++out_.partsLeftOut;
        long long ignored;
        ending = Scan(lines_.Offset(), ignored);
        continue;
      }
      HeaderBlock block = ReadHeaderBlock(lines_, false);
      Count(block);
      // The frame is looked up by index each time, because Entity may push onto frames_ and move
      // its elements.
      ending = Entity(block, frames_[level].digest, frames_[level].alternative);
    }
    if (parts == 0) {
      // Boundaries that do not fit: the text is all there is.
      out_.broken = true;
      // Text before the first boundary is kept only in this case; once a part was found it is
      // dropped.
      if (outside.end > outside.begin) Add(std::move(outside));
    }
    // Popped before the epilogue is scanned, so that this multipart's own marks mean nothing there
    // and only an enclosing boundary ends it.
    frames_.pop_back();
    if (ending.mark == Mark::Close && ending.level == level) {
      long long ignored;  // the epilogue after the last part
      return Scan(lines_.Offset(), ignored);
    }
    out_.broken = true;  // cut short, by the end or by an enclosing boundary
    // If "--A" of the outer multipart comes while B is still open, B's loop stops on the level and
    // the ending goes back to A's loop, which begins its next part there.
    return ending;
  }

  MailLines lines_;
  ParserOptionsPtr options_;
  MailStructure out_;
  std::vector<Frame> frames_;
  int alternatives_ = 0;
};

}  // namespace

MailStructure WalkMail(const host::RandomReader& mail) {
  // Must come before the Walker, whose constructor already asks for the parser options.
  InitMimeLibraries();
  return Walker(mail).Walk();
}

}  // namespace wpost
