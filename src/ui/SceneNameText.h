#pragma once

#include <string>

#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QString>

namespace orb {

// A name as the window shows it, in the file system's encoding, as the
// storage routines take it.
inline std::string FileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A stored name (a path of the file system or a display name) as the window shows it.
inline QString DisplayName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

// Puts text into a narrow field so that it shows the text's start, as a fresh field does.
inline void ShowFromStart(QLineEdit* field, const QString& text) {
  field->setText(text);
  field->setCursorPosition(0);
}

}  // namespace orb
