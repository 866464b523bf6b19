#pragma once

#include <array>
#include <cstddef>

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include "dynamics/Stepper.h"
#include "model/Global.h"
#include "model/LawSettings.h"
#include "session/SceneSession.h"
#include "view/Canvas.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableView;
class QToolButton;

namespace orb {

class CanvasWidget;
class DoubleClickLabel;
class HelpWindow;
class LampShape;
class ListingModel;
class ParameterField;
class ParameterKeyFilter;
class SceneFileDialogs;
class TAboutBox;
class TEditDlg;
class UserPrompts;

// What the main window needs from outside: where the start file lives, how
// it asks the user, and where its help files are.
struct MainFormEnvironment {
  QString startFilePath;
  UserPrompts& prompts;
  SceneFileDialogs& dialogs;
  QString helpFolder;
};

// The main window `MainForm`: the 3-D view above, the panel `Pan` with the
// listing, commentary, scene name, display mode, formula, time step, run
// controls, view buttons and parameter fields below, and the menus. It owns
// the program's state; creating it runs the start-up (FormCreate).
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(const MainFormEnvironment& env, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The program's state.
  Global& state() { return g_; }
  const Global& state() const { return g_; }
  // The step engine the window's runs step on, for benchmarks and tests
  // (its thread setting, what its steps did).
  Stepper& stepper() { return stepper_; }

  // The law's settings as the controls stand: formula, "PES" switches,
  // display mode, "Cool".
  LawSettings lawSettings() const;
  // True while "Taoscope" is selected.
  bool taoscopeSelected() const;

  // The drawing of the view as it stands (the drawing area's pixels).
  const QImage& canvasImage() const;
  // The listing's table model.
  ListingModel& listing() { return *listingModel_; }
  // Number of real paints of the view so far (show, expose, resize).
  int realPaintCount() const;

  // The About box "About" shows; without one the window makes its own.
  void setAboutBox(TAboutBox* box) { aboutBox_ = box; }
  // The taon editor dialog, for the scene commands.
  void setEditDialog(TEditDlg* dialog) { editDialog_ = dialog; }
  TEditDlg* editDialog() const { return editDialog_; }
  // The help viewer, once a help file has been shown.
  HelpWindow* helpWindow() const { return helpWindow_; }

  // Handlers of the window's controls and menus, named after them.
  void GoClick();
  void LTimeDblClick();
  void Daons1Click();
  void Spiral1Click();
  void ShowSpinClick();
  void ShowNumbersOfPointsClick();
  void MoveToCenterClick();
  void Left1Click();
  void Right1Click();
  void Up1Click();
  void Down1Click();
  void TimerTimer();
  void TrackBarChange(int position);
  void DaoBackClick();
  void DaoForvardClick();
  void DaoTetaClick();
  void DaoTeta1Click();
  void DaoPhiClick();
  void DaoPhi1Click();
  void DaoPsiClick();
  void DaoPsi1Click();
  void DaoStopClick();
  void DaonsTableDblClick();
  void EditDTExit();
  // Scene commands of the File menu and the velocity reset button.
  void New1Click();
  void Open1Click();
  void Save1Click();
  void Saveas1Click();
  void Null00Click();
  // Exports of the File menu: the drawing area as a PNG picture, the 60 taon
  // slots as CSV text.
  void ExportPicture1Click();
  void ExportListing1Click();
  // The commentary memo: its text changed; the focus left it.
  void CommentChange();
  void CommentExit();
  void Help1Click();
  void RusHelpClick();
  void PolHelpClick();
  void About1Click();
  void Exit1Click();

  // Shared routines of the window.
  void RedrawView();
  void FillListing();
  void ShowParameters();

 signals:
  // After every step of a run, before the window's messages are processed.
  void stepCompleted(int stepCount);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class GoKind { Ok, Cancel };

  // Construction, in MainFormLayout.cpp.
  void createControls();
  void createPanControls();
  void createPanel1Controls();
  void createViewButtons();
  void createParameterFields();
  void createMenus();
  void connectControls();
  void layoutClientArea();

  // Start-up and the scene commands.
  void FormCreate();
  void SaveSceneAs();
  void LoadComment();
  // Asks about typed commentary before a load at commentPath would replace it.
  void askBeforeCommentIsReplaced(const std::string& commentPath);
  bool commentHasUnsavedText() const;
  std::string startFile() const;
  void showIoError(const std::string& error);
  // Writes an export's bytes to the chosen file; a failure is reported.
  void writeExport(const QString& chosen, const void* data, std::size_t size);

  // Run control.
  void RunSteps(int startCount);
  void setGoKind(GoKind kind);
  void enterIdleControls();
  void setImagesEnabled(bool enabled);
  void setNull00Enabled(bool enabled);

  // View.
  void FormPaint();
  void FormResize();
  void FormMouseDown(Qt::MouseButton button, QPoint position);
  void FormMouseUp(Qt::MouseButton button, QPoint position);
  void drawTaons();
  void drawSpiral();
  DrawingArea drawingArea() const;
  int outerWidth() const;
  int panTop() const;

  // Parameter fields.
  bool readField(QLineEdit* field, Extended& target);
  void groupFieldExit(int index);
  void openHelp(const QString& fileName);

  Global g_;
  Stepper stepper_;
  QString startFilePath_;
  // The scene commands on g_ and the start file; made after both.
  SceneSession session_;
  UserPrompts& prompts_;
  SceneFileDialogs& dialogs_;
  QString helpFolder_;
  TAboutBox* aboutBox_ = nullptr;
  TEditDlg* editDialog_ = nullptr;
  HelpWindow* helpWindow_ = nullptr;
  GoKind goKind_ = GoKind::Ok;
  QIcon goIcons_[2];  // the check mark of the OK kind, the cross of the Cancel kind
  bool exposeWatched_ = false;
  QFont canvasFont_;  // the window's font as the view's labels use it
  QString commentStored_;  // the memo's text as last loaded from or saved to a commentary file

  // Components, with the names of the design.
  QWidget* client_ = nullptr;
  CanvasWidget* canvas_ = nullptr;
  QFrame* Bevel = nullptr;
  QFrame* Pan = nullptr;
  QFrame* Panel1 = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QTableView* DaonsTable = nullptr;
  ListingModel* listingModel_ = nullptr;
  QPlainTextEdit* Comment = nullptr;
  QLineEdit* FName = nullptr;
  QGroupBox* RadioGroup2 = nullptr;
  QRadioButton* Gravoscope = nullptr;
  QRadioButton* Taoscope = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* Exponential = nullptr;
  QRadioButton* PolyExpon = nullptr;
  QRadioButton* PolyExpSum = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QLabel* Label1 = nullptr;
  DoubleClickLabel* LTime = nullptr;
  QLabel* DtLabel = nullptr;
  ParameterField* EditDT = nullptr;
  QCheckBox* Cool = nullptr;
  QToolButton* Null00 = nullptr;
  LampShape* ShapeLime = nullptr;
  LampShape* ShapeRed = nullptr;
  QPushButton* Go = nullptr;
  QCheckBox* ShowList = nullptr;
  QSlider* TrackBar = nullptr;
  QToolButton* DaoBack = nullptr;
  QToolButton* DaoTeta = nullptr;
  QToolButton* DaoPsi = nullptr;
  QToolButton* DaoPhi = nullptr;
  QToolButton* DaoStop = nullptr;
  QToolButton* DaoPhi1 = nullptr;
  QToolButton* DaoForvard = nullptr;
  QToolButton* DaoTeta1 = nullptr;
  QToolButton* DaoPsi1 = nullptr;
  // EditA1, EditB1, EditC1, EditD1, EditF1, EditA2 ... EditF3: the stored order.
  std::array<ParameterField*, 15> groupFields_{};
  ParameterKeyFilter* keyFilter_ = nullptr;
  QTimer Timer;

  QMenu* Images = nullptr;
  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Saveas1 = nullptr;
  QAction* ExportPicture1 = nullptr;
  QAction* ExportListing1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Daons1 = nullptr;
  QAction* Spiral1 = nullptr;
  QAction* ShowSpin = nullptr;
  QAction* ShowNumbersOfPoints = nullptr;
  QAction* MoveToCenter1 = nullptr;
  QAction* Left1 = nullptr;
  QAction* Right1 = nullptr;
  QAction* Up1 = nullptr;
  QAction* Down1 = nullptr;
  QAction* Help1 = nullptr;
  QAction* RusHelp = nullptr;
  QAction* PolHelp = nullptr;
  QAction* About1 = nullptr;
};

}  // namespace orb
