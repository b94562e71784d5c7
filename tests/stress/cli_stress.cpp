// Stress test of varnex-cli: many equations through standard input in one
// process.
//
//   cli_stress VARNEX_CLI COUNT
//
// Generates COUNT lines (valid, invalid and over-limit equations, random
// bytes, empty lines, CRLF endings and one line of 10 MB), pipes them into
// `VARNEX_CLI --strict --json` (the window's rules and codes) and checks that every line gets
// exactly one answer, in order, with the expected code and result. Then runs the same mix with a
// tenth of the lines and compares the peak resident set sizes of the two
// processes: memory must not grow with the number of lines.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/known_equations.h"

namespace {

struct Line {
  std::string text;    // without the line terminator
  bool crlf = false;   // ended by "\r\n" instead of "\n"
  int code = 0;        // the expected code
  std::string result;  // the expected result, for code 0
};

struct Known {
  const char* text;
  int code;
  const char* result;
};

// Inputs refused with a known code.
const Known kInvalid[] = {
    {"H2 + O2 = H2O", 2, nullptr},
    {"h2o", 3, nullptr},
    {"Nacl=Na+Cl2", 3, nullptr},
    {"H2O", 4, nullptr},
    {"=H2O", 4, nullptr},
    {"H2=H2+", 4, nullptr},
    {"2H2=H2", 5, nullptr},
    {"H2+2O2=H2O", 5, nullptr},
    {"H2=H2=H2", 6, nullptr},
    {"Ca(OH=CaO", 7, nullptr},
    {"(A+B)2=C", 7, nullptr},
    {"A)2(B=C", 7, nullptr},
    {"H0=O2", 8, nullptr},
    {"H2+=O2+H2O", 8, nullptr},
    {"H2O0=H2O", 9, nullptr},
    {"H2O=H2O2", 10, nullptr},
    {"H2+O2=()+H2O", 4, nullptr},
    {"H2+O2\xef\xbc\x9dH2O", 2, nullptr},  // a full-width "="
    {"H2+O2=H2O\xc2\xa0", 2, nullptr},     // a non-breaking space
};

constexpr int kCodeIllegal = 2;
constexpr int kCodeTooLong = 21;
constexpr int kCodeNumber = 22;

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

Line OverLimit(std::mt19937_64& rng) {
  auto pick = [&](int lo, int hi) { return int(std::uniform_int_distribution<int>(lo, hi)(rng)); };
  switch (pick(0, 4)) {
    case 0: {  // a side over 49 bytes, or a text over 999
      std::string text = "C";
      text.append(size_t(pick(49, 3000)), 'H');
      return {text + "=CH", false, kCodeTooLong, ""};
    }
    case 1:  // more than 20 terms
      return {Repeat("H2+", size_t(pick(20, 400))) + "H2=H2", false, kCodeTooLong, ""};
    case 2: {  // a count above 9999
      std::string digits = std::to_string(pick(1, 9));
      const int more = pick(4, 40);
      for (int i = 0; i < more; ++i) digits += char('0' + pick(0, 9));
      return {"H" + digits + "=H2", false, kCodeNumber, ""};
    }
    case 3: {  // a product above 9999
      const int a = pick(100, 9999);
      const int b = 9999 / a + pick(1, 50);
      return {"(H" + std::to_string(a) + ")" + std::to_string(b) + "=H2", false, kCodeNumber, ""};
    }
    default:  // a long text whose last byte is refused: the whole text is read
      return {std::string(size_t(pick(1000, 5000)), 'H') + "=H ", false, kCodeIllegal, ""};
  }
}

// Random bytes with at least one outside the accepted set; never a "\n", and
// never a "\r" at the end, which the program would take for a CRLF ending.
Line RandomBytes(std::mt19937_64& rng) {
  const size_t n = std::uniform_int_distribution<size_t>(1, 120)(rng);
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    char c;
    do {
      c = char(std::uniform_int_distribution<int>(0, 255)(rng));
    } while (c == '\n');
    text.push_back(c);
  }
  static const char kRefused[] = {' ', '\0',       '\t',       '.',       '-',
                                  '[', char(0x80), char(0xA3), char(0xFF)};
  text[std::uniform_int_distribution<size_t>(0, n - 1)(rng)] =
      kRefused[std::uniform_int_distribution<size_t>(0, sizeof kRefused - 1)(rng)];
  if (text.back() == '\r') text.back() = ' ';
  return {text, false, kCodeIllegal, ""};
}

// The mix: half valid, the rest invalid, over-limit, random bytes and empty
// lines; some lines end in CRLF; the middle line is 10 MB long.
std::vector<Line> Generate(size_t count, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<Line> lines;
  lines.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
    Line line;
    if (i == count / 2) {
      line = {Repeat("H2+", 3500000) + "H2=H2", false, kCodeTooLong, ""};  // 10.5 MB
    } else if (kind < 50) {
      const varnex::known::Balanced& k =
          varnex::known::kBalanced[rng() % std::size(varnex::known::kBalanced)];
      line = {k.input, false, 0, k.result};
    } else if (kind < 70) {
      const Known& k = kInvalid[rng() % std::size(kInvalid)];
      line = {k.text, false, k.code, ""};
    } else if (kind < 82) {
      line = OverLimit(rng);
    } else if (kind < 95) {
      line = RandomBytes(rng);
    } else {
      line = {"", false, 1, ""};
    }
    line.crlf = line.text.find('\0') == std::string::npos && rng() % 8 == 0;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Whether the text is valid UTF-8: only then does the JSON echo it unchanged.
bool ValidUtf8(const std::string& s) {
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

// The start of a text, printable whatever its bytes.
std::string Shown(const std::string& s) {
  return nlohmann::json(s.substr(0, 200))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WriteAll(int fd, const std::vector<Line>& lines) {
  std::string buffer;
  auto flush = [&] {
    for (size_t done = 0; done < buffer.size();) {
      const ssize_t n = write(fd, buffer.data() + done, buffer.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;  // the program went away; the reader reports it
      done += size_t(n);
    }
    buffer.clear();
    return true;
  };
  for (const Line& line : lines) {
    buffer += line.text;
    buffer += line.crlf ? "\r\n" : "\n";
    if (buffer.size() >= (1 << 16) && !flush()) break;
  }
  flush();
  close(fd);
}

struct RunResult {
  bool ok = true;
  long peakRssKb = 0;
};

// Runs the program on the lines and checks its output line by line.
RunResult RunProgram(const char* cli, const std::vector<Line>& lines) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  int report[2];
  if (pipe(report) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  // The program is started by a fresh copy of this tool (Launch), not forked
  // from this process: a process's peak RSS counts the memory it had before
  // exec, and this process holds all the lines.
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(report[1], 3);
    for (int fd : {in[0], in[1], out[0], out[1], report[0], report[1]}) {
      if (fd > 3) close(fd);
    }
    execl("/proc/self/exe", "cli_stress", "--launch", cli, static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(report[1]);
  std::thread writer(WriteAll, in[1], std::cref(lines));

  RunResult run;
  size_t index = 0;
  std::string pending;
  char chunk[1 << 16];
  auto fail = [&](const std::string& why) {
    if (run.ok) std::fprintf(stderr, "line %zu: %s\n", index + 1, why.c_str());
    run.ok = false;
  };
  auto check = [&](const std::string& answer) {
    if (index >= lines.size()) return fail("an answer for a line that was never sent");
    const Line& line = lines[index];
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(answer);
    } catch (const nlohmann::json::exception& e) {
      return fail(std::string("not JSON: ") + e.what());
    }
    if (!j.contains("equation") || !j["equation"].is_string()) return fail("no equation");
    if (ValidUtf8(line.text) && j["equation"] != line.text) {
      return fail("the answer for another line: " + Shown(j["equation"]));
    }
    if (j.value("code", -1) != line.code) {
      return fail("code " + std::to_string(j.value("code", -1)) + ", expected " +
                  std::to_string(line.code) + " for " + Shown(line.text));
    }
    if (line.code == 0 && j.value("result", "") != line.result) {
      return fail("result " + j.value("result", "") + ", expected " + line.result);
    }
    if (line.code != 0 && j.value("message", "").empty()) return fail("no message");
  };
  for (;;) {
    const ssize_t n = read(out[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(chunk, size_t(n));
    size_t start = 0;
    for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
      check(pending.substr(start, nl - start));
      ++index;
    }
    pending.erase(0, start);
  }
  close(out[0]);
  writer.join();

  int launcherStatus = 0;
  while (waitpid(pid, &launcherStatus, 0) < 0 && errno == EINTR) {
  }
  char text[64] = {};
  const ssize_t got = read(report[0], text, sizeof text - 1);
  close(report[0]);
  int status = -1;
  if (got <= 0 || std::sscanf(text, "%d %ld", &status, &run.peakRssKb) != 2) {
    std::fprintf(stderr, "the program could not be started\n");
    run.ok = false;
  }
  if (!pending.empty()) fail("output ends without a line terminator");
  if (index != lines.size()) {
    std::fprintf(stderr, "%zu answers for %zu lines\n", index, lines.size());
    run.ok = false;
  }
  // Some lines are refused, so the program ends with status 1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
    std::fprintf(stderr, "the program ended with %s %d, expected exit status 1\n",
                 WIFEXITED(status) ? "exit status" : "signal",
                 WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    run.ok = false;
  }
  return run;
}

// cli_stress --launch VARNEX_CLI: runs the program on the standard input and
// output it was given and writes "<wait status> <peak RSS in KiB>" to fd 3.
int Launch(const char* cli) {
  const pid_t pid = fork();
  if (pid == 0) {
    close(3);
    execl(cli, cli, "--strict", "--json", static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
  }
  close(0);
  close(1);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  dprintf(3, "%d %ld\n", status, usage.ru_maxrss);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--launch") == 0) return Launch(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: cli_stress VARNEX_CLI COUNT\n");
    return 2;
  }
  const size_t count = std::strtoull(argv[2], nullptr, 10);
  if (count < 100) {
    std::fprintf(stderr, "cli_stress: COUNT must be at least 100\n");
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);

  const std::vector<Line> full = Generate(count, 20261212);
  const std::vector<Line> tenth = Generate(count / 10, 20261212);
  std::printf("%zu lines (%zu bytes in the longest)\n", full.size(),
              full[full.size() / 2].text.size());
  const RunResult big = RunProgram(argv[1], full);
  const RunResult small = RunProgram(argv[1], tenth);
  std::printf("peak RSS: %ld KiB for %zu lines, %ld KiB for %zu lines\n", big.peakRssKb,
              full.size(), small.peakRssKb, tenth.size());
  // Both runs hold the 10 MB line; ten times the lines may not cost more than
  // a little allocator noise.
  const long slackKb = 2048;
  const bool flat = big.peakRssKb <= small.peakRssKb + slackKb;
  if (!flat) std::fprintf(stderr, "memory grows with the number of lines\n");
  return big.ok && small.ok && flat ? 0 : 1;
}
