#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "model/Global.h"
#include "storage/SceneFile.h"
#include "ui/MainForm.h"
#include "ui/UserPrompts.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace orb::test {

// Records every box the window shows; questions are answered No.
class RecordingPrompts : public UserPrompts {
 public:
  void showError(QWidget*, const QString& message) override { errors.push_back(message); }
  void showInformation(QWidget*, const QString& message) override { notices.push_back(message); }
  bool askYesNo(QWidget*, const QString& question) override {
    questions.push_back(question);
    return false;
  }
  std::vector<QString> errors, notices, questions;
};

// File dialogs that are always cancelled.
class CancelledDialogs : public SceneFileDialogs {
 public:
  QString chooseSceneToOpen(QWidget*) override { return {}; }
  QString chooseSceneToSave(QWidget*) override { return {}; }
};

// Sets the default locale for as long as it lives.
class LocaleScope {
 public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

// A main window whose start file, scenes and help files live in a temporary
// folder; the start file is written (or left out) before the window is made.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override { form_.reset(); }

  QString path(const QString& name) const { return dir_.filePath(name); }
  QString startPath() const { return path(QStringLiteral("Start.-tg-")); }

  void writeStartFile(const QByteArray& content) {
    QFile f(startPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }

  QByteArray readStartFile() const {
    QFile f(startPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  // Writes the state as a scene file in the folder and returns its path.
  QString writeScene(const QString& name, const Global& g) {
    const QString p = path(name);
    EXPECT_TRUE(WriteSceneFile(QFile::encodeName(p).toStdString(), g).ok());
    return p;
  }

  // Makes the window (running its start-up), shows it and waits until it is on screen.
  TMainForm& open(const QString& helpFolder = {}) {
    form_ = std::make_unique<TMainForm>(
        MainFormEnvironment{startPath(), prompts_, dialogs_, helpFolder.isEmpty() ? path("help") : helpFolder});
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QApplication::processEvents();
    return *form_;
  }

  template <class W>
  W* child(const char* name) const {
    W* w = form_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Presses Go and presses it again (Stop) when the run has made `steps` steps.
  void runSteps(int steps) {
    int made = 0;
    QPushButton* go = child<QPushButton>("Go");
    const auto c = QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int) {
      if (++made == steps) QTest::mouseClick(go, Qt::LeftButton);
    });
    QTest::mouseClick(go, Qt::LeftButton);
    QObject::disconnect(c);
  }

  Global& g() { return form_->state(); }

  QTemporaryDir dir_;
  RecordingPrompts prompts_;
  CancelledDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
};

}  // namespace orb::test
