// The taon editor's behaviour: filling the table and the taon block from the
// state, and the handlers of its table and buttons.
#include "ui/EditDlg.h"


#include <functional>
#include <utility>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QWindow>

#include "model/LawParameters.h"
#include "ui/EditorTableModel.h"
#include "ui/FieldReader.h"
#include "ui/LocaleNumbers.h"
#include "ui/SceneNameText.h"
#include "ui/SessionMessageBox.h"
#include "ui/UserPrompts.h"

namespace {

// Ends an editor change when the handler that began it returns, whichever way it does.
class ChangeEnd {
 public:
  explicit ChangeEnd(std::function<void()> end) : end_(std::move(end)) {}
  ~ChangeEnd() { end_(); }
  ChangeEnd(const ChangeEnd&) = delete;
  ChangeEnd& operator=(const ChangeEnd&) = delete;

 private:
  std::function<void()> end_;
};

}  // namespace

namespace orb {

TEditDlg::TEditDlg(SceneSession& session, std::function<bool()> taoscopeSelected, UserPrompts& prompts,
                   SceneFileDialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      session_(session),
      g_(session.State()),
      taoscopeSelected_(std::move(taoscopeSelected)),
      prompts_(prompts),
      dialogs_(dialogs) {
  setupUi(this, prompts_);

  connect(OKBtn, &QPushButton::clicked, this, [this] {
    // OK ends the dialog with OK whatever its handler achieves.
    setResult(QDialog::Accepted);
    OKBtnClick();
    done(QDialog::Accepted);
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(Submit, &QPushButton::clicked, this, &TEditDlg::SubmitClick);
  connect(Saveas, &QPushButton::clicked, this, &TEditDlg::SaveasClick);

  // Mouse (click or drag) and keyboard all move the current cell; the taon
  // block follows the row being selected.
  connect(DaonsTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { showTaonRowChange(current.row()); });
  fullText_.watchFieldsOf(this);
  fullText_.watch(NumberOfTaon);
  tableDoubleClicks_.watch(DaonsTable->viewport());
  connect(&tableDoubleClicks_, &DoubleClickWatcher::doubleClicked, this, &TEditDlg::DaonsTableDblClick);
  connect(&exposeWatcher_, &ExposeWatcher::exposed, this, [this] {
    // The platform asks for the dialog's surface to be drawn again (it was
    // uncovered): the fields show the state once more. Not while a file
    // dialog is open: the fields hold the texts OK and Save As will read.
    if (!fileDialogOpen_) FormPaint();
  });
}

TEditDlg::~TEditDlg() = default;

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
  EditFileName->setText(savedCopyName_.isEmpty() ? DisplayName(g_.SceneFileName) : savedCopyName_);
  ShowTaonInEditor();
  EditDT->setText(NumberToText(g_.Dt));
  for (std::size_t i = 0; i < LawParameters.size(); ++i)
    parameterFields_[i]->setText(NumberToText(g_.*LawParameters[i].member));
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

void TEditDlg::SubmitClick() {
  bool ok = false;
  const int k = NumberOfTaon->text().toInt(&ok);
  if (!ok || k < 1 || k > MaxTaons) return;
  emit changeBegins();
  const ChangeEnd change([this, k] { emit changeEnds(QStringLiteral("Edit Taon %1").arg(k)); });
  // Each value is stored as soon as it is read: a bad field stops the rest.
  const auto read = [this](const QLineEdit* field, Extended& target) {
    return ReadNumberField(*field, target, prompts_, this);
  };
  if (!read(EditX, g_.X[k]) || !read(EditY, g_.Y[k]) || !read(EditZ, g_.Z[k]) || !read(EditV, g_.U[k]) ||
      !read(EditU, g_.V[k]) || !read(EditW, g_.W[k])) {
    return;
  }
  g_.TaonPresent[k] = DaoTrue->isChecked() ? 1 : 0;
  // The next step starts from the next-step values and the view draws the
  // plot values: both take the edit, or a run would jump back to the old ones.
  AlignCompanions(g_, k);
  FillEditorTable();
}

bool TEditDlg::ReadParameterFields() {
  if (!ReadNumberField(*EditDT, g_.Dt, prompts_, this)) return false;
  for (std::size_t i = 0; i < LawParameters.size(); ++i) {
    if (!ReadNumberField(*parameterFields_[i], g_.*LawParameters[i].member, prompts_, this)) return false;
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
  emit changeBegins();
  const ChangeEnd change([this] { emit changeEnds(QStringLiteral("Editor OK")); });
  if (!ReadParameterFields()) return;
  // The session names the scene only once it is written, then the start file.
  ShowSessionMessage(prompts_, this, session_.WriteEditedScene(FileSystemName(path)).message);
}

void TEditDlg::SaveasClick() {
  const QString path = chooseSceneFile();
  if (path.isEmpty()) return;
  EditFileName->setText(path);
  emit changeBegins();
  const ChangeEnd change([this] { emit changeEnds(QStringLiteral("Editor Save As")); });
  if (!ReadParameterFields()) return;
  const Outcome<SaveResult> written = session_.WriteSceneCopy(FileSystemName(path));
  // The copy's name stays in view through the repaints that follow the file
  // dialog, until the editor is closed.
  if (written.result == SaveResult::Saved) savedCopyName_ = path;
  ShowSessionMessage(prompts_, this, written.message);
}

void TEditDlg::hideEvent(QHideEvent* event) {
  savedCopyName_.clear();
  QDialog::hideEvent(event);
}

void TEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!exposeWatcher_.watching() && windowHandle() != nullptr) {
    exposeWatcher_.watch(windowHandle());
    if (QScreen* screen = windowHandle()->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  FormPaint();
}

}  // namespace orb
