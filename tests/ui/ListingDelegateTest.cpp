#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include "figures/SampleScenes.h"
#include "ui/ListingDelegate.h"
#include "ui/ListingModel.h"

namespace orb {
namespace {

// The listing as the window lays it out: narrow columns, no eliding.
class ListingDelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Global g = MakeSixtyTaonScene();
    g.X[2] = 123456.789012345678L;  // longer than its cell
    g.Y[3] = -0.5L;
    g.TaonPresent[4] = 0;  // empty cells
    model_.fill(g);
    view_.setModel(&model_);
    view_.setTextElideMode(Qt::ElideNone);
    view_.setWordWrap(false);
    view_.horizontalHeader()->setDefaultSectionSize(52);
    view_.resize(345, 125);
    view_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
  }

  QImage cellsWith(QAbstractItemDelegate* delegate) {
    view_.setItemDelegate(delegate);
    return view_.viewport()->grab().toImage();
  }

  ListingModel model_;
  QTableView view_;
};

TEST_F(ListingDelegateTest, DrawsTheCellsAsTheStandardDelegateDoes) {
  const QImage standard = cellsWith(new QStyledItemDelegate(&view_));
  const QImage own = cellsWith(new ListingDelegate(&view_));
  EXPECT_TRUE(own == standard) << "plain cells, a number cut at the edge, empty cells";

  // A selected cell with the focus: highlight, highlighted text, focus frame.
  view_.setFocus();
  view_.setCurrentIndex(model_.index(1, 0));
  view_.selectionModel()->select(model_.index(1, 0), QItemSelectionModel::ClearAndSelect);
  const QImage standardSelected = cellsWith(new QStyledItemDelegate(&view_));
  const QImage ownSelected = cellsWith(new ListingDelegate(&view_));
  EXPECT_FALSE(standardSelected == standard) << "the selection shows";
  EXPECT_TRUE(ownSelected == standardSelected) << "a selected cell with the focus";

  // Elided as the window's listing is: "…" where the number leaves its cell.
  view_.clearSelection();
  view_.setTextElideMode(Qt::ElideRight);
  const QImage standardElided = cellsWith(new QStyledItemDelegate(&view_));
  const QImage ownElided = cellsWith(new ListingDelegate(&view_));
  EXPECT_TRUE(ownElided == standardElided) << "a long number elided";
  EXPECT_EQ(model_.data(model_.index(1, 0), Qt::ToolTipRole).toString(), QStringLiteral("123456.789012346"));
}

}  // namespace
}  // namespace orb
