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
#include "model/LawParameters.h"
#include "session/NonFiniteTaons.h"
#include "session/SceneNames.h"
#include "ui/AboutBox.h"
#include "ui/CanvasWidget.h"
#include "ui/DiagnosticsWindow.h"
#include "ui/FieldReader.h"
#include "ui/HelpWindow.h"
#include "ui/HistoryWindow.h"
#include "render/ImageCanvas.h"
#include "ui/ListingModel.h"
#include "ui/LocaleNumbers.h"
#include "ui/ParameterField.h"
#include "ui/SceneNameText.h"
#include "ui/SessionMessageBox.h"
#include "ui/UserPrompts.h"

// The window icon and the About box pictures live in the window library.
static void InitUiResources() { Q_INIT_RESOURCE(Resources); }

namespace orb {

TMainForm::TMainForm(const MainFormEnvironment& env, QWidget* parent)
    : QMainWindow(parent),
      startFilePath_(env.startFilePath),
      work_(FileSystemName(startFilePath_),
            {[this] { return lawSettings(); }, [this] { return memoBytes(); }, [this] { return shownFields_; }}),
      g_(work_.State()),
      session_(work_.Session()),
      prompts_(env.prompts),
      dialogs_(env.dialogs),
      helpFolder_(env.helpFolder),
      undo_([this] { return work_.Snapshot(); }, [this](const SceneSnapshot& s) { restoreScene(s); }) {
  InitUiResources();
  setupUi(this);
  canvasFont_ = LabelFont();
  commentStored_ = Comment->toPlainText();
  setGoKind(GoKind::Ok);
  giveShortcutsPriority();
  connectControls();
  connectUndo();
  createRunWatchers();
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

void TMainForm::FormCreate() {
  const Outcome<StartFileLoad> start = session_.StartUp(outerWidth(), panTop());
  // Without a named scene FName keeps its initial text and Go stays disabled.
  if (NamedAScene(start.result)) {
    Go->setEnabled(true);
    ShowFromStart(FName, DisplayName(g_.SceneFileName));
  }
  if (start.result == StartFileLoad::SceneMissing) FName->setText(QString::fromLatin1(EasySquareDisplayName));
  ShowSessionMessage(prompts_, this, start.message);
  if (start.result == StartFileLoad::SceneLoaded) LoadComment();

  FillListing();
  ShowParameters();
  // Last of all, after the fields were filled: EditDT keeps showing the
  // scene's time step while a run uses the start-up one until the field is left.
  session_.FinishStartUp();
  sceneLoaded();
  if (start.result == StartFileLoad::SceneLoaded) ShowSessionMessage(prompts_, this, NonFiniteTaonsNotice(g_));
}

void TMainForm::Daons1Click() {
  if (!maybeSaveChanges()) return;
  undo_.begin();
  Go->setEnabled(true);
  setNull00Enabled(true);

  const Outcome<StartFileLoad> reloaded = session_.Reload();
  if (NamedAScene(reloaded.result) || reloaded.result == StartFileLoad::NoEntry)
    ShowFromStart(FName, DisplayName(g_.SceneFileName));
  switch (reloaded.result) {
    case StartFileLoad::NoEntry:
      FillListing();
      drawTaons();
      canvas_->present();
      break;
    case StartFileLoad::SceneLoaded:
      drawTaons();
      canvas_->present();
      FillListing();
      break;
    case StartFileLoad::SceneMissing:
      // The easy square in its place is shown by the next drawing.
    case StartFileLoad::SceneUnreadable:
    case StartFileLoad::NoStartFile:
    case StartFileLoad::StartFileUnreadable:
      break;
  }
  sceneLoaded();
  ShowSessionMessage(prompts_, this, reloaded.message);
  // A reload that read nothing changed nothing: the scene stays as modified as it was.
  const bool replaced = NamedAScene(reloaded.result) || reloaded.result == StartFileLoad::NoEntry;
  undo_.end(QStringLiteral("Reload"));
  if (replaced && !undo_.changing()) undo_.stack().setClean();
  if (reloaded.result == StartFileLoad::SceneLoaded) ShowSessionMessage(prompts_, this, NonFiniteTaonsNotice(g_));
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
  for (std::size_t i = 0; i < LawParameters.size(); ++i)
    ShowFromStart(groupFields_[i], NumberToText(g_.*LawParameters[i].member));
  shownFields_ = fieldTexts();
}

void TMainForm::EditDTExit() {
  undo_.begin();
  ReadNumberField(*EditDT, g_.Dt, prompts_, this);
  shownFields_.dt = EditDT->text().toStdString();
  undo_.end(QStringLiteral("Change Dt"));
}

void TMainForm::groupFieldExit(std::size_t index) {
  const LawParameter& parameter = LawParameters[index];
  undo_.begin();
  ReadNumberField(*groupFields_[index], g_.*parameter.member, prompts_, this);
  shownFields_.parameters[index] = groupFields_[index]->text().toStdString();
  undo_.end(QStringLiteral("Change %1").arg(QLatin1StringView(parameter.name)));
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
  // Cancel, or a Save that failed, keeps the window (a stopped run stays stopped).
  if (!maybeSaveChanges()) {
    event->ignore();
    return;
  }
  if (helpWindow_) helpWindow_->close();
  if (historyWindow_) historyWindow_->close();
  // The program ends with its main window, as with the help viewer.
  diagnostics_->close();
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
