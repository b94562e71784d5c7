#include "cli/run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <streambuf>
#include <system_error>
#include <thread>
#include <utility>

#include "chemistry/formula_info.h"
#include "chemistry/masses.h"
#include "chemistry/report.h"
#include "chemistry/steps.h"
#include "chemistry/teaching_json.h"
#include "chemistry/verdict.h"
#include "cli/exit_status.h"
#include "cli/line_reader.h"
#include "encoding/encoding.h"
#include "notation/answer.h"
#include "notation/answer_text.h"
#include "notation/glyph.h"
#include "notation/json_answer.h"
#include "notation/json_text.h"
#include "notation/texts.h"

namespace varnex::cli {
namespace {

bool ReadsStandardInput(const Options& options) {
  return options.equations.empty() ||
         (options.equations.size() == 1 && options.equations.front() == "-");
}

// A line of a batch that is no equation: empty (or only spaces) or a comment,
// also after a byte-order mark (a file saved by Windows Notepad).
bool PassesThrough(std::string_view line) {
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

bool IsUtf8(std::string_view text) {
  for (uint32_t p = 0; p < text.size();) {
    if (static_cast<unsigned char>(text[p]) < 0x80) {  // most lines are ASCII
      ++p;
      continue;
    }
    const notation::Glyph g = notation::DecodeGlyph(text, p);
    if (g.kind == notation::GlyphKind::kBad) return false;
    p = g.end;
  }
  return true;
}

// The text as UTF-8: as it is when it is UTF-8, else read as GBK (a worksheet
// saved on Chinese Windows) when it is valid GBK, else as it is (the reading
// then names the first byte that is not UTF-8).
std::string_view AsUtf8(std::string_view text, std::string* storage) {
  if (IsUtf8(text)) return text;
  *storage = encoding::GbkToUtf8(text);
  if (storage->find("\xEF\xBF\xBD") != std::string::npos) return text;
  return *storage;
}

// Warnings on standard error for an answer in textbook notation, in the
// chosen language: several independent balancings, and bare signs read by
// their rule. The equation is quoted with its control characters escaped.
// The answers written so far are flushed first, so that where both go to one
// file each warning follows its answer.
void Warn(std::string_view equation, const notation::Answer& answer, Language language,
          std::ostream& out, std::ostream& err) {
  const bool family = answer.code == 0 && answer.dimension > 1;
  const bool ambiguous = answer.reading.ok() && answer.reading.anyAmbiguous;
  if (!family && !ambiguous) return;
  out.flush();
  const bool zh = language == Language::kChinese;
  const std::string shown = notation::Printable(equation);
  // Each warning goes out in one piece: standard error is not buffered.
  std::string text;
  if (family) {
    text += "varnex-cli: " + shown + ": ";
    text += zh ? "有" + std::to_string(answer.dimension) +
                     "组独立的配平，答案是其中之一（--explain 列出它们）"
               : std::to_string(answer.dimension) +
                     " independent balancings; the answer is one of them (--explain lists them)";
    text += '\n';
  }
  if (ambiguous) {
    const char* separator = zh ? ": 把" : ": read ";
    text += "varnex-cli: " + shown;
    for (const notation::Term& t : answer.reading.terms) {
      if (!t.ambiguous) continue;
      text += separator;
      text += notation::Printable(answer.reading.TermText(t));
      text += zh ? "读作" : " as ";
      text += notation::DisplayTerm(answer.reading, t);
      separator = zh ? "，把" : ", ";
    }
    text += '\n';
  }
  err << text;
}

void EmitSteps(const notation::Answer& answer, const Options& options, std::ostream& out);

// The masses of an answer as the options ask for them.
chemistry::MassReport MassesOf(const notation::Answer& answer, const Options& options) {
  chemistry::Given given;
  const bool hasGiven = !options.given.empty() && chemistry::ParseGiven(options.given, &given);
  return chemistry::Masses(
      answer, options.iupac ? chemistry::MassTable::kIupac : chemistry::MassTable::kTextbook,
      hasGiven ? &given : nullptr);
}
void WarnTyped(std::string_view equation, const notation::Answer& answer, const Options& options,
               std::ostream& out, std::ostream& err);

// Balances one equation and writes its line; Run decides when lines are
// flushed. Returns false when it was rejected.
bool Emit(std::string_view typed, const Options& options, std::ostream& out, std::ostream& err) {
  std::string converted;
  const std::string_view equation = options.strict ? typed : AsUtf8(typed, &converted);
  const chemistry::Completion& done =
      chemistry::ThreadAnswer(equation, options.strict, options.medium);
  const notation::Answer& answer = done.answer;
  if (options.format == Format::kJson) {
    // The thread's line, used again for the room it holds.
    thread_local std::string json;
    json.clear();
    chemistry::AppendEquationJson(done, options.language, &json);
    if (options.steps) {
      chemistry::AddJsonField(
          "steps", chemistry::StepsJson(chemistry::Steps(answer, options.language)), &json);
    }
    if (options.masses && answer.code == 0) {
      chemistry::AddJsonField("masses", chemistry::MassesJson(answer, MassesOf(answer, options)),
                              &json);
    }
    json.push_back('\n');
    out << json;
    if (equation.size() > chemistry::kKeptEquation) std::string().swap(json);
  } else if (answer.code == 0 && !options.explain && !options.steps && !options.masses) {
    out << answer.result << '\n';  // the common line needs no texts
  } else {
    const notation::AnswerText text = notation::Describe(answer, options.language);
    out << (answer.code == 0 ? answer.result : text.message) << '\n';
    if (options.explain) {
      for (const std::string& line : chemistry::EquationExplanation(done, options.language)) {
        out << "  " << line << '\n';
      }
    }
    if (options.steps) EmitSteps(answer, options, out);
    if (options.masses) {
      for (const std::string& line :
           chemistry::MassLines(answer, MassesOf(answer, options), options.language)) {
        out << "  " << line << '\n';
      }
    }
  }
  if (!options.strict) Warn(equation, answer, options.language, out, err);
  if (!options.strict && options.format == Format::kPlain && answer.code == 0) {
    WarnTyped(equation, answer, options, out, err);
  }
  return answer.code == 0;
}

// One formula's information; returns false when it could not be read.
bool EmitFormula(std::string_view typed, const Options& options, std::ostream& out) {
  std::string converted;
  const chemistry::FormulaInfo info = chemistry::DescribeFormula(AsUtf8(typed, &converted));
  if (options.format == Format::kJson) {
    out << chemistry::FormulaJson(info, options.language) << '\n';
  } else {
    for (const std::string& line : chemistry::FormulaLines(info, options.language)) {
      out << line << '\n';
    }
  }
  return info.error.code == 0;
}

// The working of an answer: plain, each method's name and its lines indented.
void EmitSteps(const notation::Answer& answer, const Options& options, std::ostream& out) {
  const bool en = options.language == Language::kEnglish;
  for (const chemistry::StepBlock& block : chemistry::Steps(answer, options.language)) {
    switch (block.method) {
      case chemistry::Method::kAlgebraic:
        out << (en ? "  Algebraic method:\n" : "  待定系数法：\n");
        break;
      case chemistry::Method::kOxidationNumber:
        out << (en ? "  Oxidation-number method:\n" : "  化合价升降法：\n");
        break;
      case chemistry::Method::kHalfReaction:
        out << (en ? "  Half-reaction method:\n" : "  离子-电子法（半反应法）：\n");
        break;
    }
    for (const std::string& line : block.lines) out << "    " << line << '\n';
  }
}

// Says on standard error that the coefficients typed into an equation were
// wrong, since the plain answer replaces them without a word.
void WarnTyped(std::string_view equation, const notation::Answer& answer, const Options& options,
               std::ostream& out, std::ostream& err) {
  bool typed = false;
  if (answer.reading.ok()) {
    for (const notation::Term& t : answer.reading.terms) typed = typed || t.hasCoefficient;
  }
  if (!typed) return;  // the common line: nothing typed to check
  const chemistry::TypedCheck check = chemistry::CheckTypedCoefficients(answer);
  if (!check.typed || check.verdict == chemistry::Verdict::kCorrect ||
      check.verdict == chemistry::Verdict::kUnreadable) {
    return;
  }
  const bool en = options.language == Language::kEnglish;
  out.flush();  // the warning follows its answer where both go to one file
  std::string text = "varnex-cli: ";
  text += equation;
  text += en ? ": the typed coefficients are wrong: " : "：所写的系数有误：";
  text += chemistry::VerdictText(check, answer, options.language);
  text += '\n';
  err << text;  // in one piece: standard error is not buffered
}

// One line of a worksheet: the verdict on its typed coefficients.
chemistry::Verdict EmitCheck(std::string_view equation, const Options& options, std::ostream& out) {
  const notation::Answer answer = notation::BalanceNotation(equation, false);
  const chemistry::TypedCheck check = chemistry::CheckTypedCoefficients(answer);
  if (options.format == Format::kJson) {
    std::string json = notation::AnswerToJson(answer, options.language);
    chemistry::AddJsonField("check", chemistry::CheckJson(check), &json);
    if (options.steps) {
      chemistry::AddJsonField(
          "steps", chemistry::StepsJson(chemistry::Steps(answer, options.language)), &json);
    }
    out << json << '\n';
  } else {
    const char* mark = check.verdict == chemistry::Verdict::kCorrect      ? "\u2713"
                       : check.verdict == chemistry::Verdict::kUnreadable ? "?"
                                                                          : "\u2717";
    out << equation << "  " << mark << ' '
        << chemistry::VerdictText(check, answer, options.language) << '\n';
    if (options.steps) EmitSteps(answer, options, out);
  }
  out.flush();
  return check.verdict;
}

// The closing line of a worksheet: 18/20 正确.
void EmitSummary(int correct, int total, const Options& options, std::ostream& out) {
  if (options.format == Format::kJson) {
    out << "{\"summary\":{\"correct\":" << correct << ",\"total\":" << total << "}}\n";
  } else {
    out << correct << '/' << total
        << (options.language == Language::kEnglish ? " correct" : " 正确") << '\n';
  }
  out.flush();
}

// The line of a passed-through line: as it is, or in JSON an object that
// names it.
void EmitPassedThrough(std::string_view line, const Options& options, std::ostream& out) {
  if (options.format == Format::kJson) {
    std::string json = "{\"equation\":";
    notation::AppendJsonString(line, &json);
    json += ",\"skipped\":true}\n";
    out << json;
  } else {
    out << line << '\n';
  }
}

// Flushes out when in has no more input ready, before a read that may wait:
// false when the output is lost.
bool FlushIfIdle(std::istream& in, std::ostream& out) {
  if (in.rdbuf()->in_avail() <= 0) out.flush();
  return bool(out);
}

// One line of standard input answered: passed through, or its formula or
// equation. Returns false when it was rejected.
bool AnswerLine(std::string_view line, const Options& options, std::ostream& out,
                std::ostream& err) {
  std::string converted;
  if (!options.strict) {
    if (const std::string_view text = AsUtf8(line, &converted); PassesThrough(text)) {
      EmitPassedThrough(text, options, out);
      return true;
    }
  }
  return options.formula ? EmitFormula(line, options, out) : Emit(line, options, out, err);
}

// A stream buffer that appends what is written to a string, which can be
// changed between writes.
class StringSink : public std::streambuf {
 public:
  void Target(std::string* text) { m_text = text; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    m_text->append(s, size_t(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) m_text->push_back(char(c));
    return traits_type::not_eof(c);
  }

 private:
  std::string* m_text = nullptr;
};

// The lines of standard input that are ready, answered as one block. With a
// few lines, each is answered and written straight away; with more, threads
// take lines in turn, each line's output and warnings are kept apart, and
// then written in input order, every warning after its own answer. The
// threads and the storage last from block to block, and so do the tables
// each thread keeps of the formulas it has seen.
class Batch {
 public:
  explicit Batch(const Options& options)
      : m_options(options), m_threads(std::max(options.jobs, 1)) {}
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  ~Batch() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& helper : m_helpers) helper.join();
  }

  // Reads one line, waiting for it if need be, then the lines that follow
  // without waiting, up to a block. False at the end of the input.
  bool Read(std::istream& in) {
    m_count = 0;
    size_t bytes = 0;
    m_long = false;
    do {
      if (m_count == m_lines.size()) m_lines.emplace_back();
      std::string& line = m_lines[m_count];
      if (!ReadLine(in, line)) break;
      ++m_count;
      bytes += line.size();
      m_long = m_long || line.size() > kLong;
    } while (m_count < kBlock && bytes < kBlockBytes && in.rdbuf()->in_avail() > 0);
    return m_count > 0;
  }

  // Answers the lines read; false when one was rejected.
  bool Answer(std::ostream& out, std::ostream& err) {
    // A very long line is answered on its own and its answer written as it
    // is made, so that it is not held twice.
    if (m_threads < 2 || m_count < kFewest || m_long) {
      bool balanced = true;
      for (size_t i = 0; i < m_count && out; ++i) {
        balanced &= AnswerLine(m_lines[i], m_options, out, err);
        Trim(&m_lines[i]);
      }
      return balanced;
    }
    if (m_helpers.empty() && !StartHelpers()) {
      m_threads = 1;
      return Answer(out, err);
    }
    if (m_slots.size() < m_count) m_slots.resize(m_count);
    m_next = 0;
    {
      std::lock_guard lock(m_mutex);
      m_busy = int(m_helpers.size());
      ++m_round;
    }
    m_wake.notify_all();
    Work(&m_failures[0]);
    {
      std::unique_lock lock(m_mutex);
      m_done.wait(lock, [this] { return m_busy == 0; });
    }
    for (std::exception_ptr& failure : m_failures) {
      if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }
    bool balanced = true;
    for (size_t i = 0; i < m_count && out; ++i) {
      const Slot& slot = m_slots[i];
      out.write(slot.out.data(), std::streamsize(slot.out.size()));
      if (!slot.err.empty()) {
        out.flush();
        err.write(slot.err.data(), std::streamsize(slot.err.size()));
      }
      balanced &= slot.balanced;
    }
    for (size_t i = 0; i < m_count; ++i) {
      Trim(&m_lines[i]);
      Trim(&m_slots[i].out);
      Trim(&m_slots[i].err);
    }
    return balanced;
  }

 private:
  // The most lines read before answering, the fewest answered on several
  // threads, and the lines a thread takes at a time.
  static constexpr size_t kBlock = 1024;
  static constexpr size_t kFewest = 16;
  static constexpr size_t kChunk = 4;
  // A block stops growing at a megabyte of text, and a block with a line
  // longer than kLong is answered on one thread. The room of a line or an
  // answer longer than kKept is given back after its block: memory stays
  // flat however many long lines come.
  static constexpr size_t kBlockBytes = size_t(1) << 20;
  static constexpr size_t kLong = 64 * 1024;
  static constexpr size_t kKept = 1024;

  static void Trim(std::string* text) {
    if (text->capacity() > kKept) std::string().swap(*text);
  }

  struct Slot {
    std::string out, err;
    bool balanced = true;
  };

  // Starts the helper threads, as many as the system gives; false when it
  // gives none.
  bool StartHelpers() {
    m_failures.resize(size_t(m_threads));
    try {
      for (int t = 1; t < m_threads; ++t) m_helpers.emplace_back([this, t] { Help(t); });
    } catch (const std::system_error&) {
    }
    return !m_helpers.empty();
  }

  // A helper thread: answers lines of each block until told to stop.
  void Help(int index) {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
        if (m_stop) return;
        seen = m_round;
      }
      Work(&m_failures[size_t(index)]);
      {
        std::lock_guard lock(m_mutex);
        --m_busy;
      }
      m_done.notify_one();
    }
  }

  // Answers chunks of lines until none is left.
  void Work(std::exception_ptr* failure) {
    try {
      StringSink outSink, errSink;
      std::ostream out(&outSink), err(&errSink);
      for (size_t first; (first = m_next.fetch_add(kChunk)) < m_count;) {
        for (size_t i = first; i < std::min(first + kChunk, m_count); ++i) {
          Slot& slot = m_slots[i];
          slot.out.clear();
          slot.err.clear();
          outSink.Target(&slot.out);
          errSink.Target(&slot.err);
          slot.balanced = AnswerLine(m_lines[i], m_options, out, err);
        }
      }
    } catch (...) {
      *failure = std::current_exception();
      m_next = m_count;  // the other threads stop at their next chunk
    }
  }

  const Options& m_options;
  int m_threads;
  std::vector<std::string> m_lines;
  size_t m_count = 0;
  bool m_long = false;  // a line of the block is longer than kLong
  std::vector<Slot> m_slots;
  std::atomic<size_t> m_next = 0;

  std::vector<std::thread> m_helpers;
  std::vector<std::exception_ptr> m_failures;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  uint64_t m_round = 0;
  int m_busy = 0;
  bool m_stop = false;
};

// Worksheet mode: comments and blank lines kept, a verdict for every other
// line, then the summary. 0 when every line is correct, 1 when one is not,
// 2 when one cannot be read.
int RunCheck(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  int correct = 0, total = 0;
  bool unreadable = false;
  const auto one = [&](std::string_view equation) {
    const chemistry::Verdict v = EmitCheck(equation, options, out);
    ++total;
    correct += v == chemistry::Verdict::kCorrect ? 1 : 0;
    unreadable = unreadable || v == chemistry::Verdict::kUnreadable;
  };
  if (ReadsStandardInput(options)) {
    std::string line, converted;
    while (out && ReadLine(in, line)) {
      const std::string_view text = AsUtf8(line, &converted);
      if (PassesThrough(text)) {
        EmitPassedThrough(text, options, out);
      } else {
        one(text);
      }
    }
    if (in.bad()) {
      err << "varnex-cli: cannot read standard input\n";
      return kExitUsage;
    }
  } else {
    for (const std::string& equation : options.equations) one(equation);
  }
  EmitSummary(correct, total, options, out);
  if (!out) {
    err << "varnex-cli: cannot write the output\n";
    return kExitUsage;
  }
  return unreadable ? kExitUsage : correct == total ? kExitBalanced : kExitRejected;
}

// Answers every equation of the options or of standard input.
int RunAnswers(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  bool allBalanced = true;
  if (ReadsStandardInput(options)) {
    // Lines are flushed whenever the input has no more lines ready: a person
    // at a terminal, or a program that waits for each answer, sees it before
    // the next line is read, and a file in costs one write per buffer of
    // answers rather than one per line. The lines already waiting are read as
    // one block, which several threads answer together.
    Batch batch(options);
    while (FlushIfIdle(in, out) && batch.Read(in)) allBalanced &= batch.Answer(out, err);
    if (in.bad()) {
      err << "varnex-cli: cannot read standard input\n";
      return kExitUsage;
    }
  } else {
    for (const std::string& equation : options.equations) {
      if (!out) break;
      allBalanced &=
          options.formula ? EmitFormula(equation, options, out) : Emit(equation, options, out, err);
      out.flush();
    }
  }
  out.flush();

  // Output that was lost is a failure, not a result.
  if (!out) {
    err << "varnex-cli: cannot write the output\n";
    return kExitUsage;
  }
  return allBalanced ? kExitBalanced : kExitRejected;
}

// Collects the output and hands it to the stream underneath a large block at
// a time, and whenever it is flushed. A file stream writes any piece of 1 KB
// or more straight through, which would cost a JSON line of that size a
// system call of its own.
class BlockBuffer : public std::streambuf {
 public:
  explicit BlockBuffer(std::ostream& to)
      : m_to(to), m_block(std::make_unique_for_overwrite<char[]>(kSize)) {
    setp(m_block.get(), m_block.get() + kSize);
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = char(c);
    pbump(1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n > epptr() - pptr()) {
      if (!Drain()) return 0;
      if (n >= epptr() - pptr()) {
        m_to.write(s, n);
        return m_to ? n : 0;
      }
    }
    std::memcpy(pptr(), s, size_t(n));
    pbump(int(n));
    return n;
  }
  int sync() override { return Drain() && m_to.flush() ? 0 : -1; }

 private:
  static constexpr size_t kSize = 64 * 1024;

  // Hands on what is collected; false when the stream underneath failed.
  bool Drain() {
    if (pptr() > pbase()) m_to.write(pbase(), pptr() - pbase());
    setp(m_block.get(), m_block.get() + kSize);
    return bool(m_to);
  }

  std::ostream& m_to;
  std::unique_ptr<char[]> m_block;
};

}  // namespace

int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  BlockBuffer block(out);
  std::ostream buffered(&block);
  const int status =
      options.check ? RunCheck(options, in, buffered, err) : RunAnswers(options, in, buffered, err);
  buffered.flush();  // what was answered before a read error
  return status;
}

}  // namespace varnex::cli
