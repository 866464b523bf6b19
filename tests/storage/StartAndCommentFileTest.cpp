#include <gtest/gtest.h>

#include "TempFolder.h"
#include "storage/CommentFile.h"
#include "storage/StartFile.h"

namespace orb {
namespace {

class StartFileTest : public testing::TempFolderTest {};
class CommentFileTest : public testing::TempFolderTest {};

TEST_F(StartFileTest, ReadTakesTheFirstLine) {
  struct Case { std::string content, entry; };
  const Case cases[] = {
      {"C:\\Scenes\\ring.tgrv", "C:\\Scenes\\ring.tgrv"},
      {"/home/a/ring.tgrv\r\nsecond line\r\n", "/home/a/ring.tgrv"},
      {"first\nsecond", "first"},
      {"\r\nafter an empty line", ""},
      {"", ""},
  };
  const std::string path = PathOf("Start.-tg-");
  for (const Case& c : cases) {
    WriteBytes(path, c.content);
    Global g;
    g.StartEntry = "before";
    ASSERT_TRUE(ReadStartFile(path, g).ok());
    EXPECT_EQ(g.StartEntry, c.entry) << c.content;
  }
}

TEST(ParseStartFileText, EndsTheEntryAtLfOrCrLfOnly) {
  using namespace std::string_literals;
  struct Case { std::string content, entry; };
  const Case cases[] = {
      {"path\r", "path\r"},            // a lone CR is no line end
      {"a\rb\nc", "a\rb"},
      {"a\r\r\nb", "a\r"},           // only the CR next to the LF belongs to the line end
      {"\n", ""},
      {"\r", "\r"},
      {"nul\0inside\r\n"s, "nul\0inside"s},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseStartFileText(c.content), c.entry) << c.content;
}

TEST_F(StartFileTest, MissingFileCannotBeOpenedAndKeepsTheEntry) {
  Global g;
  g.StartEntry = "before";
  EXPECT_EQ(ReadStartFile(PathOf("Start.-tg-"), g).kind, IoResult::Kind::CannotOpen);
  EXPECT_EQ(g.StartEntry, "before");
}

TEST_F(StartFileTest, WriteStoresTheSceneNameAloneAndCreateEmptiesTheFile) {
  const std::string path = PathOf("Start.-tg-");
  WriteBytes(path, "a much longer old entry\r\nwith a second line");
  Global g;
  g.SceneFileName = "/scenes/ring.tgrv";
  ASSERT_TRUE(WriteStartFile(path, g).ok());
  EXPECT_EQ(g.StartEntry, "/scenes/ring.tgrv");
  EXPECT_EQ(ReadBytes(path), "/scenes/ring.tgrv");

  ASSERT_TRUE(CreateStartFile(path).ok());
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(Entries(), std::set<std::string>{"Start.-tg-"});
}

TEST(CommentFileName, DropsTheLastFourCharactersWhenThereAreFour) {
  struct Case { const char* scene; const char* comment; };
  for (const Case& c : {Case{"D:\\a\\b.tgrv", "D:\\a\\b..txt"}, Case{"C:\\Scenes\\ring.tgrv", "C:\\Scenes\\ring..txt"},
                        Case{"abcd", ".txt"}, Case{"abc", "abc.txt"}, Case{"", ".txt"},
                        Case{"ThetraSpiral", "ThetraSp.txt"}}) {
    EXPECT_EQ(CommentFileName(c.scene), c.comment) << c.scene;
  }
}

TEST_F(CommentFileTest, ReadAcceptsEveryLineEnd) {
  const std::string path = PathOf("ring..txt");
  WriteBytes(path, "crlf\r\nlf\ncr\rlast\r\n");
  EXPECT_EQ(ReadCommentFile(path), std::optional<std::string>("crlf\nlf\ncr\nlast\n"));
  EXPECT_EQ(ReadCommentFile(PathOf("missing.txt")), std::nullopt);
}

TEST(CommentText, SplitsAtEveryLineEndAndJoinsWithCrLf) {
  struct Case { std::string content, text, written; };
  const Case cases[] = {
      {"a\r\r\nb", "a\n\nb", "a\r\n\r\nb"},  // CR, then CR LF
      {"a\n\rb", "a\n\nb", "a\r\n\r\nb"},    // LF CR is two line ends
      {"\r", "\n", "\r\n"},
      {"", "", ""},
      {"no line end", "no line end", "no line end"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommentText(c.content), c.text) << c.content;
    EXPECT_EQ(CommentFileBytes(c.text), c.written) << c.content;
    EXPECT_EQ(SplitCommentText(CommentFileBytes(c.text)), c.text) << c.content;
  }
}

TEST_F(CommentFileTest, WriteSeparatesLinesByCrLfAndReadsBackTheSameText) {
  const std::string path = PathOf("ring..txt");
  WriteBytes(path, "an older and longer commentary");
  for (int time = 0; time < 2; ++time) {
    ASSERT_TRUE(WriteCommentFile(path, "first line\n\nthird line").ok());
    EXPECT_EQ(ReadBytes(path), "first line\r\n\r\nthird line");
  }
  EXPECT_EQ(ReadCommentFile(path), std::optional<std::string>("first line\n\nthird line"));

  ASSERT_TRUE(WriteCommentFile(path, "already\r\nwith CR LF\n").ok());
  EXPECT_EQ(ReadBytes(path), "already\r\nwith CR LF\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"ring..txt"});
}

}  // namespace
}  // namespace orb
