/*
 * Pins down the bytes of a scene record and the rules for packing and unpacking it, all in memory.
 * Offsets and some encodings are written out as numbers, so a changed layout fails here even when
 * packing and unpacking still agree with each other. A record has Dt at 0, fifteen parameters from
 * 10, six arrays of sixty ten-byte values from 160, sixty presence bytes from 3760 and four zero
 * bytes from 3820.
 */
#include "storage/SceneRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/ExtendedBits.h"
#include "storage/ExtendedCodec.h"
#include "testkit/SceneFixtures.h"

namespace orb {
namespace {

using testing::MakeVariedScene;

// The range is not checked: from + count must stay within the record.
std::vector<std::uint8_t> Slice(const SceneRecord& r, std::size_t from, std::size_t count) {
  return {r.begin() + static_cast<std::ptrdiff_t>(from), r.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST(SceneRecord, FieldsLieAtTheirByteOffsets) {
  Global g;
  g.Dt = 0.001L;
  // The stored order written out, not taken from LawParameters, so that a
  // wrong order there shows here.
  Extended* parameters[] = {&g.A1, &g.B1, &g.C1, &g.D1, &g.F1, &g.A2, &g.B2, &g.C2,
                            &g.D2, &g.F2, &g.A3, &g.B3, &g.C3, &g.D3, &g.F3};
  // Each parameter gets its own number, so a misplaced one can be recognised: F1 is 5 and belongs
  // at 10 + 10 * 4 = 50.
  for (int i = 0; i < 15; ++i) *parameters[i] = 1 + i;
  for (int k = 1; k <= MaxTaons; ++k) {
    // The thousands tell the array and the rest the slot: 5012 is V[12].
    g.X[k] = 1000 + k; g.Y[k] = 2000 + k; g.Z[k] = 3000 + k;
    g.U[k] = 4000 + k; g.V[k] = 5000 + k; g.W[k] = 6000 + k;
    g.TaonPresent[k] = (k % 2 == 0) ? 1 : 0;
  }
  // Replaces 6060 by a value with easily written bytes: 120 = 1.875 * 2^6, so the exponent is
  // 16383 + 6 = 0x4005 and the top significand byte 0xF0.
  g.W[60] = 120;
  const SceneRecord r = PackScene(g);

  EXPECT_EQ(Slice(r, 0, 10), (std::vector<std::uint8_t>{0x3B, 0xDF, 0x4F, 0x8D, 0x97, 0x6E, 0x12, 0x83, 0xF5, 0x3F}));
  EXPECT_EQ(Slice(r, 10, 10), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));  // A1 = 1
  for (int i = 0; i < 15; ++i) EXPECT_EQ(DecodeExtended(&r[10 + 10 * i]), 1 + i) << "parameter " << i;
  // The starts lie 60 * 10 = 600 bytes apart. The loop ends at slot 59 because W[60] holds 120 and
  // breaks the pattern.
  const std::size_t arrayStart[] = {160, 760, 1360, 1960, 2560, 3160};
  for (int a = 0; a < 6; ++a)
    for (int k = 1; k <= 59; ++k)
      EXPECT_EQ(DecodeExtended(&r[arrayStart[a] + 10 * (k - 1)]), 1000 * (a + 1) + k) << "array " << a << " k " << k;
  // Taon 60: its z-velocity at 3750..3759, its presence at 3819.
  EXPECT_EQ(Slice(r, 3750, 10), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0xF0, 0x05, 0x40}));
  EXPECT_EQ(DecodeExtended(&r[3740]), 6059);
  for (int k = 1; k <= MaxTaons; ++k) EXPECT_EQ(r[3760 + k - 1], k % 2 == 0 ? 1 : 0) << "presence " << k;
  EXPECT_EQ(r[3819], 1);
  EXPECT_EQ(Slice(r, 3820, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(SceneRecord, ZeroStateWithAllSlotsAbsentPacksToZeroBytes) {
  // Holds only while every stored field of a fresh Global is positive zero; a -0.0 would set a
  // sign bit.
  const SceneRecord r = PackScene(Global{});
  EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(SceneRecord, PresenceIsWrittenAsOneAndAnyNonZeroByteReadsAsPresent) {
  Global g;
  g.TaonPresent[4] = 7;
  SceneRecord r = PackScene(g);
  EXPECT_EQ(r[3760 + 3], 1);

  r[3760 + 9] = 5;     // taon 10
  r[3760 + 59] = 255;  // taon 60
  Global loaded;
  UnpackScene(r, loaded);
  // Bytes 5 and 255 come back as 1, not as themselves.
  EXPECT_EQ(loaded.TaonPresent[4], 1);
  EXPECT_EQ(loaded.TaonPresent[10], 1);
  EXPECT_EQ(loaded.TaonPresent[60], 1);
  EXPECT_EQ(loaded.TaonPresent[11], 0);
}

TEST(SceneRecord, UnpackSetsCompanionArraysOfEverySlotAndNothingElse) {
  const Global source = MakeVariedScene();
  Global g;
  // Marks in fields the record does not hold; unpacking must leave them alone.
  g.StepCount = 42;
  g.Scale = 77;
  g.SpiralMode = 1;
  g.SceneFileName = "kept.tgrv";
  g.StartEntry = "kept too";
  g.ViewTheta = 0.5L;
  for (int k = 1; k <= MaxTaons; ++k) {
    g.RotX[k] = -k;
    g.ScreenX[k] = k;
  }
  UnpackScene(PackScene(source), g);

  for (int k = 1; k <= MaxTaons; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(g.TaonPresent[k], source.TaonPresent[k]);
    // The three tables list the arrays in the same order, so one index compares a value with its
    // source and its companion.
    const Extended* current[] = {&g.X[k], &g.Y[k], &g.Z[k], &g.U[k], &g.V[k], &g.W[k]};
    const Extended* stored[] = {&source.X[k], &source.Y[k], &source.Z[k], &source.U[k], &source.V[k], &source.W[k]};
    const Extended* next[] = {&g.XNext[k], &g.YNext[k], &g.ZNext[k], &g.UNext[k], &g.VNext[k], &g.WNext[k]};
    for (int a = 0; a < 6; ++a) {
      EXPECT_TRUE(SameBits(*current[a], *stored[a])) << "array " << a;
      EXPECT_TRUE(SameBits(*next[a], *stored[a])) << "array " << a;
    }
    EXPECT_TRUE(SameBits(g.PlotX[k], source.X[k]));
    EXPECT_TRUE(SameBits(g.PlotY[k], source.Y[k]));
    EXPECT_TRUE(SameBits(g.PlotZ[k], source.Z[k]));
    EXPECT_EQ(g.RotX[k], -k);
    EXPECT_EQ(g.ScreenX[k], k);
  }
  EXPECT_EQ(g.StepCount, 42);
  EXPECT_EQ(g.Scale, 77);
  EXPECT_EQ(g.SpiralMode, 1);
  EXPECT_EQ(g.SceneFileName, "kept.tgrv");
  EXPECT_EQ(g.StartEntry, "kept too");
  EXPECT_EQ(g.ViewTheta, 0.5L);
}

TEST(SceneRecord, PackUnpackPackReturnsTheSameBytes) {
  const SceneRecord first = PackScene(MakeVariedScene());
  Global g;
  UnpackScene(first, g);
  EXPECT_EQ(PackScene(g), first);
  // Equal records alone would not show a sign lost in the first packing, so F3 is also held
  // against its source value.
  EXPECT_TRUE(SameBits(g.F3, -0.0L));
}

TEST(SceneRecord, RecordFromBytesNeedsAWholeRecordAndIgnoresTheRest) {
  std::vector<std::uint8_t> bytes(3900);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
  const auto record = RecordFromBytes(bytes);
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(std::equal(record->begin(), record->end(), bytes.begin()));
  EXPECT_FALSE(RecordFromBytes(std::span(bytes).first(3823)).has_value());
}

}  // namespace
}  // namespace orb
