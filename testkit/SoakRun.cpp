#include "testkit/SoakRun.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "figures/SampleScenes.h"
#include "model/ExtendedBits.h"
#include "storage/SceneFile.h"
#include "ui/CanvasWidget.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORB_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_SOAK_ASAN 1
#endif
#endif

#ifdef ORB_SOAK_ASAN
// The sanitizer's allocator replaces malloc, so the C library's own count
// says nothing; this one counts the live blocks, not the quarantine.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace orb::soak {

namespace {

const QString kFault = QStringLiteral("Invalid floating point operation");
const char* const kRotationButtons[6] = {"DaoTeta", "DaoTeta1", "DaoPhi", "DaoPhi1", "DaoPsi", "DaoPsi1"};
const Qt::Key kPanKeys[4] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray RecordBytes(const SceneRecord& r) {
  return QByteArray(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
}

}  // namespace

MemoryUse CurrentMemoryUse() {
  MemoryUse m;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    unsigned long size = 0, resident = 0;
    if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2) m.residentBytes = resident * page;
    std::fclose(statm);
  }
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned long kib = 0;
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "VmHWM: %lu kB", &kib) == 1) m.peakResidentBytes = kib * 1024;
    }
    std::fclose(status);
  }
#ifdef ORB_SOAK_ASAN
  m.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  m.heapBytes = info.uordblks + info.hblkhd;  // blocks in the arenas and blocks mapped on their own
#endif
  return m;
}

bool AllocatorKeepsFreedBlocks() {
#ifdef ORB_SOAK_ASAN
  return true;
#else
  return false;
#endif
}

SoakRun::SoakRun() {
  if (!dir_.isValid()) {
    problem("no temporary folder");
    return;
  }
  scenePath_ = dir_.filePath(QStringLiteral("sixty.tgrv"));
  if (!WriteSceneFile(QFile::encodeName(scenePath_).toStdString(), MakeSixtyTaonScene()).ok()) {
    problem("cannot write the scene file");
    return;
  }
  // No start file yet: the window starts on the figure and makes one.
  const QString startFile = dir_.filePath(QStringLiteral("Start.-tg-"));
  form_ = std::make_unique<TMainForm>(
      MainFormEnvironment{startFile, prompts_, dialogs_, dir_.filePath(QStringLiteral("help"))});
  TMainForm* form = form_.get();
  editor_ = new TEditDlg(
      form->workspace().Session(), [form] { return form->taoscopeSelected(); }, prompts_, dialogs_, form);
  form->setEditDialog(editor_);
  // Undo and the run's history keep what they may up to their bounds; small
  // bounds, reached within the warm-up, leave any growth after it to a leak.
  form->sceneUndo().setByteBound(16 * 2 * sizeof(SceneSnapshot));
  form->workspace().SetHistoryBound(8 * sizeof(SceneSnapshot));
  form->show();
  if (!QTest::qWaitForWindowExposed(form)) problem("the window was not shown");
  form->activateWindow();
  QApplication::processEvents();
  openScene();
}

SoakRun::~SoakRun() = default;

void SoakRun::problem(const std::string& text) {
  // The first few say what went wrong; the rest would only repeat it.
  if (problems_.size() < 20) problems_.push_back(text);
}

void SoakRun::playRound(int round) {
  if (!form_) return;
  if (round > 0 && round % 8 == 0) openScene();  // the scene as stored, the count back to 0
  run(24 + round % 5, round);
  checkIdleState("after a run");
  useEditor(round % 2 == 1, round);
  checkIdleState("after the editor");
  saveAsThenSave(round);
  run(6, round + 2);  // moves the scene away from what was saved
  checkIdleState("after the run before the reload");
  reload();
}

void SoakRun::run(int steps, int variant) {
  TMainForm& f = *form_;
  auto* go = f.findChild<QPushButton*>(QStringLiteral("Go"));
  const std::size_t boxesBefore = prompts_.boxes.size();
  const int firstCount = stepsSinceReset_;
  int made = 0;
  const auto connection = QObject::connect(&f, &TMainForm::stepCompleted, [&](int stepCount) {
    ++made;
    if (stepCount != firstCount + made)
      problem("step " + std::to_string(made) + " of a run reported the count " + std::to_string(stepCount));
    if (made == steps)
      QTest::mouseClick(go, Qt::LeftButton);  // Stop
    else
      actDuringRun(made, variant);
  });
  QTest::mouseClick(go, Qt::LeftButton);  // Go; returns when the run has ended
  QObject::disconnect(connection);
  totalSteps_ += made;
  stepsSinceReset_ += made;

  if (made < steps) {
    // Only a fault ends a run before its Stop, and it says so once.
    ++faultRuns_;
    ++boxesSeen_;
    if (prompts_.boxes.size() != boxesBefore + 1 || prompts_.boxes.back() != kFault)
      problem("a run ended after " + std::to_string(made) + " steps without exactly one fault message");
  }
}

void SoakRun::actDuringRun(int step, int variant) {
  TMainForm& f = *form_;
  Global& g = f.state();
  const Global before = g;
  const auto expect = [&](bool happened, const char* action) {
    if (!happened) problem(std::string(action) + " had no effect during a run");
  };
  switch (step) {
    case 2:
      QTest::mouseClick(f.findChild<QToolButton*>(QString::fromLatin1(kRotationButtons[variant % 6])),
                        Qt::LeftButton);
      expect(g.ViewTheta != before.ViewTheta || g.ViewPhi != before.ViewPhi || g.ViewPsi != before.ViewPsi,
             kRotationButtons[variant % 6]);
      break;
    case 4:
      if (variant % 2) {
        QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("DaoForvard")), Qt::LeftButton);
        expect(g.Scale > before.Scale, "DaoForvard");
      } else {
        QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("DaoBack")), Qt::LeftButton);
      }
      break;
    case 6:
      QTest::keyClick(&f, kPanKeys[variant % 4], Qt::ControlModifier);
      expect(g.PanX != before.PanX || g.PanY != before.PanY, "Ctrl+arrow");
      break;
    case 8: {
      // Left drags turn the view, right drags turn it in its plane and zoom;
      // the direction alternates so that the view does not run off.
      auto* canvas = f.findChild<CanvasWidget*>(QStringLiteral("Canvas"));
      const bool left = variant % 2 != 0;
      const Qt::MouseButton button = left ? Qt::LeftButton : Qt::RightButton;
      const int d = (variant % 3 - 1) * 4;
      QTest::mousePress(canvas, button, {}, QPoint(200, 100));
      QTest::mouseRelease(canvas, button, {}, QPoint(200 + d, 100 - d));
      if (d != 0) expect(left ? g.ViewPhi != before.ViewPhi : g.Scale != before.Scale, "a drag");
      break;
    }
    case 10:
      QTest::mouseDClick(f.findChild<QTableView*>(QStringLiteral("DaonsTable"))->viewport(), Qt::LeftButton, {},
                         QPoint(60, 30));
      expect(g.ListVelocities != before.ListVelocities, "a double click on the listing");
      break;
    case 12:
      f.findChild<QCheckBox*>(QStringLiteral("ShowList"))->click();
      break;
    case 14:
      QTest::keyClick(&f, Qt::Key_F7);  // numbers of the points
      expect(g.ShowNumbers != before.ShowNumbers, "F7");
      break;
    case 16:
      QTest::keyClick(&f, Qt::Key_F6);  // spin display
      expect(g.SpinOn != before.SpinOn, "F6");
      break;
    case 18:
      // A modal editor holds the run until it is closed.
      if (variant % 4 == 3) useEditor(false, variant);
      break;
    case 20:
      f.findChild<QSlider*>(QStringLiteral("TrackBar"))->setValue(variant % 11);
      break;
    case 22:
      if (variant % 3 == 0) {
        QTest::keyClick(&f, Qt::Key_F8);  // back to the centre at the start scale
        expect(g.Scale == 120 && g.PanX == 0 && g.PanY == 0, "F8");
      } else {
        QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("DaoStop")), Qt::LeftButton);
      }
      break;
    default:
      break;
  }
}

void SoakRun::useEditor(bool ok, int variant) {
  // The editor runs modally inside New; a zero timer acts in its event loop
  // as soon as it is shown, so no dialog is ever left waiting for a user.
  bool seen = false;
  QTimer closer;
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!editor_->isVisible()) return;
    closer.stop();
    seen = true;
    auto* table = editor_->findChild<QTableView*>(QStringLiteral("DaonsTable"));
    table->setCurrentIndex(table->model()->index(1 + variant % 60, 1));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(150, 60));
    // OK asks for a file and is told the dialog was cancelled.
    QTest::mouseClick(editor_->findChild<QPushButton*>(ok ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn")),
                      Qt::LeftButton);
  });
  dialogs_.savePaths.clear();
  closer.start();
  form_->findChild<QAction*>(QStringLiteral("New1"))->trigger();
  closer.stop();
  if (!seen) problem("File > New did not show the editor");
  if (editor_->isVisible()) {
    problem("the editor stayed open");
    editor_->reject();
  }
  if (ok) stepsSinceReset_ = 0;  // New with OK sets the count back
  // The platform gives the focus back to the window when a modal dialog
  // closes; the offscreen one does not, and the shortcuts need it.
  form_->activateWindow();
  QApplication::processEvents();
}

void SoakRun::openScene() {
  dialogs_.openPaths = {scenePath_};
  form_->findChild<QAction*>(QStringLiteral("Open1"))->trigger();
  stepsSinceReset_ = 0;
  if (PackScene(form_->state()) != PackScene(MakeSixtyTaonScene())) problem("Open did not load the scene as stored");
  checkIdleState("after Open");
}

void SoakRun::saveAsThenSave(int variant) {
  const QString target = dir_.filePath(variant % 2 ? QStringLiteral("soak-a.tgrv") : QStringLiteral("soak-b.tgrv"));
  dialogs_.savePaths = {target};
  form_->findChild<QAction*>(QStringLiteral("Saveas1"))->trigger();
  if (FileBytes(target) != RecordBytes(PackScene(form_->state()))) problem("Save As did not write the scene");
  checkIdleState("after Save As");

  run(12, variant + 1);
  checkIdleState("after the run before Save");
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
  saved_ = PackScene(form_->state());
  if (FileBytes(target) != RecordBytes(saved_)) problem("Save did not write the scene under its Save As name");
  checkIdleState("after Save");
}

void SoakRun::reload() {
  QTest::keyClick(form_.get(), Qt::Key_F5);  // the scene the start file names, as last saved
  if (PackScene(form_->state()) != saved_) problem("the reload did not bring back the saved scene");
  checkIdleState("after the reload");
}

void SoakRun::checkIdleState(const char* where) {
  const Global& g = form_->state();
  const std::string at = std::string(" ") + where;
  if (!g.Stopped) problem("still running" + at);
  if (g.StepCount != stepsSinceReset_)
    problem("StepCount " + std::to_string(g.StepCount) + " instead of " + std::to_string(stepsSinceReset_) + at);
  if (prompts_.boxes.size() != boxesSeen_) {
    problem("unexpected box \"" + prompts_.boxes.back().toStdString() + "\"" + at);
    boxesSeen_ = prompts_.boxes.size();
  }
  for (int k = 1; k <= MaxTaons; ++k) {
    if (!g.TaonPresent[k]) continue;
    const bool inLine = SameBits(g.X[k], g.XNext[k]) && SameBits(g.X[k], g.PlotX[k]) &&
                        SameBits(g.Y[k], g.YNext[k]) && SameBits(g.Y[k], g.PlotY[k]) &&
                        SameBits(g.Z[k], g.ZNext[k]) && SameBits(g.Z[k], g.PlotZ[k]) &&
                        SameBits(g.U[k], g.UNext[k]) && SameBits(g.V[k], g.VNext[k]) &&
                        SameBits(g.W[k], g.WNext[k]);
    if (!inLine) problem("current, next-step and plot values of taon " + std::to_string(k) + " differ" + at);
    // A step that would give a NaN or an infinity is discarded whole.
    const bool finite = std::isfinite(g.X[k]) && std::isfinite(g.Y[k]) && std::isfinite(g.Z[k]) &&
                        std::isfinite(g.U[k]) && std::isfinite(g.V[k]) && std::isfinite(g.W[k]);
    if (!finite) problem("taon " + std::to_string(k) + " is not finite" + at);
  }
}

}  // namespace orb::soak
