#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tgrv {

// Rows of cells written as left-aligned columns two spaces apart, with no
// trailing blanks.
class TextTable {
 public:
  void AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  void Write(std::ostream& out, const std::string& indent = "") const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace tgrv
