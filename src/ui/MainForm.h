#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QString>

#include "model/Global.h"
#include "model/LawSettings.h"
#include "session/SceneSession.h"
#include "session/StopWatch.h"
#include "session/Workspace.h"
#include "ui/DoubleClickWatcher.h"
#include "ui/ExposeWatcher.h"
#include "ui/FocusLeaveWatcher.h"
#include "ui/FullTextWatcher.h"
#include "ui/MainFormUi.h"
#include "ui/MovieExportDialog.h"
#include "ui/ResizeWatcher.h"
#include "ui/SceneUndo.h"
#include "view/Canvas.h"

class QLineEdit;

namespace orb {

class DiagnosticsWindow;
class MovieExport;
class HelpWindow;
class HistoryWindow;
class RunFrames;
class RunStatusLine;
class SamplesMenu;
class SightMenu;
class StopWhenDialog;
class SweepResultsWindow;
class ThreadsMenu;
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
// the workspace (the state, the engine, the scene session, the run's
// history, the trails) and shows it; creating it runs the start-up
// (FormCreate). Its controls are built by MainFormUi; the window connects
// them to its handlers.
class TMainForm : public QMainWindow, private MainFormUi {
  Q_OBJECT
 public:
  explicit TMainForm(const MainFormEnvironment& env, QWidget* parent = nullptr);
  ~TMainForm() override;

  // What the window works on: the state, the engine, the scene session,
  // the run's history, the trails and the diagnostics series.
  Workspace& workspace() { return work_; }
  const Workspace& workspace() const { return work_; }
  // The program's state.
  Global& state() { return g_; }
  const Global& state() const { return g_; }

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

  // Opens the scene file at `path` as File > Open does once a file is chosen.
  void openScene(const QString& path);
  // The same for a path given as the file system's bytes (the command line).
  void openSceneFile(const std::string& path);

  // The About box "About" shows; without one the window makes its own.
  void setAboutBox(TAboutBox* box) { aboutBox_ = box; }
  // The taon editor dialog, for the scene commands.
  // Its "&Yes", OK and Save As become undo entries.
  void setEditDialog(TEditDlg* dialog);
  TEditDlg* editDialog() const { return editDialog_; }
  // The help viewer, once a help file has been shown.
  HelpWindow* helpWindow() const { return helpWindow_; }
  // The Diagnostics window (View > "Diagnostics..."), made hidden with the window.
  DiagnosticsWindow* diagnosticsWindow() const { return diagnostics_; }
  // The status line under the bottom panel.
  RunStatusLine* runStatusLine() const { return statusLine_; }
  // Which steps of a run are drawn (made with the first run).
  RunFrames* runFrames() const { return runFrames_; }

  // The undo of the scene's changes (Edit menu) and the window of the last
  // run's history (View > History...) once shown.
  SceneUndo& sceneUndo() { return undo_; }
  HistoryWindow* historyWindow() const { return historyWindow_; }
  // View > "Stop When...": the condition runs stop at, and the event the
  // last run stopped at, if it did.
  StopWhenDialog* stopWhenDialog() const { return stopWhen_; }
  // The last sweep's results opened, if any.
  SweepResultsWindow* sweepResultsWindow() const { return sweepResults_; }
  const std::optional<StopEvent>& lastStopEvent() const { return stopEvent_; }

 private slots:
  // Handlers of the window's controls, menus and timer, named after them.
  void GoClick();
  void LTimeDblClick();
  void Daons1Click();
  void Spiral1Click();
  void ShowSpinClick();
  void ShowNumbersOfPointsClick();
  void MoveToCenterClick();
  void FitSceneClick();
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
  // File > "Samples": opens the sample at this index of its catalog with
  // the law settings it is meant for.
  void SamplesClick(int index);
  // File > "Open Sweep Results...": a sweep's results as a map; a click on a
  // point opens its scene with its formula, mode and Cool.
  void OpenSweep1Click();
  void openSweepPoint(int row);
  void Null00Click();
  // Exports of the File menu: the drawing area as a PNG picture, the 60 taon
  // slots as CSV text.
  void ExportPicture1Click();
  void ExportListing1Click();
  // File > "Export Movie...": the next steps or the run until Stop as a movie.
  void ExportMovie1Click();
  // The commentary memo: its text changed; the focus left it.
  void CommentChange();
  void CommentExit();
  void Help1Click();
  void RusHelpClick();
  void PolHelpClick();
  void About1Click();
  void Exit1Click();
  // Edit > Undo and Redo; View > History... and its "Go to Step".
  void Undo1Click();
  void Redo1Click();
  void History1Click();
  void goToHistoryStep(int index);
  // The History window's "Use These Settings": the controls take the law
  // settings in force at that step.
  void useHistorySettings(int index);
  void StopWhen1Click();
  // View > "Diagnostics...", "Trails" and a "Trail Length" item.
  void Diagnostics1Click();
  void Trails1Click();
  void TrailLengthClick(QAction* length);
  // The drawing area: a real paint (show, expose, resize), the client area's
  // new size, the mouse pressed and released.
  void FormPaint();
  void FormResize();
  void FormMouseDown(Qt::MouseButton button, QPoint position);
  void FormMouseUp(Qt::MouseButton button, QPoint position);

 public:
  // Shared routines of the window.
  void RedrawView();
  void FillListing();
  void ShowParameters();

 signals:
  // After every step of a run, before the window's messages are processed.
  void stepCompleted(int stepCount);
  // A run has ended (Stop, a fault), after its last step.
  void runEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  enum class GoKind { Ok, Cancel };

  // The connections of the controls, menus, watchers and timer to their
  // handlers, in MainFormConnections.cpp.
  void connectControls();
  void giveShortcutsPriority();

  // Start-up and the scene commands.
  void FormCreate();
  // openScene, and once the scene is taken in, the law settings `law` when given.
  // With `record`, the scene opened under the file's name is that record
  // instead of the file's (a sweep point's start).
  void openSceneWith(const std::string& path, const std::optional<LawSettings>& law,
                     const std::optional<SceneRecord>& record = std::nullopt);
  // Save As with a name asked for; true when the scene was saved.
  bool SaveSceneAs();
  // True when the scene's own file is to stay as it came, so that saving goes
  // to Save As: a sample that came with the program, or a sweep's point file
  // under which the point's start was opened.
  bool savesUnderAnotherName() const;
  // After New or Open took a scene in: the controls, the view, the listing
  // and the fields show it, counted from step 0.
  void showTakenInScene();
  void LoadComment();
  // Asks about typed commentary before opening the scene at scenePath would replace it.
  void askBeforeCommentIsReplaced(const std::string& scenePath);
  bool commentHasUnsavedText() const;
  void showIoError(const std::string& error);
  // Writes an export's bytes to the chosen file; a failure is reported.
  void writeExport(const QString& chosen, const void* data, std::size_t size);

  // Undo, the run's history and the question before unsaved work is
  // replaced or closed, in MainFormUndo.cpp.
  void connectUndo();
  // The memo's text as a snapshot keeps it.
  std::string memoBytes() const;
  // What the time step's and the fifteen parameter fields show.
  FieldTexts fieldTexts() const;
  void restoreScene(const SceneSnapshot& s);
  void setLawSettings(const LawSettings& s);
  void refreshAfterRestore(const FieldTexts& fields);
  void updateModified();
  bool sceneModified() const;
  // "Save changes to ...?" when the scene is modified: true to go on (saved
  // or discarded), false to keep everything as it is.
  bool maybeSaveChanges();
  // The run's entry and history at its end, then what waited for the run to stop.
  void finishRun(std::int64_t steps);
  // A run begins: its entry's first state and its history's.
  void startRunRecord();
  // Runs `action` now, or once the run going is stopped and recorded.
  void afterStopping(std::function<void()> action);

  // Run control.
  std::int64_t RunSteps();
  void setGoKind(GoKind kind);
  void enterIdleControls();
  void setImagesEnabled(bool enabled);
  void setNull00Enabled(bool enabled);

  // The status line and the Diagnostics window, made after the controls;
  // and what they and the trails hear of another scene and of a run.
  void createRunWatchers();
  void sceneLoaded();
  void runStarting();

  // View.
  void drawTaons();
  void drawSpiral();
  DrawingArea drawingArea() const;
  int outerWidth() const;
  int panTop() const;

  // Parameter fields: law parameter `index` in the stored order.
  void groupFieldExit(std::size_t index);
  void openHelp(const QString& fileName);

  QString startFilePath_;
  // Made after startFilePath_, which it takes.
  Workspace work_;
  // The workspace's state and scene session, which the handlers show and call.
  Global& g_;
  SceneSession& session_;
  UserPrompts& prompts_;
  SceneFileDialogs& dialogs_;
  QString helpFolder_;
  TAboutBox* aboutBox_ = nullptr;
  TEditDlg* editDialog_ = nullptr;
  HelpWindow* helpWindow_ = nullptr;
  HistoryWindow* historyWindow_ = nullptr;
  StopWhenDialog* stopWhen_ = nullptr;
  SweepResultsWindow* sweepResults_ = nullptr;
  std::optional<StopEvent> stopEvent_;  // where the last run stopped at its condition
  // Undo of the scene's changes; made after the session and the controls it reads.
  SceneUndo undo_;
  std::function<void()> afterRun_;      // waits for the run going to end
  RunStatusLine* statusLine_ = nullptr;
  RunFrames* runFrames_ = nullptr;
  DiagnosticsWindow* diagnostics_ = nullptr;
  ThreadsMenu* threadsMenu_ = nullptr;  // View > "Threads", made with the engine it sets
  MovieExport* movieExport_ = nullptr;  // File > "Export Movie...", while it records
  MovieChoice movieChoice_;             // what Export Movie was last asked for
  SamplesMenu* samplesMenu_ = nullptr;  // File > "Samples"
  std::string replayedPointFile_;       // the sweep point file whose start is open, if any
  SightMenu* sight_ = nullptr;          // View > "Fit on Open", "Follow Centre", "Point Size"
  GoKind goKind_ = GoKind::Ok;
  QIcon goIcons_[2];  // the check mark of the OK kind, the cross of the Cancel kind
  QFont canvasFont_;  // the window's font as the view's labels use it
  QString commentStored_;  // the memo's text as last loaded from or saved to a commentary file
  // The parameter fields' texts as the program last showed them or a field's exit took
  // them in, which is what undo keeps: text typed but not yet taken in is none.
  FieldTexts shownFields_;

  // The events the handlers hear of through watchers. Members, so that they
  // go before the controls do: a control's last events call no handler.
  FocusLeaveWatcher commentLeave_;  // the memo's focus leaving: CommentExit
  ExposeWatcher exposeWatcher_;     // the window uncovered: a real paint of the view
  DoubleClickWatcher listingDoubleClicks_{DoubleClickWatcher::Afterwards::Consume};  // DaonsTableDblClick
  ResizeWatcher clientResize_;      // the client area's new size: the layout and FormResize
  FullTextWatcher fullText_;        // the fields' and LTime's whole text: elided when too long, as tooltip
};

}  // namespace orb
