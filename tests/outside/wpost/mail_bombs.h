// Mails built to make an importer run out of memory: a million empty parts, six million of
// them just under the size limit, tens of megabytes of bare line feeds, a million header lines.
// Each is written straight to a file, never held whole.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace wpost_fixtures {

struct Bomb {
  std::string name;   // for a test's name
  std::string title;  // for a table
  std::function<void(const std::string& path)> write;
  long long parts = 0;        // the parts it holds (0: none)
  long long fields = 0;       // the header fields it holds
  bool outsidePcSet = false;  // a text the PC character set cannot show, kept in UTF-8 too
};

// `count` repetitions of `piece` after `head`, written in blocks.
inline void WriteRepeated(const std::string& path, const std::string& head,
                          const std::string& piece, long long count, const std::string& tail) {
  std::ofstream out(path, std::ios::binary);
  out << head;
  std::string block;
  for (int i = 0; i < 4096; ++i) block += piece;
  for (; count >= 4096; count -= 4096) out.write(block.data(), block.size());
  for (; count > 0; --count) out << piece;
  out << tail;
}

inline std::vector<Bomb> MailBombs() {
  const std::string head =
      "From: bomb@example.com\nTo: pc@example.org\nSubject: Bomb\nMIME-Version: 1.0\n";
  return {
      {"OneMillionEmptyParts10MB", "1,000,000 empty parts (10 MB)",
       [=](const std::string& p) {
         WriteRepeated(p, head + "Content-Type: multipart/mixed; boundary=bbbbbbb\n\n",
                       "--bbbbbbb\n", 1000000, "--bbbbbbb--\n");
       },
       1000000},
      {"SixMillionEmptyParts62MB", "6,200,000 empty parts (62 MB)",
       [=](const std::string& p) {
         WriteRepeated(p, head + "Content-Type: multipart/mixed; boundary=bbbbbbb\n\n",
                       "--bbbbbbb\n", 6200000, "--bbbbbbb--\n");
       },
       6200000},
      {"BareLineFeeds63MB", "63,000,000 bare line feeds",
       [=](const std::string& p) { WriteRepeated(p, head + "\n", "\n", 63000000, ""); }},
      {"OneMillionHeaderLines8MB", "1,000,000 header lines (8 MB)",
       [=](const std::string& p) { WriteRepeated(p, head, "X-Hd: v\n", 1000000, "\nbody\n"); }, 0,
       1000000},
      {"CyrillicText40MB", "40 MB of Cyrillic text, kept whole in UTF-8 too",
       [=](const std::string& p) {
         WriteRepeated(p, head + "Content-Type: text/plain; charset=utf-8\n\n",
                       "Съешь же ещё этих мягких французских булок, да выпей чаю.\n", 400000, "");
       },
       0, 0, true},
  };
}

}  // namespace wpost_fixtures
