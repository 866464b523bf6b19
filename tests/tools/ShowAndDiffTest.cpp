/*
 * Checks how the tool prints a scene record and how it compares two, by running the built
 * executable and matching its output and exit status. Apart from the first test, which has the
 * tool write its own file, the tests pack a sample scene into a record, write it to the temporary
 * folder and pass the path on. Where a test needs unusual content, it overwrites bytes at computed
 * offsets, so a signed zero or a NaN payload reaches the file exactly as encoded. The statuses
 * expected here are 0 for success or equality, 1 for a difference and 2 for an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "session/ExactValue.h"
#include "JsonTree.h"
#include "SceneFields.h"
#include "ToolFixture.h"
#include "figures/SampleScenes.h"

namespace tgrv {
namespace {

using testing::ToolResult;
using testing::ToolTest;

TEST_F(ToolTest, ShowListsTheEasySquareThatNewWrites) {
  ASSERT_EQ(Tgrv({"new", PathOf("square.tgrv"), "--square"}).status, 0);
  EXPECT_EQ(ReadBytes(PathOf("square.tgrv")), RecordBytes(orb::PackScene(orb::MakeEasySquareScene())));

  const ToolResult shown = Tgrv({"show", PathOf("square.tgrv")});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "");
  // The whole table is pinned, column padding included, so a change of spacing fails here too.
  // Only the four present taons get a row, although the record has 60 slots.
  EXPECT_EQ(shown.out,
            "Dt  0.001\n"
            "\n"
            "group  taons  A  B      C  D   F\n"
            "1      1-30   1  2.718  5  10  20\n"
            "2      31-50  1  2.718  5  10  20\n"
            "3      51-60  1  2.718  5  10  20\n"
            "\n"
            "Taons present: 4 of 60\n"
            "k  x       y      z       u  v  w\n"
            "1  0.212   0.212  -0.212  0  0  0\n"
            "2  0.212   0.212  0.212   0  0  0\n"
            "3  -0.212  0.212  0.212   0  0  0\n"
            "4  -0.212  0.212  -0.212  0  0  0\n");
}

TEST_F(ToolTest, ShowAllMarksAbsentSlotsAndExactPrintsTheRawEncoding) {
  orb::SceneRecord record = orb::PackScene(orb::MakeEasySquareScene());
  // Slot 60 stays absent but now holds a nonzero x, which shows that --all prints what is stored
  // in an absent slot and not a fixed row of zeros.
  StoreBytes(record, TaonValueOffset(60, 0), orb::EncodeExtended(-0.5L));
  WriteBytes(PathOf("s.tgrv"), RecordBytes(record));

  const ToolResult all = Tgrv({"show", PathOf("s.tgrv"), "--all"});
  ASSERT_EQ(all.status, 0);
  // The leading newline ties the match to the start of a row, and the spaces after 4 leave room
  // for two-digit slot numbers.
  EXPECT_NE(all.out.find("\n4   present  -0.212  0.212  -0.212  0  0  0\n"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("\n5   absent   0       0      0       0  0  0\n"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("\n60  absent   -0.5    0      0       0  0  0\n"), std::string::npos) << all.out;

  const ToolResult exact = Tgrv({"show", "--exact", PathOf("s.tgrv")});
  ASSERT_EQ(exact.status, 0);
  // The 20 hex digits are the ten bytes of the extended value, sign and exponent first. 3FF5 is
  // 16373, less the bias 16383 gives 2^-10, and the significand 8312... is about 1.024, so the
  // product is 0.001.
  EXPECT_EQ(exact.out.substr(0, exact.out.find('\n')), "Dt  3FF583126E978D4FDF3B");
  EXPECT_NE(exact.out.find("\n4  BFFCD916872B020C49BA  3FFCD916872B020C49BA  BFFCD916872B020C49BA  "
                           "00000000000000000000"),
            std::string::npos)
      << exact.out;
  EXPECT_EQ(exact.out.find("\n60 "), std::string::npos) << "absent slots only with --all";
}

TEST_F(ToolTest, ShowWritesCsvAndJsonUnderTheSameNamesWithDecimalsThatReadBack) {
  orb::SceneRecord record = orb::PackScene(orb::MakeEasySquareScene());
  // Value index 3 is u. A negative zero equals zero in a comparison, so only the printed "-0"
  // proves that the sign was kept.
  StoreBytes(record, TaonValueOffset(2, 3), orb::EncodeExtended(-0.0L));
  // This is a NaN with payload 1, which no decimal can express, so the CSV below must fall back to
  // hex digits with a 0x prefix. It sits in an absent slot and therefore shows up only with --all.
  StoreBytes(record, TaonValueOffset(60, 0), orb::ParseExactText("7FFFC000000000000001").value());
  WriteBytes(PathOf("s.tgrv"), RecordBytes(record));

  const ToolResult csv = Tgrv({"show", PathOf("s.tgrv"), "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "k,x,y,z,u,v,w\n"
            "1,0.212,0.212,-0.212,0,0,0\n"
            "2,0.212,0.212,0.212,-0,0,0\n"
            "3,-0.212,0.212,0.212,0,0,0\n"
            "4,-0.212,0.212,-0.212,0,0,0\n");

  // Here the format is joined to its option by an equals sign, while the call above passes it as a
  // separate word; both spellings must work. With --all a present column follows k.
  const ToolResult all = Tgrv({"show", PathOf("s.tgrv"), "--format=csv", "--all"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out.rfind("k,present,x,y,z,u,v,w\n1,1,0.212,", 0), 0u) << all.out;
  EXPECT_NE(all.out.find("\n5,0,0,0,0,0,0,0\n"), std::string::npos) << all.out;
  EXPECT_TRUE(all.out.ends_with("\n60,0,0x7FFFC000000000000001,0,0,0,0,0\n")) << all.out;

  const ToolResult json = Tgrv({"show", PathOf("s.tgrv"), "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // rfind with position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(json.out.rfind("{\n  \"Dt\": 0.001,\n  \"groups\": [\n"
                           "    {\"group\": 1, \"first_slot\": 1, \"last_slot\": 30, "
                           "\"A\": 1, \"B\": 2.718, \"C\": 5, \"D\": 10, \"F\": 20},\n", 0),
            0u)
      << json.out;
  EXPECT_NE(json.out.find("\n  \"taons_present\": 4,\n  \"taons\": [\n"
                          "    {\"k\": 1, \"x\": 0.212, \"y\": 0.212, \"z\": -0.212, \"u\": 0, \"v\": 0, \"w\": 0},\n"
                          "    {\"k\": 2, \"x\": 0.212, \"y\": 0.212, \"z\": 0.212, \"u\": -0,"),
            std::string::npos)
      << json.out;
  EXPECT_TRUE(json.out.ends_with("\"w\": 0}\n  ]\n}\n")) << json.out;
  EXPECT_TRUE(ParseJson(json.out).ok);

  // With --exact the values become quoted strings without the 0x prefix, because bare hex digits
  // would not be valid JSON numbers.
  const ToolResult exact = Tgrv({"show", PathOf("s.tgrv"), "--format", "json", "--exact", "--all"});
  ASSERT_EQ(exact.status, 0) << exact.err;
  EXPECT_NE(exact.out.find("\"Dt\": \"3FF583126E978D4FDF3B\""), std::string::npos) << exact.out;
  EXPECT_NE(exact.out.find("{\"k\": 60, \"present\": false, \"x\": \"7FFFC000000000000001\", "), std::string::npos)
      << exact.out;
  EXPECT_TRUE(ParseJson(exact.out).ok);

  const ToolResult bad = Tgrv({"show", PathOf("s.tgrv"), "--format", "xml"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("unknown format 'xml' (expected text, csv or json)"), std::string::npos) << bad.err;
}

TEST_F(ToolTest, DiffOfIdenticalRecordsSucceeds) {
  const std::string bytes = RecordBytes(orb::PackScene(orb::MakeSixtyTaonScene()));
  WriteBytes(PathOf("a.tgrv"), bytes);
  // The extra bytes make the files differ in length, yet the result must still be equality, since
  // only the record counts.
  WriteBytes(PathOf("b.tgrv"), bytes + "trailing bytes are no part of the record");

  const ToolResult result = Tgrv({"diff", PathOf("a.tgrv"), PathOf("b.tgrv")});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("the records are identical"), std::string::npos);
}

TEST_F(ToolTest, DiffNamesEachDifferingValueWithItsDistance) {
  const orb::SceneRecord a = orb::PackScene(orb::MakeEasySquareScene());
  orb::SceneRecord b = a;
  // Value index 1 is y, index 2 is z.
  const orb::Extended y3 = ValueAt(a, TaonValueOffset(3, 1));
  StoreBytes(b, TaonValueOffset(3, 1), orb::EncodeExtended(nextafterl(y3, 1)));  // one ULP up
  StoreBytes(b, TaonValueOffset(1, 3), orb::EncodeExtended(-0.0L));              // +0 -> -0
  StoreBytes(b, ParameterOffset(1), orb::EncodeExtended(3.0L));                  // B1 2.718 -> 3
  StoreBytes(b, TaonValueOffset(20, 2), orb::EncodeExtended(NAN));               // absent slot
  // Only the presence flag changes; the coordinates of taon 2 stay equal in both records and so
  // add no further differences.
  b[PresenceOffset(2)] = 0;
  WriteBytes(PathOf("a.tgrv"), RecordBytes(a));
  WriteBytes(PathOf("b.tgrv"), RecordBytes(b));

  const ToolResult result = Tgrv({"diff", PathOf("a.tgrv"), PathOf("b.tgrv")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "");
  const std::string& out = result.out;
  // The match stops before the ULP count, which is left unchecked for this pair.
  EXPECT_NE(out.find("B1: 2.718 [4000ADF3B645A1CAC083] -> 3 [4000C000000000000000]; B-A 0.282; "), std::string::npos)
      << out;
  EXPECT_NE(out.find("taon 1 u: 0 [00000000000000000000] -> 0 [80000000000000000000]; B-A 0; 0 ULPs (+0 and -0)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("taon 2 presence: present (1) -> absent (0)\n"), std::string::npos) << out;
  // Both decimals round to 0.212, so the hex digits are what tells them apart: they end in BA and
  // BB. At exponent 2^-3 with 63 fraction bits one ULP is 2^-66, about 1.355E-20.
  EXPECT_NE(out.find("taon 3 y: 0.212 [3FFCD916872B020C49BA] -> 0.212 [3FFCD916872B020C49BB]; "
                     "B-A 1.35525271560688E-20; 1 ULP\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("taon 20 z (absent slot): 0 [00000000000000000000] -> NAN ["), std::string::npos) << out;
  EXPECT_NE(out.find("ULPs not defined (NaN)\n"), std::string::npos) << out;
  // The five are B1, u of taon 1, presence of taon 2, y of taon 3 and z of slot 20, so a
  // difference in an absent slot counts as well.
  EXPECT_NE(out.find("\n5 values differ\n"), std::string::npos) << out;
}

TEST_F(ToolTest, DiffReportsPaddingAndErrorsApart) {
  const orb::SceneRecord a = orb::PackScene(orb::MakeEasySquareScene());
  orb::SceneRecord b = a;
  // One changed byte is enough, and the message then names the whole padding range. No value
  // differs, but the status must still be 1.
  b[orb::record::Padding + 2] = 7;
  WriteBytes(PathOf("a.tgrv"), RecordBytes(a));
  WriteBytes(PathOf("b.tgrv"), RecordBytes(b));
  const ToolResult padding = Tgrv({"diff", PathOf("a.tgrv"), PathOf("b.tgrv")});
  EXPECT_EQ(padding.status, 1) << "not byte-identical";
  EXPECT_NE(padding.out.find("padding bytes 3820-3823 differ"), std::string::npos) << padding.out;

  const ToolResult missing = Tgrv({"diff", PathOf("a.tgrv"), PathOf("none.tgrv")});
  // A file that cannot be read gives 2, so a caller can tell a failed comparison from records that
  // differ.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find(PathOf("none.tgrv")), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace tgrv
