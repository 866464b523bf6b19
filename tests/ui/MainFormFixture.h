#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "model/Global.h"
#include "storage/SceneFile.h"
#include "testkit/WindowFakes.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"
#include "ui/UserPrompts.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace orb::test {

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
  // The start file: Start.-tg- in the folder, or where useStartFile put it.
  QString startPath() const { return startPath_.isEmpty() ? path(QStringLiteral("Start.-tg-")) : startPath_; }
  void useStartFile(const QString& p) { startPath_ = p; }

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

  // The whole content of a file, or "<missing>".
  static QByteArray readFile(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  static void writeFile(const QString& p, const QByteArray& content) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
    f.write(content);
  }

  // Makes the window (running its start-up) with the taon editor beside it,
  // as the program does, shows it and waits until it is on screen.
  TMainForm& open(const QString& helpFolder = {}) {
    form_ = std::make_unique<TMainForm>(
        MainFormEnvironment{startPath(), prompts_, dialogs_, helpFolder.isEmpty() ? path("help") : helpFolder});
    TMainForm* form = form_.get();
    editor_ = new TEditDlg(
        form->workspace().Session(), [form] { return form->taoscopeSelected(); }, prompts_, dialogs_, form);
    form->setEditDialog(editor_);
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

  // The next start of the program: a fresh window on the same start file.
  TMainForm& restart() {
    form_.reset();
    editor_ = nullptr;
    return open();
  }

  // Runs File > New; `inEditor` acts on the editor while it is shown
  // modally. An editor still open afterwards is cancelled.
  void runNew(const std::function<void(TEditDlg&)>& inEditor) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* editor = qobject_cast<TEditDlg*>(QApplication::activeModalWidget());
      if (!editor) return;
      seen = true;
      inEditor(*editor);
      if (editor->isVisible()) editor->reject();
    });
    triggerAction("New1");
    EXPECT_TRUE(seen) << "the editor was not shown modally";
  }

  void triggerAction(const char* name) { child<QAction>(name)->trigger(); }

  // One tick of the spin timer, as if its interval had passed: its timeout
  // is emitted and the window's handler runs at once.
  void tickSpinTimer() {
    QTimer* timer = child<QTimer>("Timer");
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
  }

  Global& g() { return form_->state(); }

  QTemporaryDir dir_;
  QString startPath_;
  RecordingPrompts prompts_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
  TEditDlg* editor_ = nullptr;  // owned by the window
};

}  // namespace orb::test
