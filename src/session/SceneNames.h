#pragma once

#include <string_view>

namespace orb {

// The scene name while the tetra-spiral figure is shown and no scene file is in use.
inline constexpr std::string_view FigureSceneName = "ThetraSpiral";

// The scene name of the easy square that the reload builds when the start
// file names no scene.
inline constexpr std::string_view EasySquareSceneName = "This is a stabil structur of taons";

// What the scene name field shows when start-up put the easy square in
// place of a scene that cannot be opened (the scene name keeps the path).
inline constexpr std::string_view EasySquareDisplayName = "The easy square";

// The reload's notice when the start file cannot be opened.
inline constexpr std::string_view StartFileNotFoundNotice = "The start File not found.";

}  // namespace orb
