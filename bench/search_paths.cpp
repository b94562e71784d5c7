// Runs the fast search once on each equation given, as arguments or one per
// line of a file (-f FILE; lines starting with "#" are skipped), and prints
// what it ended with, the steps it spent and the paths it took (how often). With -r N it also times
// each search, the least of N runs, in microseconds of the thread's processor time (so that time
// the process waits for a busy machine is left out). Instruction counts, the same from run to run
// on a busy machine, come from running it under `valgrind --tool=callgrind
// --toggle-collect='varnex::FastSearch*'`.
//
// With -n the search runs without the bounds (Pruning::kNone), the
// reference that never answers where the search with them gives up.
//
//   build/bench/search_paths EQUATION...
//   build/bench/search_paths -r 21 -f bench/slowest.txt
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/search.h"
#include "tests/support/prepared_search.h"

using namespace varnex;

namespace {

double ThreadMicroseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> texts;
  int runs = 0;
  Pruning pruning = Pruning::kBounds;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-n") == 0) {
      pruning = Pruning::kNone;
    } else if (std::strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "-f") == 0 && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') texts.push_back(line);
      }
    } else {
      texts.emplace_back(argv[i]);
    }
  }
  static const char* const kResults[] = {"found", "exhausted", "gave up"};
  for (const std::string& text : texts) {
    const PreparedSearch p(text);
    if (!p.searched) {
      std::printf("%s\tnot searched\n", text.c_str());
      continue;
    }
    Coefficient x[kMaxTerms];
    SearchOutcome out;
    const FastResult r = FastSearch(p.eq, p.links, p.form, x, kSearchBudget, &out, pruning);
    double least = 0;
    for (int run = 0; run < runs; ++run) {
      const double start = ThreadMicroseconds();
      FastSearch(p.eq, p.links, p.form, x, kSearchBudget, &out, pruning);
      const double took = ThreadMicroseconds() - start;
      if (run == 0 || took < least) least = took;
    }
    std::printf("%s\t%s\tsteps %llu\tband %d\tshift %d", text.c_str(), kResults[int(r)],
                static_cast<unsigned long long>(out.steps), out.band, out.shift);
    if (runs > 0) std::printf("\t%.1f us", least);
    for (int i = 0; i < int(SearchPath::kCount); ++i) {
      if (out.paths[i] > 0) {
        std::printf("\t%s %llu", PathName(SearchPath(i)),
                    static_cast<unsigned long long>(out.paths[i]));
      }
    }
    std::printf("\n");
  }
  return 0;
}
