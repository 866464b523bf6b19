// What the taon editor looks like: every control at its place, size,
// caption and look.
#include "ui/EditDlgUi.h"

#include <optional>

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>

#include "model/LawParameters.h"
#include "ui/DesignStyle.h"
#include "ui/DistanceCalculator.h"
#include "ui/EditorTableModel.h"
#include "ui/ParameterKeyFilter.h"

namespace orb {

namespace {

// The picture beside "&Yes": a green tick.
QPixmap YesGlyph() {
  QPixmap pixmap(16, 16);
  // A new QPixmap holds undefined pixels, so it is cleared to transparent before the tick is
  // drawn; the button's own background then shows around it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ToQColor(colour::Green), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  return pixmap;
}

}  // namespace

// Builds the controls in an order that matters: the key filter first, because the parameter and
// taon builders install it on their fields, then the blocks themselves. TEditDlg calls this before
// it connects any handler, so values set here reach none of them. The texts given to the fields
// are placeholders until FormPaint loads the state.
void EditDlgUi::setupUi(QDialog* dialog, UserPrompts& prompts) {
  dialog->setObjectName(QStringLiteral("EditDlg"));
  dialog->setWindowTitle(QStringLiteral(" Editing of gravon's or taon's values"));
  dialog->setFont(DialogFont());
  // Every control is placed by absolute pixels and no layout moves them, so the size is fixed. The
  // bottom buttons end at 418 + 26 = 444 of 447.
  dialog->setFixedSize(787, 447);
  // Window flags are set before the dialog is first shown: Qt hides a visible window whose flags
  // change.
  dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  dialog->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

  keyFilter_ = new ParameterKeyFilter(dialog);

  buildParameters(dialog);
  buildTaonBlock(dialog);
  buildCalculators(dialog, prompts);

  AddLabel(dialog, {}, QStringLiteral("Differential of time"), 16, 200, DialogFont());
  AddLabel(dialog, {}, QStringLiteral("dt="), 16, 221, DialogFont(10));
  EditDT = Place(new QLineEdit(QStringLiteral("0,01"), dialog), "EditDT", 32, 216, 65, 21);
  EditDT->installEventFilter(keyFilter_);

  AddLabel(dialog, {}, QStringLiteral("FileName"), 16, 400, DialogFont(10), colour::Navy);
  EditFileName = Place(new QLineEdit(dialog), "EditFileName", 8, 419, 593, 24);
  EditFileName->setFont(DialogFont(8, true));
  // Display only: FormPaint and Save As set the name, and typing cannot change it.
  EditFileName->setReadOnly(true);
  SetTextColour(EditFileName, colour::Blue);

  OKBtn = Place(new QPushButton(QStringLiteral("OK"), dialog), "OKBtn", 623, 418, 75, 26);
  CancelBtn = Place(new QPushButton(QStringLiteral("Cancel"), dialog), "CancelBtn", 703, 418, 75, 26);
  // Enter in a field or in the table activates OK; a button with the focus
  // takes Enter itself (every push button of a dialog is auto-default).
  OKBtn->setDefault(true);
}

// Builds three coloured columns of parameter fields, one per group, with the group's range under
// each. The fields go into parameterFields_ in the order of LawParameters; FormPaint and
// ReadParameterFields pair the two arrays by index, so that order must be kept.
void EditDlgUi::buildParameters(QDialog* dialog) {
  AddLabel(dialog, {}, QStringLiteral("Parametrs"), 416, 0, DialogFont());
  static constexpr int kLeft[3] = {408, 536, 664};
  static constexpr Rgb kColours[3] = {colour::Lime, colour::Yellow, colour::Red};
  for (int group = 0; group < 3; ++group) {
    for (std::size_t row = 0; row < GroupParameterCount; ++row) {
      // Groups lie one after another in LawParameters: with five to a group, group 1, row 2 gives
      // 1 * 5 + 2 = 7.
      const std::size_t i = static_cast<std::size_t>(group) * GroupParameterCount + row;
      const QString name = QString::fromLatin1(LawParameters[i].name);
      const int left = kLeft[group];
      // Rows are 24 pixels apart, so the fifth starts at 16 + 24 * 4 = 112 and ends at 133, just
      // above the range fields at 136.
      const int top = 16 + 24 * static_cast<int>(row);
      AddLabel(dialog, {}, name, left - 16, top + 8, DialogFont());
      QLineEdit* field =
          Place(new QLineEdit(QStringLiteral("0"), dialog), QStringLiteral("Edit") + name, left, top, 97, 21);
      SetFieldColours(field, kColours[group]);
      parameterFields_[i] = field;
    }
  }
  // EditA1 ... EditD1 filter keys; EditF1 and the fields of groups 2 and 3 do not.
  for (int row = 0; row < 4; ++row) parameterFields_[row]->installEventFilter(keyFilter_);

  // The group ranges, shown for reference only.
  static constexpr const char* kRanges[3] = {"1   -:-  30", "31 -:- 50", "51 -:- 60"};
  static constexpr Rgb kRangeText[3] = {colour::Blue, colour::Blue, colour::Black};
  for (int group = 0; group < 3; ++group) {
    const int left = kLeft[group];
    AddLabel(dialog, {}, QStringLiteral("for"), left, 140, DialogFont());
    QLineEdit* range = Place(new QLineEdit(QString::fromLatin1(kRanges[group]), dialog),
                             QStringLiteral("GroupRange%1").arg(group + 1), left + 24, 136, 49, 21);
    range->setReadOnly(true);
    range->setCursorPosition(0);
    // 10 pixels: the range's text fits its 49 pixels whole, with no "…".
    QFont rangeFont = DialogFont();
    rangeFont.setPixelSize(10);
    range->setFont(rangeFont);
    SetFieldColours(range, kColours[group], kRangeText[group]);
  }
}

// Builds the table and the block for one taon. The table's current row selects the taon, and the
// block's texts go back into the state only through SubmitClick.
void EditDlgUi::buildTaonBlock(QDialog* dialog) {
  tableModel_ = new EditorTableModel(dialog);
  DaonsTable = Place(new QTableView(dialog), "DaonsTable", 386, 162, 397, 250);
  DaonsTable->setModel(tableModel_);
  // The model's own row 0 and column 0 carry the captions and taon numbers, so Qt's headers are
  // hidden and table row k is taon k.
  DaonsTable->horizontalHeader()->hide();
  DaonsTable->verticalHeader()->hide();
  // The style's minimum section size could exceed the 18-pixel rows wanted here, so it is lowered.
  DaonsTable->horizontalHeader()->setMinimumSectionSize(1);
  DaonsTable->verticalHeader()->setMinimumSectionSize(1);
  // The four columns FillEditorTable writes take 4 * 92 = 368 of the 397 pixels, which leaves room
  // for the vertical scroll bar.
  DaonsTable->horizontalHeader()->setDefaultSectionSize(92);
  DaonsTable->verticalHeader()->setDefaultSectionSize(18);
  DaonsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DaonsTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DaonsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DaonsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Cells take no typing, so a double click is free to switch between positions and velocities.
  DaonsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DaonsTable->setSelectionMode(QAbstractItemView::SingleSelection);
  DaonsTable->setSelectionBehavior(QAbstractItemView::SelectItems);
  DaonsTable->setWordWrap(false);
  // Starts on taon 1. This must follow setModel, which gives the view the selection model that
  // TEditDlg later connects to.
  DaonsTable->setCurrentIndex(tableModel_->index(1, 1));

  AddLabel(dialog, {}, QStringLiteral("Gravon or Taon"), 240, 168, DialogFont(10), colour::Navy);
  // SubmitClick parses this label's text to learn which taon to write, so it must stay a plain
  // integer.
  NumberOfTaon = AddLabel(dialog, "NumberOfTaon", QStringLiteral("1"), 344, 165, DialogFont(12, true));
  // ShowTaonInEditor calls adjustSize on the label; the minimum keeps it from shrinking below 30
  // pixels for a single digit.
  NumberOfTaon->setMinimumWidth(30);
  AddLabel(dialog, {}, QStringLiteral("Coordinats"), 240, 184, DialogFont());
  AddLabel(dialog, {}, QStringLiteral("VeloCity"), 240, 272, DialogFont());

  const auto taonField = [this, dialog](const char* name, const char* caption, int top) {
    AddLabel(dialog, {}, QString::fromLatin1(caption), 224, top + 4, DialogFont());
    QLineEdit* field = Place(new QLineEdit(QStringLiteral("0"), dialog), name, 240, top, 121, 21);
    field->installEventFilter(keyFilter_);
    return field;
  };
  EditX = taonField("EditX", "X =", 200);
  EditY = taonField("EditY", "Y =", 224);
  EditZ = taonField("EditZ", "Z =", 248);
  // Top to bottom V, U, W: the field labelled "V =" holds the x-velocity U,
  // the one labelled "U =" the y-velocity V.
  EditV = taonField("EditV", "V =", 288);
  EditU = taonField("EditU", "U =", 312);
  EditW = taonField("EditW", "W =", 336);

  // Mirrors TaonPresent: SubmitClick stores 1 or 0 from it, after all six numbers were read.
  DaoTrue = new QCheckBox(QStringLiteral("There is Gravon or Taon"), dialog);
  DaoTrue->setObjectName(QStringLiteral("DaoTrue"));
  DaoTrue->move(224, 368);
  DaoTrue->adjustSize();

  Submit = Place(new QPushButton(QIcon(YesGlyph()), QStringLiteral("&Yes"), dialog), "Submit", 224, 387, 65, 25);
  Saveas = Place(new QPushButton(QStringLiteral("Save As"), dialog), "Saveas", 296, 387, 67, 25);
}

// Places the four calculators and gives each a copy of one reader. The reader looks into the table
// model at the moment of the click, so a calculator measures whatever the table lists then,
// positions or velocities.
void EditDlgUi::buildCalculators(QDialog* dialog, UserPrompts& prompts) {
  AddLabel(dialog, {}, QStringLiteral("S e r i a l   n u m b e r   o f   g r a v o n s   o r   t a o n s"), 8, 0,
           DialogFont(8, true))
      ->resize(320, 13);
  const QString stars = QStringLiteral("**********************************");
  AddLabel(dialog, {}, stars, 8, 80, DialogFont(8, true), colour::Blue)->resize(171, 13);
  AddLabel(dialog, {}, stars, 192, 80, DialogFont(8, true), colour::Blue)->resize(171, 13);

  // The calculators read the table's texts: cells beyond the last row are
  // empty, a negative row is refused.
  const CellTextReader cellText = [this](int column, int row) -> std::optional<QString> {
    // No value makes ReadRow stop with "Grid index out of range".
    if (row < 0 || column < 0) return std::nullopt;
    if (row >= EditorTableModel::Rows || column >= EditorTableModel::Columns) return QString();
    // The cell is addressed column first, as in setCell, while the model's index() takes the row
    // first.
    return tableModel_->cell(column, row);
  };
  // Calculators 1 and 2 stand in the left column, 3 and 4 in the right. Each is 72 + 97 = 169
  // pixels wide, so the left ones end at 177, short of 192.
  const QPoint origins[4] = {{8, 16}, {8, 96}, {192, 16}, {192, 96}};
  for (int n = 0; n < 4; ++n) {
    // The number, counted from 1, ends up in captions and object names, such as "EditCal1Part1".
    // The dialog is the parent and deletes the calculators.
    calculators_[n] = new DistanceCalculator(n + 1, origins[n], dialog, cellText, prompts);
  }
}

}  // namespace orb
