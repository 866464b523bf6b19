#include "ui/EditDlg.h"

#include <utility>

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QWindow>

#include "ui/DistanceCalculator.h"
#include "ui/LocaleNumbers.h"
#include "ui/ParameterKeyFilter.h"
#include "ui/SessionMessageBox.h"
#include "ui/UserPrompts.h"

namespace orb {

// The editor's table as text cells: row 0 and column 0 are header cells that
// can be neither selected nor edited, the other cells are read-only values.
class EditorTableModel : public QAbstractTableModel {
 public:
  static constexpr int Rows = MaxTaons + 1;
  static constexpr int Columns = 4;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Rows; }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : Columns;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const bool header = index.row() == 0 || index.column() == 0;
    switch (role) {
      case Qt::DisplayRole:
        return cells_[index.row()][index.column()];
      case Qt::BackgroundRole:
        if (header) return QGuiApplication::palette().button();
        return {};
      case Qt::ForegroundRole:
        // Header cells are disabled so that the cursor never lands on them;
        // their text keeps the normal colour all the same.
        if (header) return QBrush(Qt::black);
        return {};
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || index.row() == 0 || index.column() == 0) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  QString cell(int column, int row) const { return cells_[row][column]; }

  void setCell(int column, int row, const QString& text) {
    if (cells_[row][column] == text) return;
    cells_[row][column] = text;
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
  }

 private:
  std::array<std::array<QString, Columns>, Rows> cells_{};
};

namespace {

const QColor Lime(0x00, 0xFF, 0x00);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Blue(0x00, 0x00, 0xFF);

// The fifteen law parameters in their stored order A1, B1, C1, D1, F1, A2 ... F3.
std::array<Extended*, 15> ParameterRefs(Global& g) {
  return {&g.A1, &g.B1, &g.C1, &g.D1, &g.F1, &g.A2, &g.B2, &g.C2,
          &g.D2, &g.F2, &g.A3, &g.B3, &g.C3, &g.D3, &g.F3};
}

QFont DialogFont(int points = 8, bool bold = false) {
  QFont font;
  // Where the classic face is missing, a face of the same narrow metrics
  // keeps the captions within the places they were laid out for.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans")});
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top, int points = 8, bool bold = false,
                 const QColor& colour = Qt::black) {
  auto* label = new QLabel(text, parent);
  label->setFont(DialogFont(points, bold));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* AddField(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    int height = 21) {
  auto* field = new QLineEdit(text, parent);
  field->setObjectName(name);
  field->setGeometry(left, top, width, height);
  return field;
}

void SetFieldColours(QLineEdit* field, const QColor& background, const QColor& text = Qt::black) {
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, text);
  field->setPalette(palette);
}

// The picture beside "&Yes": a green tick.
QPixmap YesGlyph() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  return pixmap;
}

}  // namespace

TEditDlg::TEditDlg(Global& g, std::function<bool()> taoscopeSelected, UserPrompts& prompts,
                   SceneFileDialogs& dialogs, QString startFilePath, QWidget* parent)
    : QDialog(parent),
      g_(g),
      taoscopeSelected_(std::move(taoscopeSelected)),
      prompts_(prompts),
      dialogs_(dialogs),
      startFilePath_(std::move(startFilePath)),
      session_(g_, startFilePath_.toStdString()) {
  setObjectName(QStringLiteral("EditDlg"));
  setWindowTitle(QStringLiteral(" Editing of gravon's or taon's values"));
  setFont(DialogFont());
  setFixedSize(787, 447);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

  keyFilter_ = new ParameterKeyFilter(this);

  buildParameters();
  buildTaonBlock();
  buildCalculators();

  AddLabel(this, QStringLiteral("Differential of time"), 16, 200);
  AddLabel(this, QStringLiteral("dt="), 16, 221, 10);
  EditDT = AddField(this, QStringLiteral("EditDT"), QStringLiteral("0,01"), 32, 216, 65);
  EditDT->installEventFilter(keyFilter_);

  AddLabel(this, QStringLiteral("FileName"), 16, 400, 10, false, Navy);
  EditFileName = AddField(this, QStringLiteral("EditFileName"), QString(), 8, 419, 593, 24);
  EditFileName->setFont(DialogFont(8, true));
  EditFileName->setReadOnly(true);
  SetFieldColours(EditFileName, QGuiApplication::palette().color(QPalette::Base), Blue);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setGeometry(623, 418, 75, 26);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(703, 418, 75, 26);

  // Enter in a field or in the table activates OK; a button with the focus
  // takes Enter itself (every push button of a dialog is auto-default).
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    // OK ends the dialog with OK whatever its handler achieves.
    setResult(QDialog::Accepted);
    OKBtnClick();
    done(QDialog::Accepted);
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(Submit, &QPushButton::clicked, this, &TEditDlg::SubmitClick);
  connect(Saveas, &QPushButton::clicked, this, &TEditDlg::SaveasClick);
}

TEditDlg::~TEditDlg() = default;

void TEditDlg::buildParameters() {
  AddLabel(this, QStringLiteral("Parametrs"), 416, 0);
  static const char* const kNames[5] = {"A", "B", "C", "D", "F"};
  static const int kLeft[3] = {408, 536, 664};
  const QColor colour[3] = {Lime, Yellow, Red};
  for (int group = 0; group < 3; ++group) {
    for (int row = 0; row < 5; ++row) {
      const QString name = QString::fromLatin1(kNames[row]) + QString::number(group + 1);
      const int left = kLeft[group];
      const int top = 16 + 24 * row;
      AddLabel(this, name, left - 16, top + 8);
      QLineEdit* field = AddField(this, QStringLiteral("Edit") + name, QStringLiteral("0"), left, top, 97);
      SetFieldColours(field, colour[group]);
      parameterFields_[group * 5 + row] = field;
    }
  }
  // EditA1 ... EditD1 filter keys; EditF1 and the fields of groups 2 and 3 do not.
  for (int row = 0; row < 4; ++row) parameterFields_[row]->installEventFilter(keyFilter_);

  // The group ranges, shown for reference only.
  static const char* const kRanges[3] = {"1   -:-  30", "31 -:- 50", "51 -:- 60"};
  const QColor rangeText[3] = {Blue, Blue, Qt::black};
  for (int group = 0; group < 3; ++group) {
    const int left = kLeft[group];
    AddLabel(this, QStringLiteral("for"), left, 140);
    QLineEdit* range = AddField(this, QStringLiteral("GroupRange%1").arg(group + 1),
                                QString::fromLatin1(kRanges[group]), left + 24, 136, 49);
    range->setReadOnly(true);
    range->setCursorPosition(0);
    SetFieldColours(range, colour[group], rangeText[group]);
  }
}

void TEditDlg::buildTaonBlock() {
  tableModel_ = new EditorTableModel(this);
  DaonsTable = new QTableView(this);
  DaonsTable->setObjectName(QStringLiteral("DaonsTable"));
  DaonsTable->setGeometry(386, 162, 397, 250);
  DaonsTable->setModel(tableModel_);
  DaonsTable->horizontalHeader()->hide();
  DaonsTable->verticalHeader()->hide();
  DaonsTable->horizontalHeader()->setMinimumSectionSize(1);
  DaonsTable->verticalHeader()->setMinimumSectionSize(1);
  DaonsTable->horizontalHeader()->setDefaultSectionSize(92);
  DaonsTable->verticalHeader()->setDefaultSectionSize(18);
  DaonsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DaonsTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DaonsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DaonsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DaonsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DaonsTable->setSelectionMode(QAbstractItemView::SingleSelection);
  DaonsTable->setSelectionBehavior(QAbstractItemView::SelectItems);
  DaonsTable->setWordWrap(false);
  DaonsTable->viewport()->installEventFilter(this);
  DaonsTable->setCurrentIndex(tableModel_->index(1, 1));
  // Mouse (click or drag) and keyboard all move the current cell; the taon
  // block follows the row being selected.
  connect(DaonsTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { showTaonRowChange(current.row()); });

  AddLabel(this, QStringLiteral("Gravon or Taon"), 240, 168, 10, false, Navy);
  NumberOfTaon = AddLabel(this, QStringLiteral("1"), 344, 165, 12, true);
  NumberOfTaon->setObjectName(QStringLiteral("NumberOfTaon"));
  NumberOfTaon->setMinimumWidth(30);
  AddLabel(this, QStringLiteral("Coordinats"), 240, 184);
  AddLabel(this, QStringLiteral("VeloCity"), 240, 272);

  const auto taonField = [this](const char* name, const char* caption, int top) {
    AddLabel(this, QString::fromLatin1(caption), 224, top + 4);
    QLineEdit* field = AddField(this, QString::fromLatin1(name), QStringLiteral("0"), 240, top, 121);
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

  DaoTrue = new QCheckBox(QStringLiteral("There is Gravon or Taon"), this);
  DaoTrue->setObjectName(QStringLiteral("DaoTrue"));
  DaoTrue->move(224, 368);
  DaoTrue->adjustSize();

  Submit = new QPushButton(QIcon(YesGlyph()), QStringLiteral("&Yes"), this);
  Submit->setObjectName(QStringLiteral("Submit"));
  Submit->setGeometry(224, 387, 65, 25);
  Saveas = new QPushButton(QStringLiteral("Save As"), this);
  Saveas->setObjectName(QStringLiteral("Saveas"));
  Saveas->setGeometry(296, 387, 67, 25);
}

void TEditDlg::buildCalculators() {
  AddLabel(this, QStringLiteral("S e r i a l   n u m b e r   o f   g r a v o n s   o r   t a o n s"), 8, 0, 8,
           true)
      ->resize(320, 13);
  const QString stars = QStringLiteral("**********************************");
  AddLabel(this, stars, 8, 80, 8, true, Blue)->resize(171, 13);
  AddLabel(this, stars, 192, 80, 8, true, Blue)->resize(171, 13);

  // The calculators read the table's texts: cells beyond the last row are
  // empty, a negative row is refused.
  const CellTextReader cellText = [this](int column, int row) -> std::optional<QString> {
    if (row < 0 || column < 0) return std::nullopt;
    if (row >= EditorTableModel::Rows || column >= EditorTableModel::Columns) return QString();
    return tableModel_->cell(column, row);
  };
  const QPoint origins[4] = {{8, 16}, {8, 96}, {192, 16}, {192, 96}};
  for (int n = 0; n < 4; ++n) {
    calculators_[n] = new DistanceCalculator(n + 1, origins[n], this, cellText, prompts_);
  }
}

void TEditDlg::FillEditorTable() {
  if (EditListVelocities) {
    tableModel_->setCell(0, 0, QStringLiteral("Velo"));
    tableModel_->setCell(1, 0, QStringLiteral("u(x)"));
    tableModel_->setCell(2, 0, QStringLiteral("u(y)"));
    tableModel_->setCell(3, 0, QStringLiteral("u(z)"));
  } else {
    tableModel_->setCell(0, 0, taoscopeSelected_() ? QStringLiteral("Taons") : QStringLiteral("Gravons"));
    tableModel_->setCell(1, 0, QStringLiteral("X"));
    tableModel_->setCell(2, 0, QStringLiteral("Y"));
    tableModel_->setCell(3, 0, QStringLiteral("Z"));
  }
  for (int k = 1; k <= MaxTaons; ++k) tableModel_->setCell(0, k, QString::number(k));
  for (int k = 1; k <= MaxTaons; ++k) {
    if (g_.TaonPresent[k] != 0) {
      tableModel_->setCell(1, k, NumberToText(EditListVelocities ? g_.U[k] : g_.X[k]));
      tableModel_->setCell(2, k, NumberToText(EditListVelocities ? g_.V[k] : g_.Y[k]));
      tableModel_->setCell(3, k, NumberToText(EditListVelocities ? g_.W[k] : g_.Z[k]));
    } else {
      for (int column = 1; column <= 3; ++column) tableModel_->setCell(column, k, QString());
    }
  }
}

void TEditDlg::ShowTaonInEditor() {
  const int row = DaonsTable->currentIndex().row();
  ShowTaonInEditor(row >= 1 ? row : 1);
}

void TEditDlg::ShowTaonInEditor(int row) {
  if (row < 1 || row > MaxTaons) return;
  const int k = row;
  NumberOfTaon->setText(QString::number(k));
  NumberOfTaon->adjustSize();
  EditX->setText(NumberToText(g_.X[k]));
  EditY->setText(NumberToText(g_.Y[k]));
  EditZ->setText(NumberToText(g_.Z[k]));
  EditV->setText(NumberToText(g_.U[k]));
  EditU->setText(NumberToText(g_.V[k]));
  EditW->setText(NumberToText(g_.W[k]));
  DaoTrue->setChecked(g_.TaonPresent[k] != 0);
}

void TEditDlg::FormPaint() {
  EditFileName->setText(QString::fromStdString(g_.SceneFileName));
  ShowTaonInEditor();
  EditDT->setText(NumberToText(g_.Dt));
  const std::array<Extended*, 15> parameters = ParameterRefs(g_);
  for (std::size_t i = 0; i < parameters.size(); ++i) parameterFields_[i]->setText(NumberToText(*parameters[i]));
  FillEditorTable();
}

void TEditDlg::showTaonRowChange(int row) {
  if (row < 1 || row > MaxTaons) return;
  ShowTaonInEditor(row);
  FillEditorTable();
}

void TEditDlg::DaonsTableDblClick() {
  EditListVelocities = !EditListVelocities;
  FillEditorTable();
}

bool TEditDlg::ConvertField(QLineEdit* field, Extended& target) {
  const std::optional<Extended> value = TextToNumber(field->text());
  if (!value && ShowsNonFiniteValue(field->text(), target)) return true;
  if (!value) {
    prompts_.showError(this, InvalidNumberText(field->text()));
    return false;
  }
  target = *value;
  return true;
}

void TEditDlg::SubmitClick() {
  bool ok = false;
  const int k = NumberOfTaon->text().toInt(&ok);
  if (!ok || k < 1 || k > MaxTaons) return;
  // Each value is stored as soon as it is read: a bad field stops the rest.
  if (!ConvertField(EditX, g_.X[k]) || !ConvertField(EditY, g_.Y[k]) || !ConvertField(EditZ, g_.Z[k]) ||
      !ConvertField(EditV, g_.U[k]) || !ConvertField(EditU, g_.V[k]) || !ConvertField(EditW, g_.W[k])) {
    return;
  }
  g_.TaonPresent[k] = DaoTrue->isChecked() ? 1 : 0;
  FillEditorTable();
}

bool TEditDlg::ReadParameterFields() {
  if (!ConvertField(EditDT, g_.Dt)) return false;
  const std::array<Extended*, 15> parameters = ParameterRefs(g_);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (!ConvertField(parameterFields_[i], *parameters[i])) return false;
  }
  return true;
}

QString TEditDlg::chooseSceneFile() {
  // The file dialog uncovers the editor when it closes, and the platform may
  // ask for that repaint before the dialog returns; a reload then would lose
  // the texts that OK and Save As are about to read.
  fileDialogOpen_ = true;
  const QString path = dialogs_.chooseSceneToSave(this);
  fileDialogOpen_ = false;
  return path;
}

void TEditDlg::OKBtnClick() {
  const QString path = chooseSceneFile();
  if (path.isEmpty()) return;
  if (!ReadParameterFields()) return;
  // The session names the scene only once it is written, then the start file.
  ShowSessionMessage(prompts_, this, session_.WriteEditedScene(path.toStdString()).message);
}

void TEditDlg::SaveasClick() {
  const QString path = chooseSceneFile();
  if (path.isEmpty()) return;
  EditFileName->setText(path);
  if (!ReadParameterFields()) return;
  ShowSessionMessage(prompts_, this, session_.WriteSceneCopy(path.toStdString()).message);
}

void TEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!exposeWatched_ && windowHandle() != nullptr) {
    exposeWatched_ = true;
    windowHandle()->installEventFilter(this);
    if (QScreen* screen = windowHandle()->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  FormPaint();
}

bool TEditDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DaonsTable->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    DaonsTableDblClick();
  } else if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() &&
             !fileDialogOpen_) {
    // The platform asks for the dialog's surface to be drawn again (it was
    // uncovered): the fields show the state once more.
    FormPaint();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace orb
