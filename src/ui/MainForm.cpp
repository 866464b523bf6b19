// The main window's start-up, scene reload, figure command, parameter fields,
// help, About and Exit.
#include "ui/MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWindow>

#include "figures/Figures.h"
#include "storage/CommentFile.h"
#include "storage/SceneFile.h"
#include "storage/StartFile.h"
#include "ui/AboutBox.h"
#include "ui/CanvasWidget.h"
#include "ui/HelpWindow.h"
#include "ui/ImageCanvas.h"
#include "ui/ListingModel.h"
#include "ui/LocaleNumbers.h"
#include "ui/ParameterField.h"
#include "ui/SceneNameText.h"
#include "ui/UserPrompts.h"
#include "view/Projection.h"

// The window icon and the About box pictures live in the window library.
static void InitUiResources() { Q_INIT_RESOURCE(Resources); }

namespace orb {

namespace {

const char* const kFigureName = "ThetraSpiral";
const char* const kEasySquareDisplayName = "The easy square";
const char* const kEasySquareSceneName = "This is a stabil structur of taons";

}  // namespace

TMainForm::TMainForm(const MainFormEnvironment& env, QWidget* parent)
    : QMainWindow(parent),
      startFilePath_(env.startFilePath),
      prompts_(env.prompts),
      dialogs_(env.dialogs),
      helpFolder_(env.helpFolder) {
  InitUiResources();
  setupUi(this);
  canvasFont_ = CanvasFont(font());
  commentStored_ = Comment->toPlainText();
  setGoKind(GoKind::Ok);
  giveShortcutsPriority();
  connectControls();
  setNull00Enabled(true);  // enabled at start
  FormCreate();
}

TMainForm::~TMainForm() = default;

LawSettings TMainForm::lawSettings() const {
  LawSettings s;
  s.formula = PolyExpSum->isChecked() ? Formula::PES : PolyExpon->isChecked() ? Formula::PE : Formula::E;
  s.LeaveOutT1 = CheckBox1->isChecked();
  s.LeaveOutT2 = CheckBox2->isChecked();
  s.LeaveOutT3 = CheckBox3->isChecked();
  s.mode = taoscopeSelected() ? DisplayMode::Taoscope : DisplayMode::Gravoscope;
  s.Cool = Cool->isChecked();
  return s;
}

bool TMainForm::taoscopeSelected() const { return Taoscope->isChecked(); }

const QImage& TMainForm::canvasImage() const { return canvas_->image(); }

int TMainForm::realPaintCount() const { return canvas_->realPaintCount(); }

void TMainForm::showIoError(const std::string& error) { prompts_.showError(this, QString::fromStdString(error)); }

std::string TMainForm::startFile() const { return FileSystemName(startFilePath_); }

void TMainForm::FormCreate() {
  ComputeCenter(g_, outerWidth(), panTop());
  ApplyStartDefaults(g_);  // Scale, spin angles, SpiralMode, TaonCount, FigureKind
  BuildSpinMatrix(g_);

  const IoResult start = ReadStartFile(startFile(), g_);
  if (start.kind == IoResult::Kind::CannotOpen) {
    // The start file is made so that it exists from now on; when even that
    // fails the user is told and start-up goes on with the figure.
    const IoResult created = CreateStartFile(startFile());
    if (!created.ok()) showIoError(created.error);
    BuildFigure(g_);
    g_.SceneFileName = kFigureName;
  } else if (!start.ok() || g_.StartEntry.empty()) {
    // A start file that opens but cannot be read is reported and left as it is.
    if (!start.ok()) showIoError(start.error);
    BuildFigure(g_);
    g_.SceneFileName = kFigureName;
  } else {
    g_.SpiralMode = 0;
    Go->setEnabled(true);
    g_.SceneFileName = g_.StartEntry;
    ShowFromStart(FName, DisplayName(g_.SceneFileName));
    const IoResult scene = ReadSceneFile(g_.SceneFileName, g_);
    if (scene.kind == IoResult::Kind::CannotOpen) {
      BuildFigure(g_);  // SpiralMode is clear: the easy square
      FName->setText(QString::fromLatin1(kEasySquareDisplayName));
    } else if (!scene.ok()) {
      showIoError(scene.error);  // a short or unreadable scene: the state stays as it was
    } else {
      LoadComment();
    }
  }

  ApplyFinalDefaults(g_);  // PanStep, ZoomStep, AngleStep
  FillListing();
  ShowParameters();
  g_.Stopped = 1;
  // Last of all, after the fields were filled: EditDT keeps showing the
  // scene's time step while a run uses this one until the field is left.
  g_.Dt = 0.001L;
}

void TMainForm::Daons1Click() {
  g_.SpiralMode = 0;
  Go->setEnabled(true);
  setNull00Enabled(true);

  const IoResult start = ReadStartFile(startFile(), g_);
  if (start.kind == IoResult::Kind::CannotOpen) {
    prompts_.showInformation(this, QStringLiteral("The start File not found."));
    return;
  }
  if (!start.ok()) {
    showIoError(start.error);
    return;
  }
  if (g_.StartEntry.empty()) {
    BuildFigure(g_);
    g_.SceneFileName = kEasySquareSceneName;
    FillListing();
    ShowFromStart(FName, DisplayName(g_.SceneFileName));
    drawTaons();
    canvas_->present();
    return;
  }
  g_.SceneFileName = g_.StartEntry;
  ShowFromStart(FName, DisplayName(g_.SceneFileName));
  const IoResult scene = ReadSceneFile(g_.SceneFileName, g_);
  if (scene.kind == IoResult::Kind::CannotOpen) {
    BuildFigure(g_);  // the easy square, shown by the next drawing
    return;
  }
  if (!scene.ok()) {
    showIoError(scene.error);
    return;
  }
  drawTaons();
  canvas_->present();
  FillListing();
}

void TMainForm::Spiral1Click() {
  g_.SpiralMode = 1;
  BuildFigure(g_);
  Go->setEnabled(false);
  setNull00Enabled(false);
  drawSpiral();
  canvas_->present();
}

void TMainForm::ShowParameters() {
  ShowFromStart(EditDT, NumberToText(g_.Dt));
  const Extended values[15] = {g_.A1, g_.B1, g_.C1, g_.D1, g_.F1, g_.A2, g_.B2, g_.C2,
                               g_.D2, g_.F2, g_.A3, g_.B3, g_.C3, g_.D3, g_.F3};
  for (int i = 0; i < 15; ++i) ShowFromStart(groupFields_[i], NumberToText(values[i]));
}

bool TMainForm::readField(QLineEdit* field, Extended& target) {
  const QString text = field->text();
  const std::optional<Extended> value = TextToNumber(text);
  if (!value && ShowsNonFiniteValue(text, target)) return true;
  if (!value) {
    prompts_.showError(this, InvalidNumberText(text));
    return false;
  }
  target = *value;
  return true;
}

void TMainForm::EditDTExit() { readField(EditDT, g_.Dt); }

void TMainForm::groupFieldExit(int index) {
  Extended* const parameters[15] = {&g_.A1, &g_.B1, &g_.C1, &g_.D1, &g_.F1, &g_.A2, &g_.B2, &g_.C2,
                                    &g_.D2, &g_.F2, &g_.A3, &g_.B3, &g_.C3, &g_.D3, &g_.F3};
  // A field left as it was shown keeps its parameter exactly: tabbing
  // through must not round a value to the 15 digits it is shown with.
  if (groupFields_[index]->text() == NumberToText(*parameters[index])) return;
  readField(groupFields_[index], *parameters[index]);
}

void TMainForm::openHelp(const QString& fileName) {
  const QString path = QDir(helpFolder_).filePath(fileName);
  if (!QFileInfo(path).isFile()) {
    prompts_.showError(this, QStringLiteral("Cannot find the help file \"%1\".").arg(QDir::toNativeSeparators(path)));
    return;
  }
  if (!helpWindow_) helpWindow_ = new HelpWindow(this);
  helpWindow_->showFile(path);
}

void TMainForm::Help1Click() { openHelp(QStringLiteral("HelpUK.html")); }
void TMainForm::RusHelpClick() { openHelp(QStringLiteral("HlpTgvRu.html")); }
void TMainForm::PolHelpClick() { openHelp(QStringLiteral("HlpTgvPl.html")); }

void TMainForm::About1Click() {
  if (!aboutBox_) aboutBox_ = new TAboutBox(this);
  aboutBox_->exec();
}

void TMainForm::Exit1Click() { close(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  // Closing during a run stops it; the run loop returns after its current
  // step and the program ends.
  if (!g_.Stopped) GoClick();
  // Typed commentary is not lost without a question when the window closes
  // with the focus still in the memo.
  if (commentHasUnsavedText()) CommentExit();
  if (helpWindow_) helpWindow_->close();
  event->accept();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Go is the default button while idle (Enter) and the cancel button while
  // running (Esc), for keys no control took for itself.
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (Go->isEnabled() && ((enter && (goKind_ == GoKind::Ok || Go->hasFocus())) ||
                          (key == Qt::Key_Escape && goKind_ == GoKind::Cancel))) {
    event->accept();
    Go->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  exposeWatcher_.watch(windowHandle());
  canvas_->requestRealPaint();
}

}  // namespace orb
