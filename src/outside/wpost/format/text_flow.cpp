#include "outside/wpost/format/text_flow.h"

#include "outside/wpost/format/box_text.h"
#include "outside/wpost/format/charset.h"

namespace wpost {

namespace {

constexpr size_t kPiece = 4096;  // UTF-8 converted at a time within one long line

}  // namespace

TextFlow::TextFlow(LineOut out, long long limit) : out_(std::move(out)), limit_(limit) {}

bool TextFlow::Feed(std::string_view utf8) {
  while (!utf8.empty() && !cut_) {
    lineOpen_ = true;
    size_t newline = utf8.find('\n');
    if (newline == std::string_view::npos) {
      pending_.append(utf8);
      if (pending_.size() >= kPiece) {
        // A long line goes on in pieces; a CR at the end may yet belong to a line break.
        size_t keep = pending_.back() == '\r' ? 1 : 0;
        size_t cut = Utf8SafeCut(std::string_view(pending_).substr(0, pending_.size() - keep));
        Convert(std::string_view(pending_).substr(0, cut));
        pending_.erase(0, cut);
      }
      break;
    }
    pending_.append(utf8.substr(0, newline));
    if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    Convert(pending_);
    pending_.clear();
    EndLine();
    utf8.remove_prefix(newline + 1);
  }
  return !cut_;
}

void TextFlow::Finish() {
  if (!lineOpen_ || cut_) return;
  Convert(pending_);
  pending_.clear();
  EndLine();
}

void TextFlow::Convert(std::string_view utf8) {
  for (char c : Utf8ToCp437(utf8, &unshown_)) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\t') {
      size_t spaces = 8 - column_ % 8;
      line_.append(spaces, ' ');
      column_ += spaces;
    } else {
      if (u == 0) nul_ = true;
      line_ += (u < 0x20 || u == 0x7F) ? '?' : c;
      ++column_;
    }
    // Wrapped as WrapLine wraps: at the last blank within the width, else at the width.
    while (line_.size() > kBoxLineWidth) {
      size_t cut = line_.rfind(' ', kBoxLineWidth);
      if (cut == std::string::npos || cut == 0) {
        Emit(std::string_view(line_).substr(0, kBoxLineWidth));
        line_.erase(0, kBoxLineWidth);
      } else {
        Emit(std::string_view(line_).substr(0, cut));
        line_.erase(0, cut + 1);
      }
    }
  }
}

void TextFlow::EndLine() {
  Emit(line_);
  line_.clear();
  column_ = 0;
  lineOpen_ = false;
}

void TextFlow::Emit(std::string_view line) {
  if (cut_) return;
  if (written_ + static_cast<long long>(line.size()) + 2 > limit_) {
    cut_ = true;
    return;
  }
  written_ += static_cast<long long>(line.size()) + 2;
  out_(line);
}

}  // namespace wpost
