// Construction of the main window: every control at its place, size, caption
// and look, the menus with their shortcuts, and the signal connections.
#include <functional>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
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
#include <QToolButton>

#include "ui/CanvasWidget.h"
#include "ui/DesignStyle.h"
#include "ui/DoubleClickLabel.h"
#include "ui/ImageCanvas.h"
#include "ui/LampShape.h"
#include "ui/ListingDelegate.h"
#include "ui/ListingModel.h"
#include "ui/MainForm.h"
#include "ui/ParameterField.h"
#include "ui/ParameterKeyFilter.h"
#include "ui/ShortcutPriority.h"

namespace orb {

namespace {

// Sizes of the design: the client area is 596 x 385 with the bottom panel
// `Pan` 182 high, and `Panel1` 243 wide at its right inside Pan's 1-pixel bevel.
constexpr int kClientWidth = 596, kClientHeight = 385, kPanHeight = 182, kPanel1Width = 243, kBevel = 1;

// The client area; it lays out its children whenever its size changes.
class ClientArea : public QWidget {
 public:
  // The callback must not be empty, since resizeEvent calls it without a test and an empty
  // std::function throws. It is handed over at construction so that the class needs to know
  // nothing of the main window.
  ClientArea(std::function<void()> onResize, QWidget* parent) : QWidget(parent), onResize_(std::move(onResize)) {}

 protected:
  // Qt holds back the resize event of a widget that is still hidden until it is shown, so sizes
  // set during construction lead to a layout at the first show.
  void resizeEvent(QResizeEvent*) override { onResize_(); }

 private:
  std::function<void()> onResize_;
};

// Tabs with little room beside their captions.
class NarrowTabStyle : public QProxyStyle {
 public:
  // Only the horizontal space of a tab is replaced; every other measure comes from the style
  // underneath, so the tabs otherwise keep the look of the application.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// Works on its own copy of the font and changes the weight only; the colour is no part of a QFont
// and is set apart with SetTextColour.
QFont BlueBold(QFont f) {
  f.setBold(true);
  return f;
}

}  // namespace

// The order of the steps matters. Parents are made before their children, createPanel1Controls
// makes the key filter that createParameterFields hands to its fields, and the shortcuts can be
// collected only after createMenus and installed only on fields that exist.
void TMainForm::createControls() {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral(" << Orbilume >>"));
  setWindowIcon(QIcon(QStringLiteral(":/orbilume/orbilume.png")));
  // Set before any child is made: children inherit the window's font, and the canvas font and the
  // bold variants below are derived from font().
  setFont(WindowFont());
  canvasFont_ = CanvasFont(font());

  client_ = new ClientArea([this] { layoutClientArea(); }, this);
  client_->setObjectName(QStringLiteral("ClientArea"));
  client_->resize(kClientWidth, kClientHeight);
  setCentralWidget(client_);

  // Starts at 596 x 203, the 385 of the client area less the 182 of Pan. These figures are only
  // the starting state; layoutClientArea computes them anew from the real size.
  canvas_ = Place(new CanvasWidget(client_), "Canvas", 0, 0, kClientWidth, kClientHeight - kPanHeight);
  // Marks the drawing area's top-left corner; never shown.
  Bevel = Place(new QFrame(client_), "Bevel", 0, 0, 4, 4);
  Bevel->hide();

  Pan = Place(new QFrame(client_), "Pan", 0, kClientHeight - kPanHeight, kClientWidth, kPanHeight);
  Pan->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Pan->setLineWidth(kBevel);
  createPanControls();

  // The left edge is 596 - 1 - 243 = 352, so the panel ends at 595 and leaves Pan's bevel free.
  // Being made after the controls of createPanControls it lies above them, which matters for
  // FName: 353 wide from 0, it reaches one pixel under this panel.
  Panel1 = Place(new QFrame(Pan), "Panel1", kClientWidth - kBevel - kPanel1Width, kBevel, kPanel1Width,
                 kPanHeight - 2 * kBevel);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(kBevel);
  createPanel1Controls();
  createViewButtons();
  createParameterFields();
  createMenus();

  // Menu shortcuts come before the keys the text fields would take.
  QList<QKeySequence> shortcuts;
  // Takes in the actions that belong to no visible menu too. Without this, Ctrl+Left in a text
  // field would move the cursor by a word instead of running Left1.
  for (QAction* a : findChildren<QAction*>())
    if (!a->shortcut().isEmpty()) shortcuts.append(a->shortcut());
  auto* priority = new ShortcutPriority(shortcuts, this);
  for (QWidget* w : std::initializer_list<QWidget*>{FName, Comment, EditDT}) w->installEventFilter(priority);
  for (ParameterField* f : groupFields_) f->installEventFilter(priority);

  // The height of the menu bar is added so that the client area itself gets its design size: with
  // a bar 22 high the window becomes 407 high. The menus must exist by now, as the size hint
  // depends on them.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  // Centred on the screen when first shown.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Fills the part of Pan left of Panel1. The positions are relative to Pan, or to the tab page for
// the table and the memo, and layoutClientArea does not move them, so a wider window opens a gap
// between these controls and Panel1.
void TMainForm::createPanControls() {
  PageControl = Place(new QTabWidget(Pan), "PageControl", 2, 0, 349, 152);
  // Tabs as narrow as the design's, so that both stay clear of the mode buttons.
  auto* narrowTabs = new NarrowTabStyle;
  // setStyle does not take ownership of the style, so it is made a child of the tab widget and
  // deleted with it. The two tabs have 118 pixels, from 2 to 120, before the mode buttons begin.
  narrowTabs->setParent(PageControl);
  PageControl->tabBar()->setStyle(narrowTabs);
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  // The pages are made without a parent; addTab puts them into the tab widget, which from then on
  // owns them and whatever is placed on them.
  PageControl->addTab(TabSheet1, QStringLiteral("Listing"));
  PageControl->addTab(TabSheet2, QStringLiteral("Commentary"));
  PageControl->setCurrentIndex(0);

  // The page cuts off the two pixels above its top edge, so 123 of the 125 remain in sight, the
  // same height as the memo on the other page.
  DaonsTable = Place(new QTableView(TabSheet1), "DaonsTable", 0, -2, 349, 125);
  listingModel_ = new ListingModel(this);
  // A view does not own its model, so the window is the model's parent. The model must be set
  // before the rows are sized below, because the headers have no sections until then.
  DaonsTable->setModel(listingModel_);
  // The cells are drawn without the standard delegate's text layout, since a
  // run repaints them many times a second.
  DaonsTable->setItemDelegate(new ListingDelegate(DaonsTable));
  // Without an edit trigger a double click opens no cell editor.
  DaonsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A long number is cut off at the cell's edge, on one line.
  DaonsTable->setTextElideMode(Qt::ElideNone);
  DaonsTable->setWordWrap(false);
  DaonsTable->setSelectionMode(QAbstractItemView::SingleSelection);
  DaonsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DaonsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QHeaderView* columns = DaonsTable->horizontalHeader();
  QHeaderView* rows = DaonsTable->verticalHeader();
  // The smallest size a style or font allows by default can exceed the sizes wanted here and would
  // then win over them; 1 lets the 18-pixel rows through.
  columns->setMinimumSectionSize(1);
  rows->setMinimumSectionSize(1);
  // Fixed stops the user from dragging the sections, while code can still size them.
  columns->setSectionResizeMode(QHeaderView::Fixed);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Default column width 80 until the first resize; rows 18 high, taon 1's
  // row 20 and taon 2's 19, the header row 18.
  columns->setDefaultSectionSize(80);
  rows->setFixedWidth(80);
  rows->setDefaultSectionSize(18);
  // Sections count from 0, so taon 1 is section 0. Setting the default size resizes the rows
  // already there, so these two exceptions have to come after it.
  rows->resizeSection(0, 20);
  rows->resizeSection(1, 19);
  columns->setFixedHeight(18);
  for (QWidget* w : std::initializer_list<QWidget*>{DaonsTable->viewport(), columns->viewport(), rows->viewport()})
    w->installEventFilter(this);

  Comment = Place(new QPlainTextEdit(TabSheet2), "Comment", 0, 0, 341, 123);
  Comment->setPlainText(QStringLiteral("No Comment"));
  // Read back from the memo, not copied from the literal, so that the stored text has the form
  // toPlainText gives and commentHasUnsavedText compares like with like. The starting text is set
  // before textChanged is connected and so does not count as a change.
  commentStored_ = Comment->toPlainText();

  FName = Place(new QLineEdit(QStringLiteral("File Name"), Pan), "FName", 0, 153, 353, 21);
  FName->setReadOnly(true);
  SetFieldColours(FName, colour::Silver);
  SetTextColour(FName, colour::Blue);
  FName->setFont(BlueBold(font()));

  // Serves as a frame only: the two mode buttons are children of Pan, not of this box, and their
  // positions are therefore Pan's.
  RadioGroup2 = Place(new QGroupBox(Pan), "RadioGroup2", 120, 0, 225, 17);
  const QFont modeFont = DesignFont(DesignFace::TimesNewRoman, 19, true);
  Gravoscope = Place(new QRadioButton(QStringLiteral("Gravoscope"), Pan), "Gravoscope", 120, 0, 121, 17);
  Taoscope = Place(new QRadioButton(QStringLiteral("Taoscope"), Pan), "Taoscope", 240, 0, 105, 17);
  // A button group is exclusive unless told otherwise, so checking one mode unchecks the other.
  // The group takes no ownership of the buttons.
  auto* modes = new QButtonGroup(this);
  for (QRadioButton* b : {Gravoscope, Taoscope}) {
    b->setFont(modeFont);
    SetTextColour(b, colour::Blue);
    // The buttons lie over the strip beside the tab captions. Filling their own background hides
    // what is beneath, and raise() below keeps them above the tab widget and the frame.
    b->setAutoFillBackground(true);
    modes->addButton(b);
    b->raise();
  }
  Gravoscope->setChecked(true);
}

// Positions here are relative to Panel1. Besides the controls this makes keyFilter_, so it must
// run before createParameterFields.
void TMainForm::createPanel1Controls() {
  RadioGroup1 = Place(new QGroupBox(QStringLiteral("Formula"), Panel1), "RadioGroup1", 0, 0, 105, 73);
  Exponential = Place(new QRadioButton(QStringLiteral("E"), Panel1), "Exponential", 56, 16, 41, 17);
  PolyExpon = Place(new QRadioButton(QStringLiteral("PE"), Panel1), "PolyExpon", 56, 32, 41, 17);
  PolyExpSum = Place(new QRadioButton(QStringLiteral("PES"), Panel1), "PolyExpSum", 56, 48, 41, 17);
  SetTextColour(PolyExpSum, colour::Blue);
  // The group makes the three formulas exclude one another. The check boxes made next stay outside
  // it, so any number of them can be ticked along with one formula.
  auto* formulas = new QButtonGroup(this);
  for (QRadioButton* b : {Exponential, PolyExpon, PolyExpSum}) formulas->addButton(b);
  Exponential->setChecked(true);

  CheckBox1 = Place(new QCheckBox(QStringLiteral("(1+6)'"), Panel1), "CheckBox1", 8, 16, 49, 17);
  CheckBox2 = Place(new QCheckBox(QStringLiteral("(2)'"), Panel1), "CheckBox2", 8, 33, 49, 16);
  CheckBox3 = Place(new QCheckBox(QStringLiteral("(3-:-5)'"), Panel1), "CheckBox3", 8, 48, 49, 17);
  for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) SetTextColour(c, colour::Blue);

  QFont bold13 = font();
  // A size in pixels does not follow the font scaling of the screen as points do, which keeps the
  // text in step with the fixed geometry.
  bold13.setPixelSize(13);
  bold13.setBold(true);
  Label1 = new QLabel(QStringLiteral("Time:"), Panel1);
  Label1->setFont(bold13);
  SetTextColour(Label1, colour::Navy);
  PlaceLabel(Label1, "Label1", 0, 72);
  LTime = new DoubleClickLabel(QStringLiteral("0"), Panel1);
  LTime->setFont(bold13);
  LTime->setObjectName(QStringLiteral("LTime"));
  // Wide enough for any step count, so the label never has to grow.
  LTime->setGeometry(40, 72, 64, QFontMetrics(bold13).height());

  DtLabel = PlaceLabel(new QLabel(QStringLiteral("dt="), Panel1), "DtLabel", 0, 92);
  // One filter is shared by EditDT and the fifteen group fields; the window owns it.
  keyFilter_ = new ParameterKeyFilter(this);
  EditDT = Place(new ParameterField(keyFilter_, Panel1), "EditDT", 16, 88, 49, 21);
  EditDT->setText(QStringLiteral("0"));

  Cool = Place(new QCheckBox(QStringLiteral("Cool"), Panel1), "Cool", 64, 88, 49, 17);
  {
    // A button fills its background with the Button role.
    QPalette p = Cool->palette();
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    // palette() gives a copy, so the changed colours take effect only when it is set back.
    Cool->setPalette(p);
    Cool->setAutoFillBackground(true);
  }

  Null00 = Place(new QToolButton(Panel1), "Null00", 96, 104, 17, 23);
  Null00->setText(QStringLiteral("0"));
  Null00->setFont(DesignFont(DesignFace::Arial, 16, true));
  Null00->setToolTip(QStringLiteral("Make null of velocity"));
  // A click leaves the keyboard focus where it was. If the button took it from the commentary
  // memo, the click would count as leaving the memo and could bring up the question to save.
  Null00->setFocusPolicy(Qt::NoFocus);

  ShapeLime = Place(new LampShape(colour::Lime, Panel1), "ShapeLime", 94, 129, 19, 21);
  ShapeRed = Place(new LampShape(colour::Maroon, Panel1), "ShapeRed", 118, 129, 19, 21);

  Go = Place(new QPushButton(QStringLiteral("Go"), Panel1), "Go", 91, 152, 54, 25);
  Go->setIconSize(QSize(12, 12));
  setGoKind(GoKind::Ok);
  // A disabled button sends no clicks, so GoClick cannot be reached through it until the button is
  // enabled elsewhere.
  Go->setEnabled(false);

  ShowList = Place(new QCheckBox(QStringLiteral("Show Listing"), Panel1), "ShowList", 152, 120, 81, 17);
  ShowList->setChecked(true);

  TrackBar = Place(new QSlider(Qt::Horizontal, Panel1), "TrackBar", 144, 144, 97, 33);
  // Eleven positions with the start in the middle; a page step moves the slider by two, from 5 to
  // 7 for example.
  TrackBar->setRange(0, 10);
  TrackBar->setValue(5);
  TrackBar->setPageStep(2);
  TrackBar->setTickPosition(QSlider::TicksBelow);
  TrackBar->setTickInterval(1);
  TrackBar->setToolTip(QStringLiteral("Amplitude"));
}

// Builds the buttons from a table, three rows 24 pixels apart with 22-pixel buttons, which leaves
// two pixels between rows. A new button needs an entry here and a connection in connectControls.
void TMainForm::createViewButtons() {
  // The symbol font's arrows as Unicode arrows: 0xEC and 0xED the two
  // diagonals of the zoom buttons, 0xF6 and 0xF7 the other two diagonals,
  // 0xF1, 0xF2, 0xEF, 0xF0 up, down, left, right.
  struct Button {
    // The address of the window's member pointer, through which the loop stores the button it has
    // made. Every entry must name a different member, or the later button would replace the
    // earlier one.
    QToolButton** member;
    const char* name;
    int x, y, width;
    const char16_t* caption;
    int pixels;
  };
  const Button buttons[] = {
      {&DaoBack, "DaoBack", 4, 107, 37, u"\u2196", 19},   {&DaoTeta, "DaoTeta", 44, 107, 23, u"\u2191", 19},
      {&DaoPsi, "DaoPsi", 68, 107, 23, u"\u2197", 19},    {&DaoPhi, "DaoPhi", 20, 131, 23, u"\u2190", 16},
      {&DaoStop, "DaoStop", 44, 131, 23, u"", 19},        {&DaoPhi1, "DaoPhi1", 68, 131, 23, u"\u2192", 16},
      {&DaoForvard, "DaoForvard", 4, 155, 37, u"\u2198", 19}, {&DaoTeta1, "DaoTeta1", 44, 155, 23, u"\u2193", 19},
      {&DaoPsi1, "DaoPsi1", 68, 155, 23, u"\u2199", 19},
  };
  for (const Button& b : buttons) {
    auto* button = Place(new QToolButton(Panel1), b.name, b.x, b.y, b.width, 22);
    button->setText(QString::fromUtf16(b.caption));
    button->setFont(DesignFont(DesignFace::Arrows, b.pixels));
    // As with Null00, steering the view must not take the focus from a field or memo being edited.
    button->setFocusPolicy(Qt::NoFocus);
    *b.member = button;
  }
}

// Lays out three groups side by side, five fields each, and gives every group the same starting
// texts. The order of groupFields_ is fixed here: the index passed to groupFieldExit relies on it,
// and kNames must follow the same order.
void TMainForm::createParameterFields() {
  static const char* const kNames[15] = {"EditA1", "EditB1", "EditC1", "EditD1", "EditF1",
                                         "EditA2", "EditB2", "EditC2", "EditD2", "EditF2",
                                         "EditA3", "EditB3", "EditC3", "EditD3", "EditF3"};
  static const char* const kStartTexts[5] = {"1", "1", "2", "3", "4"};
  static const char* const kRowLabels[5] = {"A1", "B1", "C1", "D1", "F1"};
  const Rgb groupColours[3] = {colour::Lime, colour::Yellow, colour::Red};
  for (int group = 0; group < 3; ++group) {
    for (int row = 0; row < 5; ++row) {
      // Group 1, row 2 gives 1 * 5 + 2 = 7: the field EditC2 at x 176, y 48, with the text "2" on
      // yellow.
      const int i = group * 5 + row;
      auto* field = Place(new ParameterField(keyFilter_, Panel1), kNames[i], 136 + 40 * group, 24 * row, 25, 21);
      field->setText(QString::fromLatin1(kStartTexts[row]));
      SetFieldColours(field, groupColours[group]);
      groupFields_[i] = field;
    }
  }
  for (int row = 0; row < 5; ++row) {
    // Eight pixels below the top of the row's fields. Across, the captions read for example A1, 2,
    // 3: the first stands 16 pixels left of its field at 136, the others 8 pixels left of those at
    // 176 and 216.
    const int y = 8 + 24 * row;
    PlaceLabel(new QLabel(QString::fromLatin1(kRowLabels[row]), Panel1), kRowLabels[row], 120, y);
    PlaceLabel(new QLabel(QStringLiteral("2"), Panel1), "", 168, y);
    PlaceLabel(new QLabel(QStringLiteral("3"), Panel1), "", 208, y);
  }
  // The fields lie above their labels.
  for (ParameterField* f : groupFields_) f->raise();
}

void TMainForm::createMenus() {
  // Makes one action and stores it in the window's member. With a menu, the menu owns the action;
  // without one the window does, and addAction is then needed because Qt heeds a shortcut only for
  // an action that belongs to a widget. An empty key sequence gives no shortcut.
  auto item = [this](QMenu* menu, QAction** member, const char* name, const QString& text, const QKeySequence& key) {
    QAction* a = menu ? menu->addAction(text) : new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    if (!menu) addAction(a);  // a hidden menu's items: shortcuts only
    *member = a;
    return a;
  };

  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("File1"));
  item(file, &New1, "New1", QStringLiteral("New"), QKeySequence(Qt::Key_F2));
  item(file, &Open1, "Open1", QStringLiteral("Open"), QKeySequence(Qt::Key_F3));
  item(file, &Save1, "Save1", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  item(file, &Saveas1, "Saveas1", QStringLiteral("Save As ..."), QKeySequence());
  item(file, &ExportPicture1, "ExportPicture1", QStringLiteral("Export Picture..."), QKeySequence());
  item(file, &ExportListing1, "ExportListing1", QStringLiteral("Export Listing..."), QKeySequence());
  file->addSeparator();
  item(file, &Exit1, "Exit1", QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_X));

  QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
  // Code that adds to this menu later looks it up by this object name, so a change of the string
  // has to be made there too.
  view->setObjectName(QStringLiteral("View1"));
  Images = view->addMenu(QStringLiteral("Show Images"));
  Images->setObjectName(QStringLiteral("Images"));
  item(Images, &Daons1, "Daons1", QStringLiteral("Taons"), QKeySequence(Qt::Key_F5));
  item(Images, &Spiral1, "Spiral1", QStringLiteral("Spiral"), QKeySequence());
  item(view, &ShowSpin, "ShowSpin", QStringLiteral("ShowSpin"), QKeySequence(Qt::Key_F6));
  item(view, &ShowNumbersOfPoints, "ShowNumbersOfPoints", QStringLiteral("Show Numbers of Points"),
       QKeySequence(Qt::Key_F7));
  item(view, &MoveToCenter1, "MoveToCenter", QStringLiteral("Move to center"), QKeySequence(Qt::Key_F8));
  // Qt switches the tick of a checkable item before it sends triggered, so the handlers of these
  // two find the new state already in place.
  ShowSpin->setCheckable(true);
  ShowNumbersOfPoints->setCheckable(true);

  // "Manager": never shown, its items work through their shortcuts.
  item(nullptr, &Left1, "Left1", QStringLiteral("Left"), QKeySequence(Qt::CTRL | Qt::Key_Left));
  item(nullptr, &Right1, "Right1", QStringLiteral("Right"), QKeySequence(Qt::CTRL | Qt::Key_Right));
  item(nullptr, &Up1, "Up1", QStringLiteral("Up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
  item(nullptr, &Down1, "Down1", QStringLiteral("Down"), QKeySequence(Qt::CTRL | Qt::Key_Down));

  QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
  help->setObjectName(QStringLiteral("Help"));
  item(help, &Help1, "Help1", QStringLiteral("English Help"), QKeySequence(Qt::Key_F1));
  item(help, &RusHelp, "RusHelp", QStringLiteral("Russian Help"), QKeySequence(Qt::CTRL | Qt::Key_F1));
  item(help, &PolHelp, "PolHelp", QStringLiteral("Poland Help"), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  item(help, &About1, "About1", QStringLiteral("About"), QKeySequence());

}

// Comes after createControls has made the controls, and is to run once, since repeated connections
// add up. The window is the receiver throughout, so Qt drops a connection when either end is
// destroyed.
void TMainForm::connectControls() {
  connect(Go, &QPushButton::clicked, this, &TMainForm::GoClick);
  connect(LTime, &DoubleClickLabel::doubleClicked, this, &TMainForm::LTimeDblClick);
  connect(EditDT, &ParameterField::left, this, &TMainForm::EditDTExit);
  // The index is captured by value; captured by reference it would refer to a loop variable that
  // is gone when the signal comes. The last field, EditF3, reports 14.
  for (int i = 0; i < 15; ++i) connect(groupFields_[i], &ParameterField::left, this, [this, i] { groupFieldExit(i); });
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
  Comment->installEventFilter(this);  // its focus leaving: CommentExit

  connect(New1, &QAction::triggered, this, &TMainForm::New1Click);
  connect(Open1, &QAction::triggered, this, &TMainForm::Open1Click);
  connect(Save1, &QAction::triggered, this, &TMainForm::Save1Click);
  connect(Saveas1, &QAction::triggered, this, &TMainForm::Saveas1Click);
  connect(ExportPicture1, &QAction::triggered, this, &TMainForm::ExportPicture1Click);
  connect(ExportListing1, &QAction::triggered, this, &TMainForm::ExportListing1Click);
  connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
  connect(Daons1, &QAction::triggered, this, &TMainForm::Daons1Click);
  connect(Spiral1, &QAction::triggered, this, &TMainForm::Spiral1Click);
  connect(ShowSpin, &QAction::triggered, this, &TMainForm::ShowSpinClick);
  connect(ShowNumbersOfPoints, &QAction::triggered, this, &TMainForm::ShowNumbersOfPointsClick);
  connect(MoveToCenter1, &QAction::triggered, this, &TMainForm::MoveToCenterClick);
  connect(Left1, &QAction::triggered, this, &TMainForm::Left1Click);
  connect(Right1, &QAction::triggered, this, &TMainForm::Right1Click);
  connect(Up1, &QAction::triggered, this, &TMainForm::Up1Click);
  connect(Down1, &QAction::triggered, this, &TMainForm::Down1Click);
  connect(Help1, &QAction::triggered, this, &TMainForm::Help1Click);
  connect(RusHelp, &QAction::triggered, this, &TMainForm::RusHelpClick);
  connect(PolHelp, &QAction::triggered, this, &TMainForm::PolHelpClick);
  connect(About1, &QAction::triggered, this, &TMainForm::About1Click);

  connect(canvas_, &CanvasWidget::realPaint, this, &TMainForm::FormPaint);
  connect(canvas_, &CanvasWidget::mousePressed, this, &TMainForm::FormMouseDown);
  connect(canvas_, &CanvasWidget::mouseReleased, this, &TMainForm::FormMouseUp);

  // In milliseconds, a little over three ticks a second. The timer is not single-shot, so it goes
  // on until it is stopped.
  Timer.setInterval(300);
  connect(&Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
  Timer.start();
}

// Called whenever the client area gets a new size. Only the two panels and the canvas are moved;
// the controls inside the panels keep their places.
void TMainForm::layoutClientArea() {
  // `Pan` is aligned to the bottom at full width, `Panel1` to Pan's right
  // edge inside its bevel; the drawing area is everything above Pan.
  if (!Pan || !Panel1) return;  // still being built
  const int w = client_->width(), h = client_->height();
  // With a client area of 800 x 600, Pan comes to y 418 at full width, Panel1 to x 556 within it
  // with a height of 180, and the canvas gets 800 x 418.
  Pan->setGeometry(0, h - kPanHeight, w, kPanHeight);
  Panel1->setGeometry(w - kBevel - kPanel1Width, kBevel, kPanel1Width, kPanHeight - 2 * kBevel);
  // A client area lower than Pan would give a negative height: at 150 it would be -32. The canvas
  // gets 0 instead, the case ExportPicture1Click tests for, while Pan moves up past the top edge
  // and stays aligned at the bottom.
  canvas_->setGeometry(0, 0, w, std::max(h - kPanHeight, 0));
  // Last, so that it runs with the canvas already at its new size.
  FormResize();
}

}  // namespace orb
