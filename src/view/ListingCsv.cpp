#include "view/ListingCsv.h"

#include "view/NumberText.h"

namespace orb {

std::string ListingCsv(const Global& g) {
  std::string text = "taon,present,x,y,z,u,v,w\n";
  for (int k = 1; k <= MaxTaons; ++k) {
    // Present as the listing counts it; the stored values of a removed taon
    // are left out, so that a plot shows no point where the window shows none.
    const bool present = k <= g.TaonCount && g.TaonPresent[k];
    text += std::to_string(k);
    text += present ? ",1" : ",0";
    for (const TaonArray<Extended>* values : {&g.X, &g.Y, &g.Z, &g.U, &g.V, &g.W}) {
      text.push_back(',');
      if (present) text += FormatNumber((*values)[k], '.');
    }
    text.push_back('\n');
  }
  return text;
}

}  // namespace orb
