// The floor: the least a full-screen ncurses program can do to show an 80x25 screen as dense
// as the filing program's box menu (a red background, a framed window with a shadow, eight
// key caps, label frames and labels, all in colour) and wait for a key. The benchmarks
// measure the suite's start-up and memory against it. 'q' or F10 ends it.
//
// `bench_floor scan DIR` is the floor of a box's scan in a terminal: it shows "Press a key",
// and at a key lists DIR with readdir, examines every file relative to it (fstatat), reads
// the first 19 files' envelopes up to their "Subj:" line (openat, read, close) and prints a
// page of 19 rows (the file's name, its sender and its subject) and "More..." in one refresh.
#include <curses.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum Pair : short { Background = 1, Window, Title, Shadow };

void Put(int row, int col, const char* text, short pair) {
  attrset(COLOR_PAIR(pair));
  mvaddstr(row - 1, col - 1, text);
}

// A frame around rows top..bottom, columns left..right (the frame's own cells), as a
// repeated line of `horizontal` between two corners.
void Frame(int top, int left, int bottom, int right, bool doubled, short pair) {
  const char* h = doubled ? "═" : "─";
  const char* v = doubled ? "║" : "│";
  attrset(COLOR_PAIR(pair));
  mvaddstr(top - 1, left - 1, doubled ? "╔" : "┌");
  for (int c = left + 1; c < right; ++c) addstr(h);
  addstr(doubled ? "╗" : "┐");
  for (int r = top + 1; r < bottom; ++r) {
    mvaddstr(r - 1, left - 1, v);
    for (int c = left + 1; c < right; ++c) addch(' ');
    addstr(v);
  }
  mvaddstr(bottom - 1, left - 1, doubled ? "╚" : "└");
  for (int c = left + 1; c < right; ++c) addstr(h);
  addstr(doubled ? "╝" : "┘");
}

void KeyCap(int middleRow, int col, const char* name) {
  Frame(middleRow - 1, col, middleRow + 1, col + 4, false, Window);
  Put(middleRow, col + 1, name, Window);
}

void Draw() {
  attrset(COLOR_PAIR(Background));
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) mvaddch(r, c, ' ');
  // The shadow: 61 blanks in black on rows 6 to 19, partly covered by the window.
  for (int r = 6; r <= 19; ++r) mvhline(r - 1, 7, ' ' | COLOR_PAIR(Shadow), 61);
  Frame(5, 10, 18, 70, true, Window);
  Put(5, 12, "Electronic Filing System", Title);
  KeyCap(7, 12, "F1 ");
  Put(7, 19, "Help", Window);
  KeyCap(7, 41, "F2 ");
  Frame(6, 47, 8, 67, false, Window);
  Put(7, 54, "IN BOX", Window);
  KeyCap(10, 12, "F3 ");
  Frame(9, 19, 11, 36, false, Window);
  Put(10, 24, "OUT BOX", Window);
  KeyCap(10, 41, "F4 ");
  Frame(9, 47, 11, 67, false, Window);
  Put(10, 53, "SENT BOX", Window);
  KeyCap(13, 12, "F5 ");
  Frame(12, 19, 14, 36, false, Window);
  Put(13, 23, "OTHER BOXES", Window);
  KeyCap(13, 41, "F6 ");
  Put(13, 48, "Create a", Window);
  Frame(12, 57, 14, 63, false, Window);
  Put(13, 59, "BOX", Window);
  KeyCap(16, 12, "F9 ");
  Put(16, 20, "Purge a", Window);
  Frame(15, 28, 17, 34, false, Window);
  Put(16, 30, "BOX", Window);
  KeyCap(16, 41, "F10");
  Put(16, 48, "Return to Main Menu", Window);
}

constexpr int kPageRows = 19;

// The value of the envelope line that starts with `label` in `text`, or "".
std::string Value(const std::string& text, const char* label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return "";
  const size_t from = std::min(text.size(), at + 8);
  return text.substr(from, std::min(text.find_first_of("\r\n", from), from + 30) - from);
}

// The row of a message: its envelope read up to the end of its "Subj:" line.
std::string ScanRow(int dirFd, const std::string& name) {
  std::string text;
  const int fd = openat(dirFd, name.c_str(), O_RDONLY);
  if (fd < 0) return name;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    const size_t subj = text.find("Subj:");
    if (subj != std::string::npos && text.find('\n', subj) != std::string::npos) break;
  }
  close(fd);
  return name + "  " + Value(text, "From:") + "  " + Value(text, "Subj:");
}

void ScanPage(const char* box) {
  std::vector<std::string> names;
  DIR* dir = opendir(box);
  if (!dir) return;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    struct stat st;
    if (fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode) &&
        static_cast<int>(names.size()) < kPageRows)
      names.emplace_back(entry->d_name);
  }
  attrset(COLOR_PAIR(Window));
  erase();
  for (size_t i = 0; i < names.size(); ++i)
    mvaddstr(static_cast<int>(i) + 3, 0, ScanRow(dirFd, names[i]).c_str());
  closedir(dir);
  mvaddstr(24, 0, "More...");
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  const bool scan = argc == 3 && std::strcmp(argv[1], "scan") == 0;
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(Background, COLOR_CYAN + 8, COLOR_RED);
  init_pair(Window, COLOR_CYAN + 8, COLOR_BLACK);
  init_pair(Title, COLOR_BLACK, COLOR_WHITE);
  init_pair(Shadow, COLOR_WHITE, COLOR_BLACK);
  if (scan) {
    mvaddstr(0, 0, "Press a key");
  } else {
    Draw();
  }
  refresh();
  for (bool scanned = false;;) {
    wint_t key = 0;
    int status = get_wch(&key);
    if (status == ERR || (status == KEY_CODE_YES && key == KEY_F(10)) ||
        (status == OK && key == L'q'))
      break;
    if (scan && !scanned) {
      ScanPage(argv[2]);
      scanned = true;
    }
  }
  endwin();
  return 0;
}
