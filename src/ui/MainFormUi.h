#pragma once

#include <array>

#include "view/TrailHistory.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QWidget;

namespace orb {

class CanvasWidget;
class DoubleClickLabel;
class LampShape;
class ListingModel;
class ParameterField;
class PanSplitter;
class PanelScaler;
class ParameterKeyFilter;

// The trail lengths View > "Trail Length" offers, in points (drawings after
// a step that moved a taon), and the one checked at start.
inline constexpr std::array<int, 3> kTrailLengths{50, 200, 1000};
inline constexpr int kDefaultTrailLength = static_cast<int>(TrailHistory::DefaultLength);

// What the main window looks like: its controls with their places, sizes,
// captions, fonts, colours and object names, its menus with their shortcuts
// and its spin timer, under the names of the design. It holds no behaviour:
// the window connects the controls to its handlers. The window inherits it
// privately, so that the handlers name the controls as the design does.
class MainFormUi {
 public:
  // Builds every control and menu of `window` as designed and gives the
  // window its title, icon, font, design size and place on the screen.
  void setupUi(QMainWindow* window);

  // Lays the controls out for the client area's size as it stands: `Pan`
  // along the bottom at full width, `Panel1` at Pan's right edge, the drawing
  // area above Pan, and the listing, memo and name as wide as Panel1 leaves.
  void layoutClientArea();
  // The grip between the view and Pan: a drag begins, the border moved by dy.
  void beginPanDrag();
  void dragPanBorder(int dy);

  // Components, with the names of the design.
  QWidget* client_ = nullptr;
  CanvasWidget* canvas_ = nullptr;
  PanSplitter* panGrip_ = nullptr;
  int panHeightChosen_ = 0;  // Pan's height the grip set; 0: the layout's own
  int panHeightAtDrag_ = 0;
  QFrame* Bevel = nullptr;
  QFrame* Pan = nullptr;
  QFrame* Panel1 = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QTableView* DaonsTable = nullptr;
  ListingModel* listingModel_ = nullptr;  // the listing's rows, made with the listing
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
  // The fields of the law parameters ("Edit" and the name), in LawParameters' order.
  std::array<ParameterField*, 15> groupFields_{};
  std::array<QLabel*, 10> groupLabels_{};  // "2" and "3" of each row, beside the fields
  PanelScaler* panelScaler_ = nullptr;       // grows Panel1's controls and fonts in a larger window
  ParameterKeyFilter* keyFilter_ = nullptr;  // the keys EditDT and the parameter fields take
  QTimer* Timer = nullptr;                   // the spin timer, 300 ms

  QMenu* Images = nullptr;
  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* OpenSweep1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Saveas1 = nullptr;
  QAction* ExportPicture1 = nullptr;
  QAction* ExportListing1 = nullptr;
  QAction* ExportMovie1 = nullptr;
  QAction* Exit1 = nullptr;
  // Edit: undo and redo of the scene's changes, and the note that the oldest
  // were dropped to keep within the memory bound (hidden until then).
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;
  QAction* UndoDropped = nullptr;
  QAction* History1 = nullptr;
  QAction* StopWhen1 = nullptr;
  QAction* Daons1 = nullptr;
  QAction* Spiral1 = nullptr;
  QAction* ShowSpin = nullptr;
  QAction* ShowNumbersOfPoints = nullptr;
  QAction* MoveToCenter1 = nullptr;
  QAction* FitScene1 = nullptr;
  QAction* Left1 = nullptr;
  QAction* Right1 = nullptr;
  QAction* Up1 = nullptr;
  QAction* Down1 = nullptr;
  QAction* Diagnostics1 = nullptr;
  QAction* Trails1 = nullptr;  // checkable, off at start
  QMenu* TrailLength = nullptr;
  std::array<QAction*, 3> trailLengths_{};  // 50, 200 (checked at start), 1000 drawings
  QAction* Help1 = nullptr;
  QAction* RusHelp = nullptr;
  QAction* PolHelp = nullptr;
  QAction* About1 = nullptr;

 private:
  void createPanControls(QMainWindow* window);
  void createPanel1Controls(QMainWindow* window);
  void createViewButtons();
  void createParameterFields();
  void createMenus(QMainWindow* window);
};

}  // namespace orb
