#pragma once

#include <QString>

#include "session/SessionOutcome.h"
#include "ui/UserPrompts.h"

namespace orb {

// Shows a session operation's message in the box of its kind: the error box
// or the notice with an OK button; nothing when there is no message.
inline void ShowSessionMessage(UserPrompts& prompts, QWidget* parent, const SessionMessage& message) {
  const QString text = QString::fromStdString(message.text);
  if (message.kind == SessionMessage::Kind::Error) prompts.showError(parent, text);
  if (message.kind == SessionMessage::Kind::Notice) prompts.showInformation(parent, text);
}

}  // namespace orb
