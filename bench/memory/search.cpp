// The disk utilities' search across every box: 10,000 messages in ten boxes, looked through
// for words of their text (every file read whole) and of their sender (the envelopes only),
// against grep -r -i -l over the same files, which reads them all as the text search must;
// and 100,000 messages in a hundred boxes for the word of the text, against grep again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory/bench_host.h"
#include "outside/utility/message_search.h"

extern char** environ;

namespace bench {
namespace {

constexpr int kPerBox = 1000;
constexpr int kSearchTextLines = 30;

// A data directory of `boxes` boxes of kPerBox messages each.
struct Corpus {
  int boxes;
  const char* dir;   // under C:
  const char* path;  // as the search is given it
};
constexpr Corpus kTenThousand{10, "SEARCH", "C:\\SEARCH"};
constexpr Corpus kHundredThousand{100, "SEARCH100", "C:\\SEARCH100"};

// One message in ten thousand holds the word searched for in its text.
std::vector<std::string> Message(int n) {
  std::vector<std::string> lines = {
      "From:   sender " + std::to_string(n) + " <someone" + std::to_string(n % 97) +
          "@example.org>",
      "To:     me", "CC:     ", "Subj:   subject of message " + std::to_string(n), "Text: "};
  for (int i = 0; i < kSearchTextLines; ++i)
    lines.push_back("line " + std::to_string(i) + " of message " + std::to_string(n) +
                    (n % 1000 == 7 && i == 20 ? ", with zephyr in it," : ", ordinary prose,") +
                    " long enough to look like a letter.");
  return lines;
}

// Made once a corpus, on first use.
std::string SearchRoot(const Corpus& corpus) {
  static std::map<std::string, std::string> made;
  std::string& root = made[corpus.dir];
  if (!root.empty()) return root;
  BenchHost& drive = Drive();
  const std::string dir = corpus.dir;
  for (int b = 1; b <= corpus.boxes; ++b)
    for (int m = 1; m <= kPerBox; ++m) {
      const int n = (b - 1) * kPerBox + m;
      drive.t.WriteLines(dir + "/S" + std::to_string(b) + ".BOX/M" + std::to_string(m), Message(n));
    }
  root = drive.t.Path(dir).string();
  return root;
}

double TimeSearch(const Corpus& corpus, const utility::SearchQuery& query, size_t hits) {
  SearchRoot(corpus);
  const auto start = SteadyClock::now();
  const utility::SearchResult result = utility::SearchBoxes(*Drive().t.dosfs, corpus.path, query);
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  if (result.searched != corpus.boxes * kPerBox || result.hits.size() != hits)
    throw std::runtime_error("the search went wrong");
  return seconds;
}

// grep -r -i -l zephyr over the boxes, as a process of its own.
double TimeGrep(const Corpus& corpus) {
  const std::string root = SearchRoot(corpus);
  std::vector<std::string> args = {"grep", "-r", "-i", "-l", "zephyr", root};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = SteadyClock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("grep cannot be started");
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("grep failed");
  return seconds;
}

// Each round takes every measurement once, so that a machine that changes speed weighs on all.
void BM_SearchRound(benchmark::State& bench) {
  auto& samples = Samples();
  utility::SearchQuery text, sender;
  text.text = "zephyr";
  sender.from = "sender 4711";
  for (auto _ : bench) {
    double round = 0;
    auto take = [&](const std::string& name, double seconds) {
      samples[name].push_back(seconds);
      round += seconds;
    };
    take("search_grep", TimeGrep(kTenThousand));
    take("search_text", TimeSearch(kTenThousand, text, kTenThousand.boxes));
    take("search_from", TimeSearch(kTenThousand, sender, 1));
    bench.SetIterationTime(round);
  }
}
BENCHMARK(BM_SearchRound)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// The word of the text in 100,000 messages, and grep by turns.
void BM_SearchRound100k(benchmark::State& bench) {
  auto& samples = Samples();
  utility::SearchQuery text;
  text.text = "zephyr";
  for (auto _ : bench) {
    const double grep = TimeGrep(kHundredThousand);
    const double search = TimeSearch(kHundredThousand, text, kHundredThousand.boxes);
    samples["search100k_grep"].push_back(grep);
    samples["search100k_text"].push_back(search);
    bench.SetIterationTime(grep + search);
  }
}
BENCHMARK(BM_SearchRound100k)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
