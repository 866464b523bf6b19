/*
 * Parses a stop condition by splitting the text into words and operators, then reading clauses
 * joined by "or" with one token of look-ahead. The reading methods share the index next_ and move
 * it only past a token they have accepted, so when one fails, next_ still stands on the offending
 * token and the message can name its place. The first failure ends the reading, and the caller
 * gets either a whole condition or an error text. Testing the clauses against a running scene is
 * left to StopWatch.
 */
#include "session/StopCondition.h"

#include <charconv>
#include <cmath>

#include "model/Global.h"
#include "session/DecimalValue.h"

namespace orb {

namespace {

// The index of a name here is what StopClause::quantity stores, so the order must match the
// columns StopWatch.cpp picks from.
constexpr const char* kQuantityNames[6] = {"x", "y", "z", "u", "v", "w"};

struct Token {
  std::string text;
  std::size_t column = 0;  // 1-based
};

bool IsOperatorChar(char c) { return c == '<' || c == '>' || c == '='; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Words are runs of characters that are neither white space nor '<', '>' or
// '='; operators are runs of those three.
std::vector<Token> Tokens(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSpace(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    // The first character settles the token's kind, and the token runs on while the kind stays the
    // same. So "closest<0.05" needs no spaces: it gives "closest" at column 1, "<" at 8 and "0.05"
    // at 9.
    const bool op = IsOperatorChar(text[i]);
    while (i < text.size() && !IsSpace(text[i]) && IsOperatorChar(text[i]) == op) ++i;
    tokens.push_back({std::string(text.substr(start, i - start)), start + 1});
  }
  return tokens;
}

class Reader {
 public:
  // end_ is the column just past the text, reported when a token is absent: "closest <" has 9
  // characters, so the message says character 10.
  explicit Reader(std::string_view text) : tokens_(Tokens(text)), end_(text.size() + 1) {}

  // Clauses gather in a local condition that is handed out only when the text ends right after a
  // complete clause. Empty text and a trailing "or" both fail in Clause, so a returned condition
  // has at least one clause.
  StopConditionParse Read() {
    StopConditionParse result;
    StopCondition condition;
    for (;;) {
      StopClause clause;
      if (!Clause(clause)) break;
      condition.clauses.push_back(clause);
      if (AtEnd()) {
        result.condition = condition;
        return result;
      }
      if (Peek().text != "or") {
        Fail("expected 'or' or the end of the condition");
        break;
      }
      ++next_;
    }
    result.error = error_;
    return result;
  }

 private:
  bool AtEnd() const { return next_ >= tokens_.size(); }
  // Does no bounds check: callers test AtEnd() first.
  const Token& Peek() const { return tokens_[next_]; }

  // Returns false so that a caller can write "return Fail(...)". It reads the current token for
  // the place, so call it before next_ moves.
  bool Fail(const std::string& message) {
    if (AtEnd()) {
      error_ = "at the end (character " + std::to_string(end_) + "): " + message;
    } else {
      error_ = "at character " + std::to_string(Peek().column) + " ('" + Peek().text + "'): " + message;
    }
    return false;
  }

  // The && chains stop at the first part that fails, which keeps that part's message. A clause
  // left half filled is dropped by Read.
  bool Clause(StopClause& clause) {
    if (AtEnd()) return Fail("expected closest, drift, kinetic, step or taon");
    const std::string word = Peek().text;
    if (word == "closest") {
      clause.figure = StopFigure::Closest;
      ++next_;
      return Comparison(clause, {StopComparison::Below, StopComparison::Above}) && Bound(clause);
    }
    if (word == "kinetic") {
      clause.figure = StopFigure::Kinetic;
      ++next_;
      return Comparison(clause, {StopComparison::Below, StopComparison::Above}) && Bound(clause);
    }
    if (word == "drift") {
      clause.figure = StopFigure::Drift;
      ++next_;
      return Comparison(clause, {StopComparison::Above}) && Bound(clause);
    }
    if (word == "step") {
      clause.figure = StopFigure::Step;
      ++next_;
      // Only ">=" is allowed, with a whole number as the bound; StopWatch compares steps as
      // integers.
      return Comparison(clause, {StopComparison::AtLeast}) && StepBound(clause);
    }
    if (word == "taon") {
      clause.figure = StopFigure::TaonValue;
      ++next_;
      return TaonQuantity(clause) && Comparison(clause, {StopComparison::Below, StopComparison::Above}) &&
             Bound(clause);
    }
    return Fail("expected closest, drift, kinetic, step or taon");
  }

  static const char* OperatorText(StopComparison c) {
    return c == StopComparison::Below ? "<" : c == StopComparison::Above ? ">" : ">=";
  }

  bool Comparison(StopClause& clause, std::initializer_list<StopComparison> allowed) {
    std::string expected;
    for (const StopComparison c : allowed) expected += std::string(expected.empty() ? "" : " or ") + "'" + OperatorText(c) + "'";
    if (!AtEnd()) {
      for (const StopComparison c : allowed) {
        // The whole token must match: "<=" is one token, so it is refused where only "<" and ">"
        // are allowed.
        if (Peek().text == OperatorText(c)) {
          clause.comparison = c;
          ++next_;
          return true;
        }
      }
    }
    return Fail("expected " + expected);
  }

  bool Bound(StopClause& clause) {
    if (AtEnd()) return Fail("expected a decimal number");
    const DecimalParse parsed = ParseDecimalText(Peek().text);
    // Tested before the missing bytes, so that a number too large or too small gets its own
    // message and not the general one.
    if (parsed.problem == DecimalParse::Problem::OutOfRange) return Fail("the number is beyond the 80-bit range");
    if (!parsed.bytes) return Fail("X must be a decimal number");
    const Extended value = DecodeExtended(parsed.bytes->data());
    // A NaN bound would make a clause that can never hold, as the comparisons in StopWatch are
    // false for it.
    if (std::isnan(value)) return Fail("X must be a number, not a NaN");
    clause.bound = value;
    ++next_;
    return true;
  }

  // from_chars stops at the first character it cannot use, so the end pointer is checked too:
  // "12a" and "1e3" are refused, as are a leading "+" and a number beyond 64 bits. The sign test
  // also refuses "-0".
  static bool WholeNumber(const std::string& text, std::int64_t& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && text[0] != '-' && ec == std::errc() && ptr == text.data() + text.size();
  }

  bool StepBound(StopClause& clause) {
    if (AtEnd() || !WholeNumber(Peek().text, clause.step)) return Fail("N must be a whole number 0 or more");
    ++next_;
    return true;
  }

  // K.Q: a slot number 1..60, a point and one of x y z u v w.
  bool TaonQuantity(StopClause& clause) {
    if (AtEnd()) return Fail("expected K.Q, a taon's number and one of x y z u v w, as 3.x");
    const std::string& word = Peek().text;
    // The first point splits the word: "12.v" gives k = 12 and q = "v", stored as quantity 4. In
    // "3.5.x" q becomes "5.x", which matches no name.
    const std::size_t point = word.find('.');
    std::int64_t k = 0;
    if (point == std::string::npos || !WholeNumber(word.substr(0, point), k) || k < 1 || k > MaxTaons)
      return Fail("expected K.Q with K a taon's number 1 to 60, as 3.x");
    const std::string q = word.substr(point + 1);
    for (int i = 0; i < 6; ++i) {
      if (q == kQuantityNames[i]) {
        clause.taon = static_cast<int>(k);
        clause.quantity = i;
        ++next_;
        return true;
      }
    }
    return Fail("expected K.Q with Q one of x y z u v w, as 3.x");
  }

  std::vector<Token> tokens_;
  std::size_t end_;
  std::size_t next_ = 0;
  std::string error_;
};

}  // namespace

// StopWatch::Start asks this to decide whether to compute a reference energy.
bool StopCondition::NeedsEnergy() const {
  for (const StopClause& c : clauses)
    if (c.figure == StopFigure::Drift) return true;
  return false;
}

StopConditionParse ParseStopCondition(std::string_view text) { return Reader(text).Read(); }

std::string StopConditionHelp(const std::string& indent) {
  // Nothing ties these lines to Clause: a figure or operator added there needs its line here by
  // hand.
  const char* lines[] = {
      "closest < X, closest > X   the distance of the closest present pair",
      "drift > X                  |relative energy drift| since the run began",
      "kinetic < X, kinetic > X   the kinetic energy",
      "step >= N                  the step count",
      "taon K.Q < X, taon K.Q > X value Q (x y z u v w) of taon K (1..60)",
      "A or B ...                 stops when any of them holds",
      "X is a decimal read to its nearest 80-bit value (1e-3, 0.05, -2.5); each",
      "figure is the exact one of the scene figures, evaluated after every step.",
  };
  std::string text;
  for (const char* line : lines) text += indent + line + "\n";
  return text;
}

}  // namespace orb
