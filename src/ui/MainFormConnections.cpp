// How the main window's controls reach its handlers: the signals of the
// buttons, fields, menus and timer, the watchers of the events no signal
// tells of, and the precedence of the menu shortcuts over the text fields.
#include <initializer_list>

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "ui/CanvasWidget.h"
#include "ui/DoubleClickLabel.h"
#include "ui/MainForm.h"
#include "ui/ParameterField.h"
#include "ui/ShortcutPriority.h"
#include "ui/PanSplitter.h"
#include "ui/SamplesMenu.h"
#include "ui/SightMenu.h"
#include "ui/SceneNameText.h"
#include "ui/ThreadsMenu.h"

namespace orb {

// Run this once the menus and text fields exist: the shortcuts are collected a single time, from
// the actions findChildren meets at any depth below the window. An action without a shortcut is
// skipped, and a shortcut assigned later is not in the list.
void TMainForm::giveShortcutsPriority() {
  // Menu shortcuts come before the keys the text fields would take.
  QList<QKeySequence> shortcuts;
  // Undo and redo are the exception: in a text field they act on its text.
  for (QAction* a : findChildren<QAction*>())
    if (!a->shortcut().isEmpty() && a != Undo1 && a != Redo1) shortcuts.append(a->shortcut());
  // One filter object serves all the fields and belongs to the window, which deletes it. Qt calls
  // the filter installed last first, so this one sees a key before any filter put on the field
  // earlier.
  auto* priority = new ShortcutPriority(shortcuts, this);
  for (QWidget* w : std::initializer_list<QWidget*>{FName, Comment, EditDT}) w->installEventFilter(priority);
  for (ParameterField* f : groupFields_) f->installEventFilter(priority);
}

void TMainForm::connectControls() {
  connect(Go, &QPushButton::clicked, this, &TMainForm::GoClick);
  connect(LTime, &DoubleClickLabel::doubleClicked, this, &TMainForm::LTimeDblClick);
  connect(EditDT, &ParameterField::left, this, &TMainForm::EditDTExit);
  for (std::size_t i = 0; i < groupFields_.size(); ++i)
    connect(groupFields_[i], &ParameterField::left, this, [this, i] { groupFieldExit(i); });
  connect(TrackBar, &QSlider::valueChanged, this, &TMainForm::TrackBarChange);

  connect(DaoBack, &QToolButton::clicked, this, &TMainForm::DaoBackClick);
  connect(DaoForvard, &QToolButton::clicked, this, &TMainForm::DaoForvardClick);
  connect(DaoTeta, &QToolButton::clicked, this, &TMainForm::DaoTetaClick);
  connect(DaoTeta1, &QToolButton::clicked, this, &TMainForm::DaoTeta1Click);
  connect(DaoPhi, &QToolButton::clicked, this, &TMainForm::DaoPhiClick);
  connect(DaoPhi1, &QToolButton::clicked, this, &TMainForm::DaoPhi1Click);
  connect(DaoPsi, &QToolButton::clicked, this, &TMainForm::DaoPsiClick);
  connect(DaoPsi1, &QToolButton::clicked, this, &TMainForm::DaoPsi1Click);
  connect(DaoStop, &QToolButton::clicked, this, &TMainForm::DaoStopClick);

  connect(Null00, &QToolButton::clicked, this, &TMainForm::Null00Click);
  connect(Comment, &QPlainTextEdit::textChanged, this, &TMainForm::CommentChange);
  commentLeave_.watch(Comment);
  fullText_.watchFieldsOf(this);
  fullText_.watch(LTime);
  connect(&commentLeave_, &FocusLeaveWatcher::left, this, &TMainForm::CommentExit);

  connect(New1, &QAction::triggered, this, &TMainForm::New1Click);
  connect(Open1, &QAction::triggered, this, &TMainForm::Open1Click);
  connect(OpenSweep1, &QAction::triggered, this, &TMainForm::OpenSweep1Click);
  connect(Save1, &QAction::triggered, this, &TMainForm::Save1Click);
  connect(Saveas1, &QAction::triggered, this, &TMainForm::Saveas1Click);
  connect(ExportPicture1, &QAction::triggered, this, &TMainForm::ExportPicture1Click);
  connect(ExportListing1, &QAction::triggered, this, &TMainForm::ExportListing1Click);
  connect(ExportMovie1, &QAction::triggered, this, &TMainForm::ExportMovie1Click);
  connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
  connect(Daons1, &QAction::triggered, this, &TMainForm::Daons1Click);
  connect(Spiral1, &QAction::triggered, this, &TMainForm::Spiral1Click);
  connect(ShowSpin, &QAction::triggered, this, &TMainForm::ShowSpinClick);
  connect(ShowNumbersOfPoints, &QAction::triggered, this, &TMainForm::ShowNumbersOfPointsClick);
  connect(MoveToCenter1, &QAction::triggered, this, &TMainForm::MoveToCenterClick);
  connect(FitScene1, &QAction::triggered, this, &TMainForm::FitSceneClick);
  connect(Left1, &QAction::triggered, this, &TMainForm::Left1Click);
  connect(Right1, &QAction::triggered, this, &TMainForm::Right1Click);
  connect(Up1, &QAction::triggered, this, &TMainForm::Up1Click);
  connect(Down1, &QAction::triggered, this, &TMainForm::Down1Click);
  connect(Help1, &QAction::triggered, this, &TMainForm::Help1Click);
  connect(RusHelp, &QAction::triggered, this, &TMainForm::RusHelpClick);
  connect(PolHelp, &QAction::triggered, this, &TMainForm::PolHelpClick);
  connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
  connect(Diagnostics1, &QAction::triggered, this, &TMainForm::Diagnostics1Click);
  connect(StopWhen1, &QAction::triggered, this, &TMainForm::StopWhen1Click);
  connect(Trails1, &QAction::triggered, this, &TMainForm::Trails1Click);
  connect(TrailLength, &QMenu::triggered, this, &TMainForm::TrailLengthClick);
  // The engine's thread setting, after the trails in the View menu.
  threadsMenu_ = new ThreadsMenu(work_.Engine().MachineThreads(), this);
  findChild<QMenu*>(QStringLiteral("View1"))->addMenu(threadsMenu_);
  connect(threadsMenu_, &ThreadsMenu::threadsChosen, this, [this](int threads) { work_.Engine().SetThreads(threads); });
  // Keeping the scene in sight, after Fit Scene in the View menu.
  sight_ = new SightMenu(findChild<QMenu*>(QStringLiteral("View1")), FitScene1, this);
  connect(sight_, &SightMenu::pointSizeChanged, this, [this] { RedrawView(); });
  // The sample scenes, below Open in the File menu.
  samplesMenu_ = new SamplesMenu(
      FindSampleCatalog(InstalledSampleFolder(FileSystemName(QCoreApplication::applicationDirPath()))), this);
  findChild<QMenu*>(QStringLiteral("File1"))->insertMenu(Save1, samplesMenu_);
  connect(samplesMenu_, &SamplesMenu::sampleChosen, this, &TMainForm::SamplesClick);

  connect(canvas_, &CanvasWidget::realPaint, this, &TMainForm::FormPaint);
  connect(canvas_, &CanvasWidget::mousePressed, this, &TMainForm::FormMouseDown);
  connect(canvas_, &CanvasWidget::mouseReleased, this, &TMainForm::FormMouseUp);
  // The platform's expose comes for the window's surface: watched from the first show on.
  connect(&exposeWatcher_, &ExposeWatcher::exposed, this, [this] { canvas_->requestRealPaint(); });
  // The grip between the view and Pan moves the border, then the view is laid out as after a resize.
  connect(panGrip_, &PanSplitter::dragStarted, this, [this] { beginPanDrag(); });
  connect(panGrip_, &PanSplitter::dragged, this, [this](int dy) {
    dragPanBorder(dy);
    FormResize();
  });
  clientResize_.watch(client_);
  connect(&clientResize_, &ResizeWatcher::resized, this, [this] {
    layoutClientArea();
    FormResize();
  });
  // The listing's cells and headers alike switch it between positions and velocities.
  for (QWidget* w : {DaonsTable->viewport(), DaonsTable->horizontalHeader()->viewport(),
                     DaonsTable->verticalHeader()->viewport()})
    listingDoubleClicks_.watch(w);
  connect(&listingDoubleClicks_, &DoubleClickWatcher::doubleClicked, this, &TMainForm::DaonsTableDblClick);

  connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
  Timer->start();
}

}  // namespace orb
