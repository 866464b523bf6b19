/*
 * Reads the CSV results of a sweep into a table, then derives from it a map of one figure over one
 * or two keys, the scene file and law settings of a point, and the state a point started from.
 * ReadSweepResults has to come first: it checks the column order and that each row is as long as
 * the header, and the other functions index the rows relying on that. Key columns lie between
 * "point" and "outcome", figure columns after "file". An empty key field means the base scene's
 * value was used.
 */
#include "session/SweepResults.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/LawParameters.h"
#include "session/DecimalValue.h"
#include "storage/ExtendedCodec.h"
#include "storage/SceneFile.h"

namespace orb {

namespace {

// One CSV record from `text` at `at`: fields split at commas, double quotes
// around a field that holds a comma, a quote or a line end.
bool NextRecord(const std::string& text, std::size_t& at, std::vector<std::string>& fields) {
  // Returns false only when the text is used up; otherwise `at` ends past the record's line end. A
  // last line without a line end still counts, and a blank line gives one empty field.
  fields.clear();
  if (at >= text.size()) return false;
  std::string field;
  bool quoted = false;
  while (at < text.size()) {
    const char c = text[at++];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, and the second is skipped: "a ""b""" reads
      // as a "b". Commas and line ends in quotes are plain text.
      if (c == '"' && at < text.size() && text[at] == '"') {
        field += '"';
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else if (c == '\n') {
      break;
    } else if (c != '\r') {
      // A carriage return outside quotes never gets here, so both kinds of line end read alike.
      field += c;
    }
  }
  // The last field has no comma after it, so it is added here; a line ending in a comma thus gets
  // a final empty field.
  fields.push_back(field);
  return true;
}

std::optional<double> NumberOf(const std::string& text) {
  // numpy writes a NaN as "nan": a number the figures may be.
  if (text == "nan" || text == "-nan") return NAN;
  const DecimalParse parsed = ParseDecimalText(text);
  if (!parsed.bytes) return std::nullopt;
  // Narrowed to double, which serves for sorting and the map. PointStart copies the parsed bytes
  // instead, to keep full precision.
  return static_cast<double>(DecodeExtended(parsed.bytes->data()));
}

// Values are told apart as text, so "0.1" and "0.10" are two entries; the stable sort leaves such
// equals in row order. An axis with a word in it, such as a formula, keeps the order of first
// appearance.
std::vector<std::string> AxisValues(const SweepTable& t, int column) {
  std::vector<std::string> values;
  for (const auto& row : t.rows)
    if (std::find(values.begin(), values.end(), row[column]) == values.end()) values.push_back(row[column]);
  const bool numbers = std::all_of(values.begin(), values.end(),
                                   [](const std::string& v) { return v.empty() || NumberOf(v).has_value(); });
  if (numbers)
    std::stable_sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) {
      // The base scene's value ("") first.
      if (a.empty() || b.empty()) return a.empty() && !b.empty();
      // Both dereferences rely on the check above that each non-empty value is a number.
      return *NumberOf(a) < *NumberOf(b);
    });
  return values;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

}  // namespace

int SweepTable::Column(const std::string& name) const {
  const auto it = std::find(header.begin(), header.end(), name);
  return it == header.end() ? -1 : static_cast<int>(it - header.begin());
}

std::optional<SweepTable> ReadSweepResults(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  SweepTable t;
  const std::size_t slash = path.find_last_of('/');
  t.folder = slash == std::string::npos ? "." : path.substr(0, slash);
  std::error_code ignored;
  // A sweep without a base scene still loads: base stays empty, and PointStart reports it when
  // needed. The error_code overload keeps a file system error from throwing.
  if (std::filesystem::is_regular_file(t.folder + "/base.tgrv", ignored)) t.base = t.folder + "/base.tgrv";
  std::size_t at = 0;
  if (!NextRecord(text, at, t.header) || t.header.empty() || t.header[0] != "point") {
    error = path + ": not the results of a sweep (the first column is not 'point')";
    return std::nullopt;
  }
  const int outcome = t.Column("outcome"), file = t.Column("file");
  // Also catches absent columns: Column gives -1, which is below 1 and can never equal outcome +
  // 1.
  if (outcome < 1 || file != outcome + 1) {
    error = path + ": not the results of a sweep (no 'outcome' and 'file' columns)";
    return std::nullopt;
  }
  std::vector<std::string> fields;
  while (NextRecord(text, at, fields)) {
    if (fields.size() == 1 && fields[0].empty()) continue;
    // Later code indexes rows by header position without checks, so one row of another length
    // refuses the whole file.
    if (fields.size() != t.header.size()) {
      error = path + ": row " + std::to_string(t.rows.size() + 1) + " has " + std::to_string(fields.size()) +
              " fields, the header " + std::to_string(t.header.size());
      return std::nullopt;
    }
    t.rows.push_back(fields);
  }
  // With the header point,dt,outcome,file,drift, outcome is 2 and file is 3: the keys are just dt,
  // and figures are sought from column 4 on.
  t.keys.assign(t.header.begin() + 1, t.header.begin() + outcome);
  for (std::size_t c = static_cast<std::size_t>(file) + 1; c < t.header.size(); ++c) {
    // Empty fields do not disqualify a column, but a single word does.
    const bool numbers = std::all_of(t.rows.begin(), t.rows.end(), [c](const std::vector<std::string>& row) {
      return row[c].empty() || NumberOf(row[c]).has_value();
    });
    if (numbers) t.figures.push_back(t.header[c]);
  }
  return t;
}

// The arguments are column indexes into the table; a negative yKey makes a map of one row.
SweepMap BuildSweepMap(const SweepTable& t, int xKey, int yKey, int figureColumn) {
  SweepMap map;
  map.xs = AxisValues(t, xKey);
  map.ys = yKey < 0 ? std::vector<std::string>{""} : AxisValues(t, yKey);
  map.cells.assign(map.xs.size() * map.ys.size(), -1);
  bool any = false;
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    const auto& row = t.rows[r];
    const auto x = std::find(map.xs.begin(), map.xs.end(), row[xKey]) - map.xs.begin();
    const auto y = yKey < 0 ? 0 : std::find(map.ys.begin(), map.ys.end(), row[yKey]) - map.ys.begin();
    // Cells lie row by row: with 4 x values, x = 1 and y = 2 fall in cell 9. Both searches succeed
    // because the axes were built from these same columns.
    int& cell = map.cells[static_cast<std::size_t>(y) * map.xs.size() + static_cast<std::size_t>(x)];
    if (cell < 0) cell = static_cast<int>(r);  // the first point of the cell stands
    const double v = NumberOf(row[figureColumn]).value_or(NAN);
    // One value per table row, NaN included, so values stays parallel to t.rows. The range takes
    // in finite values only, also those of points that lost their cell to an earlier one.
    map.values.push_back(v);
    if (!std::isfinite(v)) continue;
    map.low = any ? std::min(map.low, v) : v;
    map.high = any ? std::max(map.high, v) : v;
    any = true;
  }
  return map;
}

SweepPoint PointOfRow(const SweepTable& t, int row) {
  const auto& fields = t.rows[static_cast<std::size_t>(row)];
  SweepPoint p;
  p.path = t.folder + "/" + fields[t.Column("file")];
  p.label = "point " + fields[0] + ":";
  for (const std::string& key : t.keys) {
    const std::string& value = fields[t.Column(key)];
    // A key left at the base scene's value is not named in the label and leaves p.law untouched.
    if (value.empty()) continue;
    p.label += " " + key + "=" + value;
    const std::string v = Lower(value);
    // Case does not matter, and a text other than "pes" or "pe" gives E.
    if (key == "formula") p.law.formula = v == "pes" ? Formula::PES : v == "pe" ? Formula::PE : Formula::E;
    if (key == "mode") p.law.mode = v == "taoscope" ? DisplayMode::Taoscope : DisplayMode::Gravoscope;
    if (key == "cool") p.law.Cool = v == "true";
  }
  return p;
}

// Takes the base scene's record and writes the point's own key values over it. Formula, mode and
// cool are not applied here; PointOfRow returns those.
std::optional<SceneRecord> PointStart(const SweepTable& t, int row, std::string& error) {
  if (t.base.empty()) {
    error = t.folder + " holds no base.tgrv";
    return std::nullopt;
  }
  SceneRecord start;
  if (const IoResult read = ReadSceneRecord(t.base, start); !read.ok()) {
    error = t.base + ": cannot be read as a scene";
    return std::nullopt;
  }
  const auto& fields = t.rows[static_cast<std::size_t>(row)];
  for (const std::string& key : t.keys) {
    std::size_t offset = 0;
    if (key == "dt") {
      offset = record::Dt;
    } else {
      const auto* p = std::find_if(LawParameters.begin(), LawParameters.end(),
                                   [&key](const LawParameter& lp) { return lp.name == key; });
      if (p == LawParameters.end()) continue;  // formula, mode, cool: law settings
      // Each parameter takes ten bytes, in the order of LawParameters: the one at index 3 starts
      // 30 bytes into the block. Reordering that list would write values into the wrong slots.
      offset = record::Parameters + 10 * static_cast<std::size_t>(p - LawParameters.begin());
    }
    const std::string& value = fields[static_cast<std::size_t>(t.Column(key))];
    if (value.empty()) continue;  // the base scene's value stands
    // The sweep file may group digits with "_", as its format allows.
    std::string digits = value;
    std::erase(digits, '_');
    const DecimalParse parsed = ParseDecimalText(digits);
    if (!parsed.bytes) {
      error = "point " + fields[0] + ": " + key + " = " + value + " is no number";
      return std::nullopt;
    }
    // The bytes go in as parsed, so the start has the exact 80-bit value and not one rounded to
    // double.
    std::copy(parsed.bytes->begin(), parsed.bytes->end(), start.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  return start;
}

}  // namespace orb
