/*
 * Measures all rows before writing the first, since any later cell may widen a column.
 */
#include "TextTable.h"

#include <algorithm>

namespace tgrv {

void TextTable::Write(std::ostream& out, const std::string& indent) const {
  std::vector<std::size_t> widths;
  for (const auto& row : rows_) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : rows_) {
    std::string line = indent;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // In a column 5 wide, "ab" gets 5 - 2 + 2 = 5 blanks; a row's last cell gets none.
      if (c + 1 < row.size()) line.append(widths[c] - row[c].size() + 2, ' ');
    }
    out << line << "\n";
  }
}

}  // namespace tgrv
