/*
 * Reads header lines one at a time and collects them into a HeaderBlock. Each field grows in a
 * Field object as its continuation lines arrive, and goes into the block only when something after
 * it shows it is complete: another field, the empty line, a line that is no field, or the end of
 * the input. Past the limit on fields, the ones needed to interpret the mail still get in once,
 * and the others are counted but not stored. At return both bodyStart and the reader stand at the
 * start of the content.
 */
#include "outside/wpost/format/header_block.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "outside/wpost/format/address.h"

namespace wpost {

namespace {

// Fields that say how the mail is to be read: always kept, first of each name.
constexpr std::string_view kNeeded[] = {"content-type",
                                        "content-transfer-encoding",
                                        "content-disposition",
                                        "mime-version",
                                        "from",
                                        "sender",
                                        "reply-to",
                                        "to",
                                        "cc",
                                        "subject",
                                        "date",
                                        "message-id",
                                        "references",
                                        "in-reply-to"};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The name of a field line ("Subject" of "Subject: hi"); empty when the line is no field.
std::string_view FieldName(std::string_view line) {
  size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return {};
  // A blank or control character before the colon disqualifies the line: "Subject : hi" is taken
  // as content, not as a field.
  for (char c : line.substr(0, colon))
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return {};
  return line.substr(0, colon);
}

std::string Trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
}

// The field being read.
class Field {
 public:
  Field(std::string_view name, bool keep) : name_(name), keep_(keep) {
    if (SameName(name, "to") || SameName(name, "cc"))
      addresses_ = std::make_unique<AddressSplitter>(kAddressesKept);
  }
  void Add(std::string_view piece, HeaderBlock& block) {
    // Fed before the limits below apply, so the address count covers the whole field even when its
    // text is cut or not kept.
    if (addresses_) addresses_->Feed(piece);
    if (!keep_) return;
    // With 16,380 bytes already held, 4 more fit; the rest of the piece is dropped and cut_ is
    // set.
    size_t room = kLargestField > value_.size() ? kLargestField - value_.size() : 0;
    if (piece.size() > room) cut_ = true;
    value_.append(piece.substr(0, room));
    (void)block;
  }
  void Finish(HeaderBlock& block) {
    if (addresses_) {
      // Added, not assigned: two To fields with 3 and 2 addresses give a toCount of 5.
      addresses_->Finish();
      (SameName(name_, "to") ? block.toCount : block.ccCount) += addresses_->Count();
    }
    if (!keep_) return;
    if (cut_) {
      block.cut = true;
      if (addresses_) {  // the first addresses, whole, rather than half of one
        value_.clear();
        for (const std::string& a : addresses_->Kept()) value_ += (value_.empty() ? "" : ", ") + a;
      }
    }
    std::replace(value_.begin(), value_.end(), '\0', '?');
    block.fields.push_back({name_, Trimmed(value_)});
  }

 private:
  std::string name_;
  bool keep_;
  std::string value_;
  bool cut_ = false;
  std::unique_ptr<AddressSplitter> addresses_;
};

bool Needed(std::string_view name, const HeaderBlock& block) {
  for (std::string_view needed : kNeeded)
    if (SameName(name, needed)) return block.Find(needed) == nullptr;
  return false;
}

}  // namespace

const std::string* HeaderBlock::Find(std::string_view name) const {
  for (const HeaderField& field : fields)
    if (SameName(field.name, name)) return &field.value;
  return nullptr;
}

HeaderBlock ReadHeaderBlock(MailLines& lines, bool top) {
  HeaderBlock block;
  block.bodyStart = lines.Offset();
  std::unique_ptr<Field> field;
  bool any = false, first = true;
  MailLine line;
  auto finish = [&] {
    if (field) field->Finish(block);
    field.reset();
  };
  while (lines.Next(line)) {
    if (line.text.find('\0') != std::string_view::npos) block.nul = true;
    if (line.end - line.start > static_cast<long long>(kLongestHeaderLine)) block.longLine = true;
    const bool start = first;
    first = false;
    if (line.text.empty() && line.whole) {  // the empty line that ends the block
      finish();
      block.none = !any;
      block.bodyStart = line.next;
      return block;
    }
    if (start && top && line.text.substr(0, 5) == "From ") continue;  // a mailbox's separator
    // A continuation keeps its leading blank, which becomes the space between the joined pieces. A
    // dropped field still has a Field object, so its continuations are taken here too instead of
    // ending the block.
    if ((line.text[0] == ' ' || line.text[0] == '\t') && field) {
      field->Add(line.text, block);
      continue;
    }
    std::string_view name = FieldName(line.text);
    if (name.empty()) {
      // Not a field: the content begins here (a mailer that left out the empty line).
      finish();
      block.none = !any;
      block.bodyStart = line.start;
      // Step back, so that the caller reads this line as the first of the content.
      lines.Seek(line.start);
      return block;
    }
    // The previous field must be stored before Needed looks: it searches block.fields, and would
    // otherwise let a repeated field through as a first one.
    finish();
    any = true;
    const bool keep = block.fields.size() < kFieldsKept || Needed(name, block);
    if (!keep) ++block.dropped;
    field = std::make_unique<Field>(name, keep);
    field->Add(line.text.substr(name.size() + 1), block);
  }
  finish();
  block.none = !any;
  block.bodyStart = lines.Offset();
  return block;
}

}  // namespace wpost
