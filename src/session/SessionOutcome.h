#pragma once

#include <string>
#include <utility>

namespace orb {

// A box for the front end to show after an operation, with the program's
// own text: an error (a file operation that failed, naming the file and the
// reason), a notice with an OK button, or a question with Yes and No that
// the front end asks before it goes on (No is the safe answer and the
// default). Kind None: nothing to show.
struct SessionMessage {
  enum class Kind { None, Error, Notice, Question };
  Kind kind = Kind::None;
  std::string text;
};

// An error box with the given text.
inline SessionMessage ErrorMessage(std::string text) { return {SessionMessage::Kind::Error, std::move(text)}; }

// A notice with an OK button.
inline SessionMessage NoticeMessage(std::string text) { return {SessionMessage::Kind::Notice, std::move(text)}; }

// A question with Yes and No, No being the default.
inline SessionMessage QuestionMessage(std::string text) { return {SessionMessage::Kind::Question, std::move(text)}; }

// What an operation came to, and the message to show for it.
template <class Result>
struct Outcome {
  Result result;
  SessionMessage message;
};

}  // namespace orb
