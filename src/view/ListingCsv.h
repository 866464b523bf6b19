#pragma once

#include <string>

#include "model/Global.h"

namespace orb {

// The 60 taon slots as CSV text for plotting elsewhere: the header line
// "taon,present,x,y,z,u,v,w" (the column names tgrv uses too), then one line
// per slot 1..60 with its number, 1 or 0 for present or absent, and its position and velocity in the
// general number format with a point as separator ("NAN", "INF", "-INF" for
// values that are no finite number). An absent slot's six values are empty,
// as in the listing. No field needs quoting; every line ends in "\n".
std::string ListingCsv(const Global& g);

}  // namespace orb
