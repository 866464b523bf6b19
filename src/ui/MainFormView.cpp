// The view handlers of the main window: redraw, paint and resize, the mouse
// drag, the view buttons, the track bar, the spin timer, the view menu and
// the listing.
#include <QAction>
#include <QFrame>

#include "render/ViewImage.h"
#include "ui/CanvasWidget.h"
#include "ui/ListingModel.h"
#include "ui/MainForm.h"
#include "ui/SightMenu.h"
#include "view/Projection.h"
#include "view/ViewControls.h"
#include "view/ViewSettings.h"

namespace orb {

int TMainForm::outerWidth() const { return frameGeometry().width(); }

// In the coordinates of Pan's parent, while outerWidth() counts the window's frame too.
int TMainForm::panTop() const { return Pan->geometry().top(); }

DrawingArea TMainForm::drawingArea() const { return {Bevel->x(), Bevel->y(), outerWidth(), panTop()}; }

// Through the drawing every picture of the view shares (render/ViewImage.h),
// so that tgrv's and the module's pictures have the window's pixels.
void TMainForm::drawTaons() {
  const TaonLook look{lawSettings().mode, sight_ ? sight_->pointSize() : ViewSettings::DefaultPointSize,
                      Trails1->isChecked() ? &work_.Trails() : nullptr};
  DrawTaonsImage(g_, canvas_->image(), canvas_->dirt(), canvasFont_, drawingArea(), look);
}

void TMainForm::drawSpiral() { DrawSpiralImage(g_, canvas_->image(), canvas_->dirt(), canvasFont_, drawingArea()); }

// The common end of the view handlers: they change g_ first, then call this, which picks the
// figure or the taons by SpiralMode.
void TMainForm::RedrawView() {
  if (g_.SpiralMode)
    drawSpiral();
  else
    drawTaons();
  canvas_->present();
}

// Unlike RedrawView it does not call present() itself. In spiral mode it leaves early, so the
// scene's name and the listing stay as they are.
void TMainForm::FormPaint() {
  ComputeCenter(g_, outerWidth(), panTop());
  if (g_.SpiralMode) {
    drawSpiral();
    return;
  }
  // The shown name falls back to the start entry here, which is why restoreScene brings StartEntry
  // in line before a restored scene is drawn.
  g_.SceneFileName = g_.StartEntry;
  drawTaons();
  FillListing();
}

void TMainForm::FormResize() {
  // The controls have been laid out for the new size (MainFormUi::layoutClientArea).
  ComputeCenter(g_, outerWidth(), panTop());
  // The centre has to be computed first, since it depends on the new width and panel top.
  RedrawView();
  canvas_->requestRealPaint();
}

namespace {
// Left, middle and the extra buttons all become Other; only the right one is told apart.
DragButton ToDragButton(Qt::MouseButton button) {
  return button == Qt::RightButton ? DragButton::Right : DragButton::Other;
}
}  // namespace

void TMainForm::FormMouseDown(Qt::MouseButton button, QPoint position) {
  RecordMouseDown(g_, ToDragButton(button), position.x(), position.y());
}

// Completes the drag whose start FormMouseDown recorded in g_. The redraw is handed over as a
// callback, so ApplyDragRelease decides whether and when the view is drawn.
void TMainForm::FormMouseUp(Qt::MouseButton button, QPoint position) {
  ApplyDragRelease(g_, ToDragButton(button), position.x(), position.y(), ShowSpin->isChecked(),
                   [this] { RedrawView(); });
}

// A tick costs nothing while SpinOn is 0.
void TMainForm::TimerTimer() {
  if (g_.SpinOn) RedrawView();
}

// Does not redraw, unlike the zoom handlers below.
void TMainForm::TrackBarChange(int position) { ApplyTrackBarPosition(g_, position); }

void TMainForm::DaoBackClick() {
  ZoomOut(g_);
  RedrawView();
}

void TMainForm::DaoForvardClick() {
  ZoomIn(g_);
  RedrawView();
}

void TMainForm::DaoTetaClick() { PressRotationButton(g_, RotationButton::DaoTeta, [this] { RedrawView(); }); }
void TMainForm::DaoTeta1Click() { PressRotationButton(g_, RotationButton::DaoTeta1, [this] { RedrawView(); }); }
void TMainForm::DaoPhiClick() { PressRotationButton(g_, RotationButton::DaoPhi, [this] { RedrawView(); }); }
void TMainForm::DaoPhi1Click() { PressRotationButton(g_, RotationButton::DaoPhi1, [this] { RedrawView(); }); }
void TMainForm::DaoPsiClick() { PressRotationButton(g_, RotationButton::DaoPsi, [this] { RedrawView(); }); }
void TMainForm::DaoPsi1Click() { PressRotationButton(g_, RotationButton::DaoPsi1, [this] { RedrawView(); }); }

void TMainForm::DaoStopClick() {
  ClearSpin(g_);
  RedrawView();
}

// No redraw here: once SpinOn is 1, the next timer tick draws.
void TMainForm::ShowSpinClick() {
  // The action has already turned its tick over.
  g_.SpinOn = ShowSpin->isChecked() ? 1 : 0;
}

void TMainForm::ShowNumbersOfPointsClick() {
  g_.ShowNumbers = ShowNumbersOfPoints->isChecked() ? 1 : 0;
  RedrawView();
}

void TMainForm::MoveToCenterClick() {
  MoveToCenter(g_);
  RedrawView();
}

void TMainForm::FitSceneClick() {
  // The figure has no taons to fit.
  if (g_.SpiralMode) return;
  // A false result skips the redraw.
  if (FitScene(g_, drawingArea())) RedrawView();
}

void TMainForm::Left1Click() {
  PanView(g_, PanDirection::Left);
  RedrawView();
}

void TMainForm::Right1Click() {
  PanView(g_, PanDirection::Right);
  RedrawView();
}

void TMainForm::Up1Click() {
  PanView(g_, PanDirection::Up);
  RedrawView();
}

void TMainForm::Down1Click() {
  PanView(g_, PanDirection::Down);
  RedrawView();
}

void TMainForm::FillListing() { listingModel_->fill(g_); }

// Switches the listing between its two forms; only the listing is refilled, as the canvas does not
// depend on this handler's flag.
void TMainForm::DaonsTableDblClick() {
  g_.ListVelocities = g_.ListVelocities ? 0 : 1;
  FillListing();
}

}  // namespace orb
