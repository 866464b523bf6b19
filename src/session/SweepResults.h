#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/LawSettings.h"
#include "storage/SceneRecord.h"

// The results of a parameter sweep (DIR/results.csv) as a map: two setting
// keys for the axes and a column for the colour, one cell per point; and
// the scene and law settings of a point, to open it in the window.
namespace orb {

struct SweepTable {
  std::string folder;  // the folder results.csv is in
  // The sweep's base scene (folder/base.tgrv); "" when the folder holds none
  // as a regular file (results made by a sweep that did not write it).
  std::string base;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // each as long as the header
  std::vector<std::string> keys;     // the setting keys: the columns between "point" and "outcome"
  std::vector<std::string> figures;  // the columns after "file" whose fields are numbers
  int Column(const std::string& name) const;  // -1 when there is none
};

// Reads a results.csv (quoted fields as the csv module writes them); the
// error names what is wrong when it is not one.
std::optional<SweepTable> ReadSweepResults(const std::string& path, std::string& error);

// A map of one figure over one or two keys. Axis values are the key's texts
// as the sweep file wrote them, in numeric order when all read as numbers,
// else in order of first appearance; "" (the point does not set the key)
// stands for the base scene's value.
struct SweepMap {
  std::vector<std::string> xs, ys;  // ys holds one "" with a single key
  std::vector<int> cells;           // row index per (x, y), x fastest; -1 where no point is
  std::vector<double> values;       // per row: the figure, NaN where it is not a number
  double low = 0, high = 0;         // of the finite values
  int CellAt(std::size_t x, std::size_t y) const { return cells[y * xs.size() + x]; }
};

// yKey -1: one key.
SweepMap BuildSweepMap(const SweepTable& t, int xKey, int yKey, int figureColumn);

// The scene file of a row (its "file", under the folder) and the law
// settings its keys set (formula, mode, cool; the window's defaults else).
struct SweepPoint {
  std::string path;
  LawSettings law;
  std::string label;  // "point 7: dt=0.001 B1=2 formula=PES"
};
SweepPoint PointOfRow(const SweepTable& t, int row);

// The scene a row's run started from: the base scene's record with the row's
// dt and law parameters (their decimal texts, "_" between digits left out,
// read exactly to 80 bits) in place; stepped as many times as the sweep
// did, under PointOfRow's law settings, it is the row's final scene bit for
// bit. Nothing, with the error saying why, when the table has no base scene,
// it cannot be read or a key's text is no number.
std::optional<SceneRecord> PointStart(const SweepTable& t, int row, std::string& error);

}  // namespace orb
