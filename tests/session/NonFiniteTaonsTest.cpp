#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figures/SampleScenes.h"
#include "session/NonFiniteTaons.h"

namespace orb {
namespace {

// Every value of a present taon counts, the next-step ones included, since
// the step moves from them; absent slots never do.
TEST(NonFiniteTaons, NamesThePresentTaonsWithAValueThatIsNoFiniteNumber) {
  Global g = MakeSixtyTaonScene();
  EXPECT_TRUE(NonFiniteTaons(g).empty());
  EXPECT_EQ(NonFiniteTaonsNotice(g).kind, SessionMessage::Kind::None);
  g.X[40] = NAN;
  g.WNext[3] = -INFINITY;
  g.V[59] = INFINITY;
  g.TaonPresent[7] = 0;
  g.Y[7] = g.YNext[7] = NAN;
  g.A1 = NAN;  // a parameter is no taon's value
  EXPECT_EQ(NonFiniteTaons(g), (std::vector<int>{3, 40, 59}));
  const SessionMessage notice = NonFiniteTaonsNotice(g);
  EXPECT_EQ(notice.kind, SessionMessage::Kind::Notice);
  EXPECT_EQ(notice.text,
            "Taons 3, 40, 59 hold values that are no finite numbers (NAN or INF). A taon without a finite position "
            "is not drawn, and a run stops at its first step with \"Invalid floating point operation\".");

  Global one = MakeSixtyTaonScene();
  one.ZNext[60] = NAN;
  EXPECT_EQ(NonFiniteTaonsNotice(one).text.rfind("Taon 60 holds a value that is no finite number (NAN or INF).", 0), 0u);
}

}  // namespace
}  // namespace orb
