/*
 * Drives the scene editor dialog through its widgets and checks what reaches the shared state, the
 * scene file and the start file. Showing or exposing the dialog fills its fields from the state;
 * Submit copies the taon block to the selected slot; OK and Save as store the law's parameters and
 * write a file. Prompts and file dialogs are fakes that record errors and answer with scripted
 * paths, so no test waits for a person. After a direct change to the state a test must call
 * FormPaint, or cause another reload, before the widgets show it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QExposeEvent>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTemporaryDir>

#include "dynamics/StepScene.h"
#include "dynamics/Stepper.h"
#include "model/ExtendedBits.h"
#include "model/Global.h"
#include "model/LawSettings.h"
#include "model/LawParameters.h"
#include "storage/SceneFile.h"
#include "testkit/LiteralLaw.h"
#include "testkit/WindowFakes.h"
#include "ui/DistanceCalculator.h"
#include "ui/EditDlg.h"
#include "ui/SceneNameText.h"
#include "ui/UserPrompts.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace orb {
namespace {

using test::RecordingPrompts;
using test::ScriptedDialogs;

// Makes the locale's separator the comma for as long as it lives.
class CommaLocale : public test::LocaleScope {
 public:
  CommaLocale() : LocaleScope(QLocale(QLocale::German, QLocale::Germany)) {}
};

// Builds a state with known values, a session on it and a visible dialog, and offers short helpers
// for the widgets. The numbers differ from field to field, so a value in the wrong place shows:
// taon 2 has X 2, Y 2.5, Z -2, U 20, V 40 and W 60.
class EditDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Fixes the decimal point whatever the machine's locale, since the expected texts are written
    // with one.
    QLocale::setDefault(QLocale::c());
    g.TaonCount = 60;
    // Taons 1..8 present; taon 20 absent with values of its own.
    for (int k = 1; k <= 8; ++k) {
      g.TaonPresent[k] = 1;
      g.X[k] = k;
      g.Y[k] = k + 0.5L;
      g.Z[k] = -k;
      g.U[k] = 10 * k;
      g.V[k] = 20 * k;
      g.W[k] = 30 * k;
    }
    g.X[20] = 5;
    // 99 and 98 are marks: a command that aligns the present taons must leave them as they are.
    g.PlotX[20] = 99;
    g.XNext[20] = 98;
    g.Dt = 0.002L;
    // Counts up by 1 in the order of LawParameters: A1 gets 1.25, B1 2.25, F1 as the fifth 5.25
    // and F3 as the fifteenth 15.25.
    Extended value = 1.25L;
    for (const LawParameter& p : LawParameters) {
      g.*p.member = value;
      value += 1;
    }
    g.SceneFileName = "old.tgrv";
    startPath = dir.filePath(QStringLiteral("Start.-tg-"));
    session = std::make_unique<SceneSession>(g, FileSystemName(startPath));
    // The lambda reads taoscope when it is called, so a test can change the flag after the dialog
    // exists. Showing comes last because it loads the fields from the values set above.
    dlg = std::make_unique<TEditDlg>(*session, [this] { return taoscope; }, prompts, dialogs);
    dlg->show();
  }

  // Finds a widget by its object name, as a line edit unless another type is asked for. An unknown
  // name is recorded as a failure that shows the name.
  template <class T = QLineEdit>
  T* child(const char* name) {
    T* w = dlg->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString text(const char* field) { return child(field)->text(); }
  // Setting the text goes past the key filter, so tests can enter text that typing would not
  // allow.
  void type(const char* field, const QString& t) { child(field)->setText(t); }
  void click(const char* button) { child<QPushButton>(button)->click(); }

  QTableView* table() { return child<QTableView>("DaonsTable"); }
  // Takes the column first, unlike the model's index and the mouse helpers below, which take the
  // row first.
  QString cell(int column, int row) { return table()->model()->index(row, column).data().toString(); }
  // Uses column 1 because the number column cannot become current.
  void selectRow(int row) { table()->setCurrentIndex(table()->model()->index(row, 1)); }
  // Aims at the cell's centre as the view lays it out and sends the event to the viewport, where a
  // table view receives its mouse input.
  void doubleClickTable(int row = 1, int column = 1) {
    const QPoint at = table()->visualRect(table()->model()->index(row, column)).center();
    QMouseEvent event(QEvent::MouseButtonDblClick, at, table()->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table()->viewport(), &event);
  }
  void pressMouse(int row, int column) {
    const QPoint at = table()->visualRect(table()->model()->index(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, table()->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table()->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, table()->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table()->viewport(), &release);
  }
  void pressKey(QWidget* target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(target, &event);
  }
  bool exists(const QString& path) { return QFileInfo::exists(path); }
  // A file that cannot be opened reads as empty; exists tells the two apart.
  QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed in reverse order, so the dialog goes first, then the session, and after
  // them the state, prompts and dialogs they were given. Keep this order when adding members.
  QTemporaryDir dir;
  Global g;
  bool taoscope = false;
  RecordingPrompts prompts;
  ScriptedDialogs dialogs;
  QString startPath;
  std::unique_ptr<SceneSession> session;  // the main window's, which the editor writes through
  std::unique_ptr<TEditDlg> dlg;
};

TEST_F(EditDlgTest, FirstShowingLoadsEveryFieldFromTheState) {
  EXPECT_EQ(child<QLabel>("NumberOfTaon")->text(), "1");
  EXPECT_EQ(text("EditX"), "1");
  EXPECT_EQ(text("EditY"), "1.5");
  EXPECT_EQ(text("EditZ"), "-1");
  EXPECT_EQ(text("EditV"), "10");  // the x-velocity U
  EXPECT_EQ(text("EditU"), "20");  // the y-velocity V
  EXPECT_EQ(text("EditW"), "30");
  EXPECT_TRUE(child<QCheckBox>("DaoTrue")->isChecked());
  EXPECT_EQ(text("EditDT"), "0.002");  // not the "0,01" of the form
  EXPECT_EQ(text("EditA1"), "1.25");
  EXPECT_EQ(text("EditF1"), "5.25");
  EXPECT_EQ(text("EditF3"), "15.25");
  EXPECT_EQ(text("EditFileName"), "old.tgrv");

  // Row 0 is the header and row k belongs to taon k, so cell(2, 8) is Y of taon 8, 8 + 0.5. Sixty
  // taons and the header make 61 rows.
  EXPECT_EQ(cell(0, 0), "Gravons");
  EXPECT_EQ(cell(1, 0), "X");
  EXPECT_EQ(cell(3, 0), "Z");
  EXPECT_EQ(cell(0, 1), "1");
  EXPECT_EQ(cell(2, 8), "8.5");
  EXPECT_EQ(cell(0, 20), "20");
  EXPECT_EQ(cell(1, 20), "");  // absent taon: empty values
  EXPECT_EQ(cell(0, 60), "60");
  EXPECT_EQ(table()->model()->rowCount(), 61);
  EXPECT_EQ(table()->model()->columnCount(), 4);
  EXPECT_EQ(dlg->size(), QSize(787, 447));
  EXPECT_EQ(dlg->windowTitle(), " Editing of gravon's or taon's values");
}

// Showing again is a fresh load: text that was not submitted is dropped and never reaches the
// state, while row 7 stays selected. The flag and the scene name changed in between are picked up
// as well.
TEST_F(EditDlgTest, EachShowingReplacesTypedTextAndKeepsTheRow) {
  selectRow(7);
  type("EditX", "123");
  type("EditDT", "9");
  taoscope = true;
  g.SceneFileName = "other.tgrv";
  dlg->hide();
  dlg->show();
  EXPECT_EQ(child<QLabel>("NumberOfTaon")->text(), "7");
  EXPECT_EQ(text("EditX"), "7");
  EXPECT_EQ(text("EditDT"), "0.002");
  EXPECT_EQ(text("EditFileName"), "other.tgrv");
  EXPECT_EQ(cell(0, 0), "Taons");
  EXPECT_EQ(g.X[7], 7);
}

TEST_F(EditDlgTest, AnExposeOfTheDialogReloadsTheFieldsAChildRepaintDoesNot) {
  // Pending exposes must be handled before typing, or the reload they cause would wipe the typed
  // text.
  QCoreApplication::processEvents();  // the platform's first expose after showing
  type("EditX", "123");
  child("EditX")->repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(text("EditX"), "123");

  ASSERT_NE(dlg->windowHandle(), nullptr);
  ASSERT_TRUE(dlg->windowHandle()->isExposed());
  // The reload is tied to an expose of the dialog's own window. sendEvent delivers it at once, so
  // the field can be checked right after.
  QExposeEvent expose(QRegion(0, 0, 787, 447));
  QApplication::sendEvent(dlg->windowHandle(), &expose);
  EXPECT_EQ(text("EditX"), "1");
}

TEST_F(EditDlgTest, KeyFilterOnTheNumberFieldsItCovers) {
  const auto typeKey = [this](const char* field, int key, const QString& typed) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(child(field), &event);
    return text(field);
  };
  // In these fields a letter is swallowed, while a comma gets through although the locale's
  // separator here is the point. The second list has no such filter, so there the letter lands in
  // the text.
  for (const char* field : {"EditDT", "EditA1", "EditB1", "EditC1", "EditD1", "EditX", "EditY", "EditZ", "EditV",
                            "EditU", "EditW"}) {
    type(field, "1");
    EXPECT_EQ(typeKey(field, Qt::Key_A, "a"), "1") << field;
    EXPECT_EQ(typeKey(field, Qt::Key_Comma, ","), "1,") << field;
  }
  for (const char* field : {"EditF1", "EditA2", "EditF3", "EditCal1Part1"}) {
    type(field, "1");
    EXPECT_EQ(typeKey(field, Qt::Key_A, "a"), "1a") << field;
  }
}

TEST_F(EditDlgTest, DoubleClickSwitchesBetweenPositionsAndVelocities) {
  doubleClickTable();
  EXPECT_EQ(cell(0, 0), "Velo");
  EXPECT_EQ(cell(1, 0), "u(x)");
  EXPECT_EQ(cell(2, 0), "u(y)");
  EXPECT_EQ(cell(3, 0), "u(z)");
  // Row 2 now shows the velocities of taon 2: 10 * 2, 20 * 2 and 30 * 2.
  EXPECT_EQ(cell(1, 2), "20");
  EXPECT_EQ(cell(2, 2), "40");
  EXPECT_EQ(cell(3, 2), "60");
  EXPECT_EQ(text("EditX"), "1");  // the taon block keeps both
  EXPECT_EQ(text("EditV"), "10");

  doubleClickTable(0, 0);  // also on a header cell
  EXPECT_EQ(cell(0, 0), "Gravons");
  EXPECT_EQ(cell(1, 0), "X");
  EXPECT_EQ(cell(1, 2), "2");
}

TEST_F(EditDlgTest, TheTaonBlockFollowsTheSelectedRow) {
  g.X[2] = 42;  // changed behind the table's back: selecting refills it
  selectRow(7);
  EXPECT_EQ(child<QLabel>("NumberOfTaon")->text(), "7");
  EXPECT_EQ(text("EditX"), "7");
  EXPECT_EQ(text("EditV"), "70");
  EXPECT_EQ(text("EditU"), "140");
  EXPECT_EQ(text("EditW"), "210");
  EXPECT_EQ(cell(1, 2), "42");

  // Keys and mouse have to move the taon block just as a selection made from code does.
  pressKey(table(), Qt::Key_Down);
  EXPECT_EQ(child<QLabel>("NumberOfTaon")->text(), "8");

  pressMouse(3, 2);
  EXPECT_EQ(child<QLabel>("NumberOfTaon")->text(), "3");
  pressMouse(5, 0);  // a number cell is no taon cell: nothing moves
  EXPECT_EQ(child<QLabel>("NumberOfTaon")->text(), "3");

  selectRow(20);  // an absent taon shows its stored values, unticked
  EXPECT_EQ(text("EditX"), "5");
  EXPECT_FALSE(child<QCheckBox>("DaoTrue")->isChecked());

  selectRow(1);
  pressKey(table(), Qt::Key_Up);  // the header row cannot become current
  pressKey(table(), Qt::Key_Left);  // nor the number column
  EXPECT_EQ(table()->currentIndex(), table()->model()->index(1, 1));
  EXPECT_EQ(child<QLabel>("NumberOfTaon")->text(), "1");
}

TEST_F(EditDlgTest, YesAppliesTheTaonBlockToTheCurrentValuesOnly) {
  selectRow(3);
  type("EditX", "0.5");
  type("EditY", "-2");
  type("EditZ", "1E-5");
  // The velocity fields are crossed, EditV feeding U and EditU feeding V; distinct numbers keep a
  // swap from going unnoticed.
  type("EditV", "11");
  type("EditU", "22");
  type("EditW", "33");
  click("Submit");
  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_EQ(g.X[3], 0.5L);
  EXPECT_EQ(g.Y[3], -2);
  EXPECT_EQ(g.Z[3], 1E-5L);
  EXPECT_EQ(g.U[3], 11);  // from the field labelled "V ="
  EXPECT_EQ(g.V[3], 22);  // from the field labelled "U ="
  EXPECT_EQ(g.W[3], 33);
  // The slot's next-step and plot values take the edit at once.
  EXPECT_EQ(g.XNext[3], 0.5L);
  EXPECT_EQ(g.ZNext[3], 1E-5L);
  EXPECT_EQ(g.UNext[3], 11);
  EXPECT_EQ(g.WNext[3], 33);
  EXPECT_EQ(g.PlotY[3], -2);
  EXPECT_EQ(g.XNext[4], 0);  // the other slots are left alone
  EXPECT_EQ(cell(1, 3), "0.5");
  EXPECT_EQ(cell(3, 3), "1E-5");
}

TEST_F(EditDlgTest, ARunAfterYesContinuesFromTheEditedValues) {
  // A scene as a run leaves it: every slot's next-step values in line.
  g.A1 = 0.5L;  // a gentle law, so that the step publishes
  g.B1 = 2;
  // Absent slots are aligned too. The setup leaves XNext at 0 even for present taons, which is not
  // how a running scene looks.
  for (int k = 1; k <= MaxTaons; ++k) AlignCompanions(g, k);
  Stepper engine;
  engine.SetThreads(1);
  ASSERT_EQ(StepScene(engine, g, LawSettings{}), StepResult::Ok);

  // Copied after the first step and before the edit, so both sides go on from one state.
  Global expected = g;
  selectRow(5);
  type("EditX", "7.25");
  type("EditW", "-3");
  click("Submit");
  ASSERT_TRUE(prompts.errors.empty());
  // The edited state as the oracle sees it, its slot written out by hand.
  expected.X[5] = expected.XNext[5] = expected.PlotX[5] = 7.25L;
  expected.W[5] = expected.WNext[5] = -3;
  // The engine steps the state edited through the dialog, the literal law the one edited by hand.
  // A companion value the dialog failed to set can part the two, which the bit comparison would
  // show.
  for (int step = 0; step < 3; ++step) {
    ASSERT_EQ(StepScene(engine, g, LawSettings{}), StepResult::Ok);
    ASSERT_EQ(literal::StepScene(expected, LawSettings{}), StepResult::Ok);
  }
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    for (auto member : {&Global::X, &Global::Y, &Global::Z, &Global::U, &Global::V, &Global::W})
      EXPECT_TRUE(SameBits((g.*member)[k], (expected.*member)[k]));
  }
  EXPECT_GT(g.X[5], 7);  // not back near its old place 5
}

TEST_F(EditDlgTest, FieldsLeftAsShownKeepTheirExactValues) {
  // Values with more than the 15 digits a field shows.
  const Extended third = 1.0L / 3, tiny = 1e-30L / 7, dt = 2.0L / 3000;
  g.Y[2] = third;
  g.U[2] = tiny;
  g.Dt = dt;
  g.C2 = third * 5;
  // The state was changed directly, so the fields are reloaded to show the new values before
  // anything is submitted.
  dlg->FormPaint();
  selectRow(2);
  type("EditX", "9");
  click("Submit");
  EXPECT_EQ(g.X[2], 9);
  EXPECT_TRUE(SameBits(g.Y[2], third));
  EXPECT_TRUE(SameBits(g.U[2], tiny));

  dialogs.savePaths = {dir.filePath(QStringLiteral("exact.tgrv"))};
  click("Saveas");
  ASSERT_TRUE(prompts.errors.empty());
  EXPECT_TRUE(SameBits(g.Dt, dt));
  EXPECT_TRUE(SameBits(g.C2, third * 5));
  // Reading the file back shows that the full precision reaches the disk, not just the state.
  Global back;
  ASSERT_TRUE(ReadSceneFile(dir.filePath(QStringLiteral("exact.tgrv")).toStdString(), back).ok());
  EXPECT_TRUE(SameBits(back.Y[2], third));
  EXPECT_TRUE(SameBits(back.Dt, dt));
  // A changed field is read from its text.
  type("EditDT", "0.5");
  dialogs.savePaths = {dir.filePath(QStringLiteral("changed.tgrv"))};
  click("Saveas");
  EXPECT_EQ(g.Dt, 0.5L);
}

TEST_F(EditDlgTest, YesStopsAtTheFirstFieldThatIsNoNumber) {
  // Fields are read in order and stored as they go: X becomes 6.5, the empty Y stops the command,
  // and Z, W and the tick stay as they were. The stop comes before the table is refilled, so its
  // cell for X still says 4.
  selectRow(4);
  type("EditX", "6.5");
  type("EditY", "");
  type("EditZ", "7");
  type("EditW", "8");
  child<QCheckBox>("DaoTrue")->setChecked(false);
  click("Submit");
  ASSERT_EQ(prompts.errors.size(), 1u);
  EXPECT_EQ(prompts.errors[0], "'' is not a valid floating point value");
  EXPECT_EQ(g.X[4], 6.5L);
  EXPECT_EQ(g.Y[4], 4.5L);
  EXPECT_EQ(g.Z[4], -4);
  EXPECT_EQ(g.W[4], 120);
  EXPECT_EQ(g.TaonPresent[4], 1);
  EXPECT_EQ(cell(1, 4), "4");  // the table is not refilled either
}

// Absence is a flag and no deletion: the row goes blank, but X 2 and W 60 stay in the slot.
// Ticking the box again brings back 2 and 2.5 without typing them.
TEST_F(EditDlgTest, UntickingHidesTheRowAndKeepsTheValues) {
  selectRow(2);
  child<QCheckBox>("DaoTrue")->setChecked(false);
  click("Submit");
  EXPECT_EQ(g.TaonPresent[2], 0);
  EXPECT_EQ(cell(1, 2), "");
  EXPECT_EQ(cell(3, 2), "");
  EXPECT_EQ(cell(0, 2), "2");
  EXPECT_EQ(g.X[2], 2);
  EXPECT_EQ(g.W[2], 60);

  child<QCheckBox>("DaoTrue")->setChecked(true);
  click("Submit");
  EXPECT_EQ(g.TaonPresent[2], 1);
  EXPECT_EQ(cell(1, 2), "2");
  EXPECT_EQ(cell(2, 2), "2.5");
}

TEST_F(EditDlgTest, OkWithTheFileDialogCancelledClosesWithOkAndWritesNothing) {
  // With no path scripted, the file dialog answers as cancelled. The editor still closes as
  // accepted, and the empty folder shows that neither a scene nor a start file was written.
  click("OKBtn");
  EXPECT_EQ(dialogs.saveAsked, 1);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_EQ(g.SceneFileName, "old.tgrv");
  EXPECT_EQ(g.Dt, 0.002L);
}

TEST_F(EditDlgTest, CancelAndEscapeCloseWithCancelAndKeepWhatYesApplied) {
  type("EditX", "4.5");
  click("Submit");
  click("CancelBtn");
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(g.X[1], 4.5L);

  dlg->show();
  // Sets the opposite result first, so that Rejected has to come from Escape and not from the
  // earlier Cancel.
  dlg->setResult(QDialog::Accepted);
  pressKey(child("EditY"), Qt::Key_Escape);
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dialogs.saveAsked, 0);
}

TEST_F(EditDlgTest, EnterInAFieldActivatesOkAndAFocusedButtonTakesItItself) {
  // The 99 is typed but not submitted: had Return pressed Submit, X would have become 99 and no
  // save dialog would have been asked for.
  type("EditX", "99");
  pressKey(child("EditX"), Qt::Key_Return);
  EXPECT_EQ(dialogs.saveAsked, 1);  // OK ran, not "&Yes"
  EXPECT_EQ(g.X[1], 1);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);

  dlg->show();
  type("EditX", "99");
  // With the key sent to the button itself, Submit runs and stores 99, and the count of save
  // dialogs stays at 1.
  pressKey(child<QPushButton>("Submit"), Qt::Key_Return);
  EXPECT_EQ(g.X[1], 99);
  EXPECT_EQ(dialogs.saveAsked, 1);
}

TEST_F(EditDlgTest, OkWritesTheSceneAndMakesItTheCurrentOne) {
  const QString path = dir.filePath(QStringLiteral("new.tgrv"));
  dialogs.savePaths = {path};
  type("EditDT", "0.005");
  type("EditA1", "7");
  type("EditF3", "-3");
  type("EditX", "123");  // the taon block counts only after "&Yes"
  // Sets the opposite result, so that Accepted has to come from OK.
  dlg->setResult(QDialog::Rejected);
  click("OKBtn");

  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(QFileInfo(path).size(), 3824);
  // After a good write the chosen path becomes both the scene's name and the start entry, and the
  // start file holds that path and nothing else.
  EXPECT_EQ(g.SceneFileName, path.toStdString());
  EXPECT_EQ(g.StartEntry, path.toStdString());
  EXPECT_EQ(contents(startPath), path.toUtf8());
  EXPECT_EQ(g.Dt, 0.005L);
  EXPECT_EQ(g.A1, 7);
  EXPECT_EQ(g.F3, -3);
  EXPECT_EQ(g.X[1], 1);

  Global back;
  ASSERT_TRUE(ReadSceneFile(path.toStdString(), back).ok());
  EXPECT_EQ(back.Dt, 0.005L);
  EXPECT_EQ(back.B1, 2.25L);
  EXPECT_EQ(back.Y[8], 8.5L);
  EXPECT_EQ(back.X[20], 5);
  EXPECT_EQ(back.TaonPresent[8], 1);
  EXPECT_EQ(back.TaonPresent[20], 0);

  // The next-step values of these slots were 0 before, so equality shows that OK aligned them with
  // the current ones.
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(g.PlotX[k], g.X[k]);
    EXPECT_EQ(g.PlotY[k], g.Y[k]);
    EXPECT_EQ(g.PlotZ[k], g.Z[k]);
    EXPECT_EQ(g.XNext[k], g.X[k]);
    EXPECT_EQ(g.ZNext[k], g.Z[k]);
    EXPECT_EQ(g.UNext[k], g.U[k]);
    EXPECT_EQ(g.VNext[k], g.V[k]);
    EXPECT_EQ(g.WNext[k], g.W[k]);
  }
  EXPECT_EQ(g.PlotX[20], 99);  // absent taons keep theirs
  EXPECT_EQ(g.XNext[20], 98);
}

TEST_F(EditDlgTest, OkStopsAtABadParameterAndWritesNothing) {
  const QString path = dir.filePath(QStringLiteral("new.tgrv"));
  dialogs.savePaths = {path};
  // Parameters are stored in order until one fails: Dt and A2 take the typed values, B2 keeps
  // 7.25, C2 is refused and keeps 8.25, and D2 stays at 9.25 although 9 was typed. The chosen path
  // is not written to.
  type("EditDT", "0.5");
  type("EditA2", "8");
  type("EditC2", "abc");  // group 2 fields have no key filter
  type("EditD2", "9");
  click("OKBtn");

  ASSERT_EQ(prompts.errors.size(), 1u);
  EXPECT_EQ(prompts.errors[0], "'abc' is not a valid floating point value");
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(g.Dt, 0.5L);  // the fields before the bad one are stored
  EXPECT_EQ(g.A2, 8);
  EXPECT_EQ(g.B2, 7.25L);
  EXPECT_EQ(g.C2, 8.25L);
  EXPECT_EQ(g.D2, 9.25L);
  EXPECT_FALSE(exists(path));
  EXPECT_FALSE(exists(startPath));
  EXPECT_EQ(g.SceneFileName, "old.tgrv");
  EXPECT_EQ(g.XNext[1], 0);
}

TEST_F(EditDlgTest, OkReportsAFailedSceneWriteAndKeepsTheCurrentScene) {
  // The folder does not exist, so the scene cannot be created. What follows a good write must then
  // be left out: the new name, the start entry, the start file and the alignment, seen in XNext
  // still being 0.
  const QString path = dir.filePath(QStringLiteral("missing/new.tgrv"));
  dialogs.savePaths = {path};
  click("OKBtn");

  ASSERT_EQ(prompts.errors.size(), 1u);
  EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("new.tgrv"))) << prompts.errors[0].toStdString();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(g.SceneFileName, "old.tgrv");
  EXPECT_TRUE(g.StartEntry.empty());
  EXPECT_FALSE(exists(startPath));
  EXPECT_EQ(g.XNext[1], 0);
}

TEST_F(EditDlgTest, OkReportsAFailedStartFileWrite) {
  // The dialog was built on the old session, so it has to go before that session is replaced.
  dlg.reset();
  session = std::make_unique<SceneSession>(g, FileSystemName(dir.filePath(QStringLiteral("missing/Start.-tg-"))));
  dlg = std::make_unique<TEditDlg>(*session, [] { return false; }, prompts, dialogs);
  dlg->show();
  const QString path = dir.filePath(QStringLiteral("new.tgrv"));
  dialogs.savePaths = {path};
  click("OKBtn");

  // OK writes the scene, takes over its name, writes the start file and then aligns the slots. The
  // failure comes at the start file, so the first two have taken effect and the alignment has not.
  ASSERT_EQ(prompts.errors.size(), 1u);
  EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("Start.-tg-"))) << prompts.errors[0].toStdString();
  EXPECT_EQ(QFileInfo(path).size(), 3824);
  EXPECT_EQ(g.SceneFileName, path.toStdString());  // the scene file was written
  EXPECT_EQ(g.XNext[1], 0);                         // the command ended at the failure
}

// Save as stores the parameter fields in the state, so Dt becomes 0.25 there too. Unlike OK it
// leaves the scene's name, the start file and the next-step values alone and keeps the dialog
// open.
TEST_F(EditDlgTest, SaveAsWritesTheSceneAndLeavesTheCurrentOne) {
  const QString path = dir.filePath(QStringLiteral("copy.tgrv"));
  dialogs.savePaths = {path};
  type("EditDT", "0.25");
  click("Saveas");

  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_EQ(QFileInfo(path).size(), 3824);
  Global back;
  ASSERT_TRUE(ReadSceneFile(path.toStdString(), back).ok());
  EXPECT_EQ(back.Dt, 0.25L);
  EXPECT_EQ(g.Dt, 0.25L);
  EXPECT_EQ(g.SceneFileName, "old.tgrv");
  EXPECT_FALSE(exists(startPath));
  EXPECT_EQ(g.XNext[1], 0);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(text("EditFileName"), path);

  dlg->FormPaint();  // a repaint (the file dialog closing) keeps the copy's name
  EXPECT_EQ(text("EditFileName"), path);
  dlg->hide();
  dlg->show();  // opened again: the current scene's name
  EXPECT_EQ(text("EditFileName"), "old.tgrv");

  dialogs.savePaths = {dir.filePath(QStringLiteral("missing/copy.tgrv"))};
  click("Saveas");
  EXPECT_EQ(prompts.errors.size(), 1u);
}

TEST_F(EditDlgTest, NumbersUseTheLocaleSeparator) {
  CommaLocale comma;
  // The new separator reaches the shown texts with this reload. X is read before Y, so 2,25 is
  // stored although Y is refused.
  dlg->FormPaint();
  EXPECT_EQ(text("EditY"), "1,5");
  EXPECT_EQ(cell(2, 1), "1,5");
  type("EditX", "2,25");
  type("EditY", "1.5");  // the other locale's separator is no number here
  click("Submit");
  EXPECT_EQ(g.X[1], 2.25L);
  // The refused text names the number Y already had, so the error below is what shows that it was
  // not read.
  EXPECT_EQ(g.Y[1], 1.5L);
  ASSERT_EQ(prompts.errors.size(), 1u);
  EXPECT_EQ(prompts.errors[0], "'1.5' is not a valid floating point value");
}

// Places two taons at whole distances: the positions give sqrt(9 + 16 + 144) = 13, and the
// velocities, which differ by 2, 3 and 6, give sqrt(4 + 9 + 36) = 7.
class DistanceCalculatorTest : public EditDlgTest {
 protected:
  void SetUp() override {
    EditDlgTest::SetUp();
    // Taon 1 at the origin, taon 2 at (3, 4, 12); velocities 7 apart.
    g.X[1] = 0, g.Y[1] = 0, g.Z[1] = 0;
    g.X[2] = 3, g.Y[2] = 4, g.Z[2] = 12;
    g.U[1] = 1, g.V[1] = 2, g.W[1] = 3;
    g.U[2] = 3, g.V[2] = 5, g.W[2] = 9;
    dlg->FormPaint();
  }

  // Enters two taon numbers in calculator n, presses its button and returns the text of its result
  // field. After a failed calculation that is whatever the field held before. The numbers are
  // passed as text so that bad input can be tried as well.
  QString calculate(int n, const QString& first, const QString& second) {
    const QByteArray number = QByteArray::number(n);
    type(("EditCal" + number + "Part1").constData(), first);
    type(("EditCal" + number + "Part2").constData(), second);
    click(("Calculate" + number).constData());
    return text(("EditResult" + number).constData());
  }
};

TEST_F(DistanceCalculatorTest, MeasuresTheRowsTheTableShows) {
  EXPECT_EQ(text("EditCal1Part1"), "0");
  EXPECT_EQ(text("EditResult1"), "0");
  EXPECT_EQ(calculate(1, "1", "2"), "13");
  EXPECT_EQ(calculate(2, "2", "1"), "13");
  EXPECT_EQ(calculate(3, "2", "2"), "0");
  doubleClickTable();  // velocities
  // The calculators work on the cells shown, so the pair that gave 13 as positions gives 7 as
  // velocities. Switching the table does not recompute the results already there.
  EXPECT_EQ(calculate(4, "1", "2"), "7");
  EXPECT_TRUE(prompts.errors.empty());
  EXPECT_EQ(text("EditResult1"), "13");  // each calculator keeps its own result

  click("Reset1");
  EXPECT_EQ(text("EditCal1Part1"), "0");
  EXPECT_EQ(text("EditCal1Part2"), "0");
  EXPECT_EQ(text("EditResult1"), "0");
  EXPECT_EQ(text("EditResult2"), "13");
}

// The room a field has for its text, as QLineEdit lays it out: the style's
// contents rectangle less the text margins and 2 pixels either side.
int TextRoom(const QLineEdit* field) {
  // The option carries what the style needs to work out the contents rectangle: the field's state,
  // its rectangle and the frame width.
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->rect();
  option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
  const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  const QMargins m = field->textMargins();
  return contents.width() - m.left() - m.right() - 4;
}

TEST_F(DistanceCalculatorTest, AResultOfFifteenDigitsShowsInFull) {
  // Chosen pairs give long results: sqrt(3), then sqrt(103² + 3.5² + 65²) = sqrt(14846.25), and
  // sqrt(0.25 + 0.25 + 0.01) = sqrt(0.51), each rounded to 15 significant digits.
  g.X[3] = 1, g.Y[3] = 1, g.Z[3] = 1;
  g.X[4] = -100, g.Y[4] = 0.5L, g.Z[4] = 77;
  g.X[5] = 0.5L, g.Y[5] = 0.5L, g.Z[5] = 0.1L;
  dlg->FormPaint();
  EXPECT_EQ(calculate(1, "1", "3"), "1.73205080756888");
  EXPECT_EQ(calculate(2, "4", "2"), "121.845188661678");
  EXPECT_EQ(calculate(3, "1", "5"), "0.714142842854285");
  for (const char* name : {"EditResult1", "EditResult2", "EditResult3", "GroupRange1", "GroupRange2", "GroupRange3"}) {
    QLineEdit* result = child(name);
    // Measures the text in the field's own font, so a narrower field or a wider font fails here
    // instead of cutting off digits.
    EXPECT_LE(result->fontMetrics().horizontalAdvance(result->text()), TextRoom(result)) << name;
    if (result->isReadOnly()) continue;
    EXPECT_EQ(result->cursorPosition(), 0) << "shown from its first digit";
  }
  // So do the taon block's fields.
  for (const char* name : {"EditX", "EditY", "EditW"}) {
    QLineEdit* field = child(name);
    // A sign, a zero, the point and 15 digits make 18 characters.
    field->setText(QStringLiteral("-0.935087066578397"));
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), TextRoom(field)) << name;
  }
}

TEST_F(DistanceCalculatorTest, ValuesThatCannotBeReadLeaveTheResult) {
  selectRow(3);
  child<QCheckBox>("DaoTrue")->setChecked(false);
  click("Submit");  // taon 3 is no longer listed

  struct Case {
    const char* first;
    const char* second;
    const char* error;
  };
  // A taon number must be an integer and is used as a table row. Row 0 is the header, whose cell
  // reads X; the unticked 3, the absent 9 and row 61 past the end all read as empty text, which is
  // no number; a negative row is refused with the grid's own message.
  const Case cases[] = {
      {"x", "2", "'x' is not a valid integer value"},
      {"1", "1.5", "'1.5' is not a valid integer value"},
      {"0", "0", "'X' is not a valid floating point value"},
      {"1", "3", "'' is not a valid floating point value"},
      {"9", "1", "'' is not a valid floating point value"},
      {"1", "61", "'' is not a valid floating point value"},
      {"-1", "1", "Grid index out of range"},
  };
  for (const Case& c : cases) {
    // Clearing the list lets one error per case be counted, and the known word in the result field
    // shows whether a failed calculation touched it.
    prompts.errors.clear();
    type("EditResult1", "previous");
    EXPECT_EQ(calculate(1, c.first, c.second), "previous") << c.first << " " << c.second;
    ASSERT_EQ(prompts.errors.size(), 1u) << c.first << " " << c.second;
    EXPECT_EQ(prompts.errors[0], c.error);
  }
}

TEST_F(DistanceCalculatorTest, ReadsTheTableWithTheLocaleSeparator) {
  g.X[2] = 0.5L, g.Y[2] = 0, g.Z[2] = 0;
  // Both directions use the comma: the cell shows 0.5 as 0,5, the calculator reads it in that form
  // and writes its result the same way.
  CommaLocale comma;
  dlg->FormPaint();
  EXPECT_EQ(calculate(1, "2", "1"), "0,5");
}

TEST(EuclideanDistance, SumsTheSquaresInTheOrderXYThenZ) {
  EXPECT_EQ(EuclideanDistance(0, 0, 0, 3, 4, 12), 13);
  // Swapping the points changes just the signs of the differences, and squaring removes them.
  EXPECT_EQ(EuclideanDistance(3, 4, 12, 0, 0, 0), 13);
  // Two tiny components next to a large one: only ((dx² + dy²) + dz²) keeps
  // the small ones' sum, and the square root shows the difference.
  const Extended dx = 0x9.5c28f5c28f5c28fp-35L;
  const Extended dy = 0x8.76c8b4395810625p-35L;
  const Extended dz = 0xc.d5714b9cb6848bep-3L;
  const Extended xyThenZ = std::sqrt((dx * dx + dy * dy) + dz * dz);
  const Extended yzFirst = std::sqrt(dx * dx + (dy * dy + dz * dz));
  const Extended xzFirst = std::sqrt((dx * dx + dz * dz) + dy * dy);
  // Makes sure that these inputs do tell the orders apart; otherwise the checks below would pass
  // for another order too.
  ASSERT_NE(xyThenZ, yzFirst);
  ASSERT_NE(xyThenZ, xzFirst);
  EXPECT_EQ(EuclideanDistance(0, 0, 0, dx, dy, dz), xyThenZ);
  EXPECT_EQ(EuclideanDistance(dx, dy, dz, 0, 0, 0), xyThenZ);
}

}  // namespace
}  // namespace orb
