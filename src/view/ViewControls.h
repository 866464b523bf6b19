#pragma once

#include <array>
#include <functional>

#include "model/Extended.h"
#include "model/Global.h"
#include "view/Canvas.h"

namespace orb {

// The view's redraw, RedrawView in the window: the figure while SpiralMode is
// set, the taons otherwise.
using ViewRedraw = std::function<void()>;

// The step sizes of one "Amplitude" track bar position.
struct StepRow {
  Extended angleStep;
  Extended zoomStep;
};

// AngleStep and ZoomStep for the track bar positions 0..10.
extern const std::array<StepRow, 11> StepTable;

// Sets AngleStep and ZoomStep from row p of StepTable; a position outside
// 0..10 changes nothing. True when the steps were set.
bool ApplyTrackBarPosition(Global& g, int position);

// Zoom out (DaoBack): Scale falls by 3 ZoomStep while it is at least
// 9 ZoomStep, below that it is divided by ZoomStep.
void ZoomOut(Global& g);

// Zoom in (DaoForvard): Scale rises by 3 ZoomStep.
void ZoomIn(Global& g);

// The six rotation buttons of the view cluster.
enum class RotationButton { DaoTeta, DaoTeta1, DaoPhi, DaoPhi1, DaoPsi, DaoPsi1 };

// One press of a rotation button: its spin angle moves by AngleStep; the
// figure view turns its vertices by it in the redraw, the taon view adds it
// to the view angle first; afterwards that spin angle is 0 again.
void PressRotationButton(Global& g, RotationButton button, const ViewRedraw& redraw);

// DaoStop: all three spin angles back to 0 (the caller redraws).
void ClearSpin(Global& g);

// Mouse buttons as the drag rule tells them apart.
enum class DragButton { Right, Other };

// Stores the press position of the button on the drawing area.
void RecordMouseDown(Global& g, DragButton button, int x, int y);

// The drag rule at the release at (x, y): the right button turns in the
// screen plane and zooms, any other turns and tilts; the figure view turns by
// the spin angles and keeps them while "ShowSpin" is ticked, the taon view
// folds them into the view angles and clears them.
void ApplyDragRelease(Global& g, DragButton button, int x, int y, bool showSpinTicked,
                      const ViewRedraw& redraw);

// "Move to center": Scale 120 and no pan; the angles stay (the caller redraws).
void MoveToCenter(Global& g);

// "Fit Scene": Scale and pan chosen so that every present taon's square (and
// its number label while ShowNumbers is set), as the view angles project
// it, lies inside `area` with a small margin; the
// angles stay and the picture keeps its orientation (the sign of Scale). A
// single point, or points that coincide, keep the Scale and are centred.
// False, with nothing changed, when no present taon has a finite position or
// the area is too small to hold one.
bool FitScene(Global& g, const DrawingArea& area);

// View > "Follow Centre": when the mean place of the present taons, as the
// view projects it, lies further from the middle of `area` than `tolerance`
// times the area's width or height, the pan puts it back in the middle
// (Scale and the angles stay). True when the pan changed.
bool CentreOnTaons(Global& g, const DrawingArea& area, double tolerance);

// The four hidden pan commands.
enum class PanDirection { Left, Right, Up, Down };

// Moves the picture by PanStep pixels (the caller redraws).
void PanView(Global& g, PanDirection direction);

}  // namespace orb
