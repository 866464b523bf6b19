// What the main window looks like: every control at its place, size,
// caption and look, the menus with their shortcuts, and the layout that
// follows the client area's size.
#include "ui/MainFormUi.h"

#include <algorithm>
#include <string>

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "model/LawParameters.h"
#include "ui/CanvasWidget.h"
#include "ui/DesignStyle.h"
#include "ui/DoubleClickLabel.h"
#include "ui/LampShape.h"
#include "ui/ListingColumns.h"
#include "ui/ListingDelegate.h"
#include "ui/ListingModel.h"
#include "ui/PanSplitter.h"
#include "ui/PanelScaler.h"
#include "ui/ParameterField.h"
#include "ui/ParameterKeyFilter.h"
#include "ui/ResetButton.h"
#include "view/PanelScale.h"

namespace orb {

namespace {

// Sizes of the design: the client area is 596 x 385 with the bottom panel
// `Pan` 182 high, and `Panel1` 243 wide at its right inside Pan's 1-pixel bevel.
constexpr int kClientWidth = 596, kClientHeight = 385, kPanHeight = 182, kPanel1Width = 243, kBevel = 1;
// The pages, the listing and the name's top in Pan at the design size.
constexpr int kPagesHeight = 152, kListingHeight = 125, kNameTop = 153;
// The share of the height above the design's that goes to Pan.
constexpr int kPanShareOfGrowth = 2;  // one half
constexpr int kFieldsGrowFrom = kPanelGrowsFrom;

// Pan's height for a client area `height` pixels high: the design's, and
// half of whatever the area has beyond the design's height.
int PanHeightFor(int height) {
  return kPanHeight + std::max(height - kClientHeight, 0) / kPanShareOfGrowth;
}

// The spin timer's interval.
constexpr int kSpinIntervalMs = 300;

// Tabs with little room beside their captions.
class NarrowTabStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QFont BlueBold(QFont f) {
  f.setBold(true);
  return f;
}

}  // namespace

void MainFormUi::setupUi(QMainWindow* window) {
  window->setObjectName(QStringLiteral("MainForm"));
  // "[*]" shows the modified state; it is all the title says besides the caption.
  window->setWindowTitle(QStringLiteral(" << Orbilume >>[*]"));
  window->setWindowIcon(QIcon(QStringLiteral(":/orbilume/orbilume.png")));
  window->setFont(WindowFont());

  client_ = new QWidget(window);
  client_->setObjectName(QStringLiteral("ClientArea"));
  client_->resize(kClientWidth, kClientHeight);
  // Smaller, the mode buttons of Pan would run under Panel1 and the drawing
  // area would vanish: the design size is the least the window takes.
  client_->setMinimumSize(kClientWidth, kClientHeight);
  window->setCentralWidget(client_);

  canvas_ = Place(new CanvasWidget(client_), "Canvas", 0, 0, kClientWidth, kClientHeight - kPanHeight);
  // Marks the drawing area's top-left corner; never shown.
  Bevel = Place(new QFrame(client_), "Bevel", 0, 0, 4, 4);
  Bevel->hide();

  Pan = Place(new QFrame(client_), "Pan", 0, kClientHeight - kPanHeight, kClientWidth, kPanHeight);
  // Hidden at the design size (layoutClientArea shows it in a taller window).
  panGrip_ = new PanSplitter(client_);
  panGrip_->hide();
  Pan->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Pan->setLineWidth(kBevel);
  createPanControls(window);

  Panel1 = Place(new QFrame(Pan), "Panel1", kClientWidth - kBevel - kPanel1Width, kBevel, kPanel1Width,
                 kPanHeight - 2 * kBevel);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(kBevel);
  createPanel1Controls(window);
  createViewButtons();
  createParameterFields();
  panelScaler_ = new PanelScaler(Panel1);
  createMenus(window);

  Timer = new QTimer(window);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->setInterval(kSpinIntervalMs);

  window->resize(kClientWidth, kClientHeight + window->menuBar()->sizeHint().height());
  // Centred on the screen when first shown.
  if (const QScreen* s = window->screen()) window->move(s->availableGeometry().center() - window->rect().center());
}

void MainFormUi::createPanControls(QMainWindow* window) {
  PageControl = Place(new QTabWidget(Pan), "PageControl", 2, 0, 349, kPagesHeight);
  // Tabs as narrow as the design's, so that both stay clear of the mode buttons.
  auto* narrowTabs = new NarrowTabStyle;
  narrowTabs->setParent(PageControl);
  PageControl->tabBar()->setStyle(narrowTabs);
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl->addTab(TabSheet1, QStringLiteral("Listing"));
  PageControl->addTab(TabSheet2, QStringLiteral("Commentary"));
  PageControl->setCurrentIndex(0);

  DaonsTable = Place(new QTableView(TabSheet1), "DaonsTable", 0, -2, 349, kListingHeight);
  listingModel_ = new ListingModel(window);
  DaonsTable->setModel(listingModel_);
  // The cells are drawn without the standard delegate's text layout, since a
  // run repaints them many times a second.
  DaonsTable->setItemDelegate(new ListingDelegate(DaonsTable));
  DaonsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One pixel below the window's font: a number with all 15 digits and its
  // sign fits a third of the listing at the design size.
  DaonsTable->setFont(DesignFont(DesignFace::MsSansSerif, 10));
  // A number wider than its column ends in "…", on one line; its tooltip is whole.
  DaonsTable->setTextElideMode(Qt::ElideRight);
  DaonsTable->setWordWrap(false);
  DaonsTable->setSelectionMode(QAbstractItemView::SingleSelection);
  DaonsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DaonsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QHeaderView* columns = DaonsTable->horizontalHeader();
  QHeaderView* rows = DaonsTable->verticalHeader();
  columns->setMinimumSectionSize(1);
  rows->setMinimumSectionSize(1);
  columns->setSectionResizeMode(QHeaderView::Fixed);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Default column width 80 until the first resize; rows 18 high, taon 1's
  // row 20 and taon 2's 19, the header row 18.
  columns->setDefaultSectionSize(80);
  rows->setFixedWidth(80);
  rows->setDefaultSectionSize(18);
  rows->resizeSection(0, 20);
  rows->resizeSection(1, 19);
  columns->setFixedHeight(18);

  Comment = Place(new QPlainTextEdit(TabSheet2), "Comment", 0, 0, 341, 123);
  Comment->setPlainText(QStringLiteral("No Comment"));

  FName = Place(new QLineEdit(QStringLiteral("File Name"), Pan), "FName", 0, kNameTop, 353, 21);
  FName->setReadOnly(true);
  SetFieldColours(FName, colour::Silver);
  SetTextColour(FName, colour::Blue);
  FName->setFont(BlueBold(window->font()));

  RadioGroup2 = Place(new QGroupBox(Pan), "RadioGroup2", 120, 0, 225, 17);
  const QFont modeFont = DesignFont(DesignFace::TimesNewRoman, 19, true);
  Gravoscope = Place(new QRadioButton(QStringLiteral("Gravoscope"), Pan), "Gravoscope", 120, 0, 121, 17);
  Taoscope = Place(new QRadioButton(QStringLiteral("Taoscope"), Pan), "Taoscope", 240, 0, 105, 17);
  auto* modes = new QButtonGroup(window);
  for (QRadioButton* b : {Gravoscope, Taoscope}) {
    b->setFont(modeFont);
    SetTextColour(b, colour::Blue);
    b->setAutoFillBackground(true);
    modes->addButton(b);
    b->raise();
  }
  Gravoscope->setChecked(true);
}

void MainFormUi::createPanel1Controls(QMainWindow* window) {
  RadioGroup1 = Place(new QGroupBox(QStringLiteral("Formula"), Panel1), "RadioGroup1", 0, 0, 105, 73);
  Exponential = Place(new QRadioButton(QStringLiteral("E"), Panel1), "Exponential", 56, 16, 41, 17);
  PolyExpon = Place(new QRadioButton(QStringLiteral("PE"), Panel1), "PolyExpon", 56, 32, 41, 17);
  PolyExpSum = Place(new QRadioButton(QStringLiteral("PES"), Panel1), "PolyExpSum", 56, 48, 41, 17);
  SetTextColour(PolyExpSum, colour::Blue);
  auto* formulas = new QButtonGroup(window);
  // One pixel smaller than the window's font: "PES" and "(3-:-5)'" then end
  // before the next control instead of under it.
  const QFont switchFont = DesignFont(DesignFace::MsSansSerif, 10);
  for (QRadioButton* b : {Exponential, PolyExpon, PolyExpSum}) {
    formulas->addButton(b);
    b->setFont(switchFont);
  }
  Exponential->setChecked(true);

  CheckBox1 = Place(new QCheckBox(QStringLiteral("(1+6)'"), Panel1), "CheckBox1", 8, 16, 49, 17);
  CheckBox2 = Place(new QCheckBox(QStringLiteral("(2)'"), Panel1), "CheckBox2", 8, 33, 49, 16);
  CheckBox3 = Place(new QCheckBox(QStringLiteral("(3-:-5)'"), Panel1), "CheckBox3", 8, 48, 49, 17);
  for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) {
    SetTextColour(c, colour::Blue);
    c->setFont(switchFont);
  }

  QFont bold13 = window->font();
  bold13.setPixelSize(13);
  bold13.setBold(true);
  Label1 = AddLabel(Panel1, "Label1", QStringLiteral("Time:"), 0, 72, bold13, colour::Navy);
  LTime = new DoubleClickLabel(QStringLiteral("0"), Panel1);
  LTime->setFont(bold13);
  LTime->setObjectName(QStringLiteral("LTime"));
  // Wide enough for any step count, so the label never has to grow.
  LTime->setGeometry(40, 72, 64, QFontMetrics(bold13).height());

  DtLabel = PlaceLabel(new QLabel(QStringLiteral("dt="), Panel1), "DtLabel", 0, 92);
  keyFilter_ = new ParameterKeyFilter(window);
  EditDT = Place(new ParameterField(keyFilter_, Panel1), "EditDT", 16, 88, 49, 21);
  EditDT->setText(QStringLiteral("0"));

  Cool = Place(new QCheckBox(QStringLiteral("Cool"), Panel1), "Cool", 64, 88, 49, 17);
  {
    // A button fills its background with the Button role.
    QPalette p = Cool->palette();
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    Cool->setPalette(p);
    Cool->setAutoFillBackground(true);
  }

  Null00 = Place(new ResetButton(Panel1), "Null00", 96, 104, 17, 23);
  Null00->setText(QStringLiteral("0"));
  Null00->setFont(DesignFont(DesignFace::Arial, 16, true));
  Null00->setToolTip(QStringLiteral("Make null of velocity"));
  Null00->setFocusPolicy(Qt::NoFocus);

  ShapeLime = Place(new LampShape(colour::Lime, Panel1), "ShapeLime", 94, 129, 19, 21);
  ShapeRed = Place(new LampShape(colour::Maroon, Panel1), "ShapeRed", 118, 129, 19, 21);

  Go = Place(new QPushButton(QStringLiteral("Go"), Panel1), "Go", 91, 152, 54, 25);
  // The window gives it the check mark of its OK kind.
  Go->setIconSize(QSize(12, 12));
  Go->setEnabled(false);

  ShowList = Place(new QCheckBox(QStringLiteral("Show Listing"), Panel1), "ShowList", 152, 120, 81, 17);
  ShowList->setChecked(true);

  TrackBar = Place(new QSlider(Qt::Horizontal, Panel1), "TrackBar", 144, 144, 97, 33);
  TrackBar->setRange(0, 10);
  TrackBar->setValue(5);
  TrackBar->setPageStep(2);
  TrackBar->setTickPosition(QSlider::TicksBelow);
  TrackBar->setTickInterval(1);
  TrackBar->setToolTip(QStringLiteral("Amplitude"));
}

void MainFormUi::createViewButtons() {
  // The symbol font's arrows as Unicode arrows: 0xEC and 0xED the two
  // diagonals of the zoom buttons, 0xF6 and 0xF7 the other two diagonals,
  // 0xF1, 0xF2, 0xEF, 0xF0 up, down, left, right.
  struct Button {
    QToolButton** member;
    const char* name;
    int x, y, width;
    const char16_t* caption;
    int pixels;
    const char* tip;  // the symbols and the empty caption say too little
  };
  const Button buttons[] = {
      {&DaoBack, "DaoBack", 4, 107, 37, u"\u2196", 19, "Zoom out"},
      {&DaoTeta, "DaoTeta", 44, 107, 23, u"\u2191", 19, "Tilt up"},
      {&DaoPsi, "DaoPsi", 68, 107, 23, u"\u2197", 19, "Roll about the line of sight"},
      {&DaoPhi, "DaoPhi", 20, 131, 23, u"\u2190", 16, "Turn left"},
      {&DaoStop, "DaoStop", 44, 131, 23, u"", 19, "Stop the spin"},
      {&DaoPhi1, "DaoPhi1", 68, 131, 23, u"\u2192", 16, "Turn right"},
      {&DaoForvard, "DaoForvard", 4, 155, 37, u"\u2198", 19, "Zoom in"},
      {&DaoTeta1, "DaoTeta1", 44, 155, 23, u"\u2193", 19, "Tilt down"},
      {&DaoPsi1, "DaoPsi1", 68, 155, 23, u"\u2199", 19, "Roll the other way"},
  };
  for (const Button& b : buttons) {
    auto* button = Place(new QToolButton(Panel1), b.name, b.x, b.y, b.width, 22);
    button->setText(QString::fromUtf16(b.caption));
    button->setToolTip(QString::fromLatin1(b.tip));
    button->setFont(DesignFont(DesignFace::Arrows, b.pixels));
    button->setFocusPolicy(Qt::NoFocus);
    *b.member = button;
  }
}

void MainFormUi::createParameterFields() {
  static constexpr const char* kStartTexts[5] = {"1", "1", "2", "3", "4"};
  static constexpr Rgb kGroupColours[3] = {colour::Lime, colour::Yellow, colour::Red};
  for (int group = 0; group < 3; ++group) {
    for (std::size_t row = 0; row < GroupParameterCount; ++row) {
      const std::size_t i = static_cast<std::size_t>(group) * GroupParameterCount + row;
      // "Edit" and the parameter's name: EditA1 for A1.
      const std::string name = "Edit" + std::string(LawParameters[i].name);
      auto* field = Place(new ParameterField(keyFilter_, Panel1), name.c_str(), 136 + 40 * group,
                          24 * static_cast<int>(row), 25, 21);
      field->setText(QString::fromLatin1(kStartTexts[row]));
      // A 25-pixel field shows a four-digit value such as 2.718 in the sans
      // font at 9 pixels once the text may use the 2 pixels either side that
      // QLineEdit keeps free; longer values are elided, their tooltip whole.
      field->setFont(DesignFont(DesignFace::MsSansSerif, 9));
      field->setTextMargins(-2, 0, -2, 0);
      SetFieldColours(field, kGroupColours[group]);
      groupFields_[i] = field;
    }
  }
  for (std::size_t row = 0; row < GroupParameterCount; ++row) {
    const int y = 8 + 24 * static_cast<int>(row);
    // The first group's names label the rows: A1 ... F1.
    const std::string label(LawParameters[row].name);
    PlaceLabel(new QLabel(QString::fromStdString(label), Panel1), label.c_str(), 120, y);
    groupLabels_[2 * row] = PlaceLabel(new QLabel(QStringLiteral("2"), Panel1), "", 168, y);
    groupLabels_[2 * row + 1] = PlaceLabel(new QLabel(QStringLiteral("3"), Panel1), "", 208, y);
  }
  // The fields lie above their labels.
  for (ParameterField* f : groupFields_) f->raise();
}

void MainFormUi::createMenus(QMainWindow* window) {
  auto item = [window](QMenu* menu, QAction** member, const char* name, const QString& text,
                       const QKeySequence& key) {
    QAction* a = menu ? menu->addAction(text) : new QAction(text, window);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    if (!menu) window->addAction(a);  // a hidden menu's items: shortcuts only
    *member = a;
    return a;
  };

  QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  item(file, &New1, "New1", QStringLiteral("&New"), QKeySequence(Qt::Key_F2));
  item(file, &Open1, "Open1", QStringLiteral("&Open"), QKeySequence(Qt::Key_F3));
  item(file, &OpenSweep1, "OpenSweep1", QStringLiteral("Open S&weep Results..."), QKeySequence());
  item(file, &Save1, "Save1", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  item(file, &Saveas1, "Saveas1", QStringLiteral("Save &As ..."), QKeySequence());
  item(file, &ExportPicture1, "ExportPicture1", QStringLiteral("Export &Picture..."), QKeySequence());
  item(file, &ExportListing1, "ExportListing1", QStringLiteral("Export &Listing..."), QKeySequence());
  item(file, &ExportMovie1, "ExportMovie1", QStringLiteral("Export Mo&vie..."), QKeySequence());
  file->addSeparator();
  item(file, &Exit1, "Exit1", QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X));

  QMenu* edit = window->menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  item(edit, &Undo1, "Undo1", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  item(edit, &Redo1, "Redo1", QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  item(edit, &UndoDropped, "UndoDropped", QStringLiteral("&Oldest changes dropped to save memory"), QKeySequence());
  UndoDropped->setEnabled(false);
  UndoDropped->setVisible(false);

  QMenu* view = window->menuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("View1"));
  Images = view->addMenu(QStringLiteral("Show &Images"));
  Images->setObjectName(QStringLiteral("Images"));
  item(Images, &Daons1, "Daons1", QStringLiteral("&Taons"), QKeySequence(Qt::Key_F5));
  item(Images, &Spiral1, "Spiral1", QStringLiteral("S&piral"), QKeySequence());
  item(view, &ShowSpin, "ShowSpin", QStringLiteral("Show&Spin"), QKeySequence(Qt::Key_F6));
  item(view, &ShowNumbersOfPoints, "ShowNumbersOfPoints", QStringLiteral("Show &Numbers of Points"),
       QKeySequence(Qt::Key_F7));
  item(view, &MoveToCenter1, "MoveToCenter", QStringLiteral("&Move to center"), QKeySequence(Qt::Key_F8));
  // Shift+F8 beside "Move to center"'s F8: both set the zoom and the pan.
  item(view, &FitScene1, "FitScene", QStringLiteral("&Fit Scene"), QKeySequence(Qt::SHIFT | Qt::Key_F8));
  item(view, &History1, "History1", QStringLiteral("&History..."), QKeySequence());
  item(view, &StopWhen1, "StopWhen1", QStringLiteral("Stop &When..."), QKeySequence());
  ShowSpin->setCheckable(true);
  ShowNumbersOfPoints->setCheckable(true);
  view->addSeparator();
  item(view, &Diagnostics1, "Diagnostics1", QStringLiteral("&Diagnostics..."), QKeySequence());
  item(view, &Trails1, "Trails1", QStringLiteral("&Trails"), QKeySequence());
  Trails1->setCheckable(true);
  TrailLength = view->addMenu(QStringLiteral("Trail &Length"));
  TrailLength->setObjectName(QStringLiteral("TrailLength"));
  auto* lengths = new QActionGroup(window);
  for (std::size_t i = 0; i < trailLengths_.size(); ++i) {
    const int length = kTrailLengths[i];
    QAction* a = item(TrailLength, &trailLengths_[i], "", QStringLiteral("&%1 points").arg(length), QKeySequence());
    a->setObjectName(QStringLiteral("TrailLength%1").arg(length));
    a->setData(length);
    a->setCheckable(true);
    a->setChecked(length == kDefaultTrailLength);
    lengths->addAction(a);
  }

  // "Manager": never shown, its items work through their shortcuts.
  item(nullptr, &Left1, "Left1", QStringLiteral("Left"), QKeySequence(Qt::CTRL | Qt::Key_Left));
  item(nullptr, &Right1, "Right1", QStringLiteral("Right"), QKeySequence(Qt::CTRL | Qt::Key_Right));
  item(nullptr, &Up1, "Up1", QStringLiteral("Up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
  item(nullptr, &Down1, "Down1", QStringLiteral("Down"), QKeySequence(Qt::CTRL | Qt::Key_Down));

  QMenu* help = window->menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help"));
  item(help, &Help1, "Help1", QStringLiteral("&English Help"), QKeySequence(Qt::Key_F1));
  item(help, &RusHelp, "RusHelp", QStringLiteral("&Russian Help"), QKeySequence(Qt::CTRL | Qt::Key_F1));
  item(help, &PolHelp, "PolHelp", QStringLiteral("&Poland Help"), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  item(help, &About1, "About1", QStringLiteral("&About"), QKeySequence());
}

void MainFormUi::beginPanDrag() { panHeightAtDrag_ = Pan->height(); }

void MainFormUi::dragPanBorder(int dy) {
  panHeightChosen_ = std::max(panHeightAtDrag_ - dy, kPanHeight);
  layoutClientArea();
}

void MainFormUi::layoutClientArea() {
  // `Pan` is aligned to the bottom at full width, `Panel1` to Pan's right
  // edge inside its bevel; the drawing area is everything above Pan. A window
  // taller than the design's gives Pan a share of the extra height, so that
  // the listing shows more rows.
  const int w = client_->width(), h = client_->height();
  // The grip's choice, within the design's height and a view of at least the design's.
  const int panHeight = panHeightChosen_ > 0 ? std::clamp(panHeightChosen_, kPanHeight,
                                                          std::max(kPanHeight, h - (kClientHeight - kPanHeight)))
                                             : PanHeightFor(h);
  const int grown = panHeight - kPanHeight;
  Pan->setGeometry(0, h - panHeight, w, panHeight);
  // A window wider than kFieldsGrowFrom grows Panel1's controls and fonts
  // (PanelScaleFor) and gives the parameter fields a share of the width
  // beyond it besides (Panel1 grows to the left), so that a 15-digit value
  // fits its field from 1280 pixels on; narrower, Panel1 keeps its design.
  const double scale = PanelScaleFor(w, panHeight);
  panelScaler_->apply(scale);
  auto scaled = [scale](int designLength) { return ScaledLength(designLength, scale); };
  const int fieldGrowth = std::max(w - kFieldsGrowFrom, 0) / kPanShareOfGrowth / 3;
  const int panel1Width = scaled(kPanel1Width) + 3 * fieldGrowth;
  Panel1->setGeometry(w - kBevel - panel1Width, kBevel, panel1Width, panHeight - 2 * kBevel);
  for (int group = 0; group < 3; ++group)
    for (std::size_t row = 0; row < GroupParameterCount; ++row)
      groupFields_[static_cast<std::size_t>(group) * GroupParameterCount + row]->setGeometry(
          scaled(136) + (scaled(40) + fieldGrowth) * group, scaled(24 * static_cast<int>(row)),
          scaled(25) + fieldGrowth, scaled(21));
  for (std::size_t row = 0; row < GroupParameterCount; ++row) {
    groupLabels_[2 * row]->move(scaled(168) + fieldGrowth, groupLabels_[2 * row]->y());
    groupLabels_[2 * row + 1]->move(scaled(208) + 2 * fieldGrowth, groupLabels_[2 * row + 1]->y());
  }
  canvas_->setGeometry(0, 0, w, std::max(h - panHeight, 0));
  PageControl->resize(PageControl->width(), kPagesHeight + grown);
  DaonsTable->resize(DaonsTable->width(), kListingHeight + grown);
  FName->move(FName->x(), kNameTop + grown);
  panGrip_->setGeometry(0, h - panHeight - PanSplitter::kHeight / 2, w, PanSplitter::kHeight);
  panGrip_->setVisible(h > kClientHeight);
  // Over the view, under Pan: the grip's lower half would cover the top of
  // Pan's first row (the Gravoscope and Taoscope labels).
  panGrip_->raise();
  panGrip_->stackUnder(Pan);

  // The name, the pages, the memo and the listing end just left of Panel1;
  // the listing's value columns share its width.
  const int L = Panel1->x();
  FName->resize(L - 2, FName->height());
  Comment->resize(L - 2, PageControl->height() - 29);
  PageControl->resize(L - 5, PageControl->height());
  DaonsTable->resize(L - 7, DaonsTable->height());
  ShareListingColumns(DaonsTable);
}

}  // namespace orb
