/*
 * Chooses the CSV or JSON reader from the text's first significant character, and strips a leading
 * byte order mark so that neither reader is handed it.
 */
#include "SceneText.h"

namespace tgrv {

TextFormat DetectTextFormat(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const auto first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{' ? TextFormat::Json : TextFormat::Csv;
}

SceneTextParse SceneFromText(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return DetectTextFormat(text) == TextFormat::Json ? SceneFromJson(text) : SceneFromCsv(text);
}

}  // namespace tgrv
