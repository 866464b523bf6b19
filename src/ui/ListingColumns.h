#pragma once

class QTableView;

namespace orb {

// Gives the listing's row header the width of its widest taon number and
// shares the rest of the table's width among the three value columns, the
// last taking what the division leaves, so that no part of the table is
// blank and every column grows with the window.
void ShareListingColumns(QTableView* table);

}  // namespace orb
