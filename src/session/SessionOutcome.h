#pragma once

#include <string>
#include <utility>

namespace orb {

// A box for the front end to show after an operation, with the program's
// own text: an error (a file operation that failed, naming the file and the
// reason) or a notice with an OK button. Kind None: nothing to show.
struct SessionMessage {
  enum class Kind { None, Error, Notice };
  Kind kind = Kind::None;
  std::string text;
};

// An error box with the given text.
inline SessionMessage ErrorMessage(std::string text) { return {SessionMessage::Kind::Error, std::move(text)}; }

// A notice with an OK button.
inline SessionMessage NoticeMessage(std::string text) { return {SessionMessage::Kind::Notice, std::move(text)}; }

// What an operation came to, and the message to show for it.
template <class Result>
struct Outcome {
  Result result;
  SessionMessage message;
};

}  // namespace orb
