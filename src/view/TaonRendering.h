#pragma once

#include "model/Global.h"
#include "model/LawSettings.h"
#include "view/Canvas.h"

namespace orb {

class TrailHistory;

// The colour of taon k's square and label in the given display mode:
// Taoscope by parity (odd red, even lime), Gravoscope by group
// (lime, yellow, red).
Rgb TaonColour(int k, int taonCount, DisplayMode mode);

// Fills the drawing area black with a black pen and brush, and leaves both black.
void ClearView(Canvas& canvas, const DrawingArea& area);

// Projects every present taon, clears the view and draws each as a 2 x 2
// square in its colour whose top-left pixel is the taon's, then, when
// ShowNumbers is set, its number on an opaque black cell 2 pixels right of
// and below it. Points without a drawable pixel are left out. Another
// pointSize (1 to 6) draws squares of that side around the taon's pixel
// (top-left at pixel - (side - 1) / 2), the label just right of and below it.
void DrawTaons(Global& g, Canvas& canvas, const DrawingArea& area, DisplayMode mode, int pointSize = 2);

// DrawTaons with trails beneath the squares: records this drawing in
// trails and draws them (TrailHistory.h) between the clearing and the squares.
void DrawTaonsWithTrails(Global& g, Canvas& canvas, const DrawingArea& area, DisplayMode mode,
                         TrailHistory& trails, int pointSize = 2);

// What DrawTaons (with trails: DrawTaonsWithTrails) does besides drawing:
// the projection of every present taon and, given trails, their record of
// it. For a step whose picture is never shown: the next drawing is then the
// one it would be had every step been drawn.
void FollowTaons(Global& g, TrailHistory* trails);

}  // namespace orb
