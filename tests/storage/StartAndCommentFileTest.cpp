/*
 * Checks how the start entry and a scene's commentary are read from and written to text files. The
 * two treat line ends differently: a start entry ends at the first LF, less one CR just before it,
 * while a commentary takes CR LF, LF and a lone CR alike, with LF in memory and CR LF on disk. The
 * rules are tried on plain strings and again through files in a temporary folder. The last test
 * puts the three writers through the same checks of replacing, failing and refusing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "storage/CommentFile.h"
#include "storage/StartFile.h"
#include "testkit/TempFolder.h"

namespace orb {
namespace {

// The empty subclasses only give each group of tests its own suite name over the same folder
// fixture.
class StartFileTest : public testing::TempFolderTest {};
class CommentFileTest : public testing::TempFolderTest {};
class StartAndCommentWriteTest : public testing::TempFolderTest {};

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
    // An empty file or an empty first line is a successful read, so it must replace this mark with
    // an empty entry.
    g.StartEntry = "before";
    ASSERT_TRUE(ReadStartFile(path, g).ok());
    EXPECT_EQ(g.StartEntry, c.entry) << c.content;
  }
}

TEST(ParseStartFileText, EndsTheEntryAtLfOrCrLfOnly) {
  using namespace std::string_literals;
  // Both members are std::string so that the NUL case keeps its full length: 12 bytes go in and 10
  // come out, the NUL among them.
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
  // A missing file keeps the old entry, whereas an empty one clears it.
  EXPECT_EQ(g.StartEntry, "before");
}

TEST_F(StartFileTest, WriteStoresTheSceneNameAloneAndCreateEmptiesTheFile) {
  const std::string path = PathOf("Start.-tg-");
  // Longer than the new content, so a tail left from the old bytes would show.
  WriteBytes(path, "a much longer old entry\r\nwith a second line");
  Global g;
  g.SceneFileName = "/scenes/ring.tgrv";
  ASSERT_TRUE(WriteStartFile(path, g).ok());
  // Writing also changes the Global: the scene's name becomes its start entry. The file gets that
  // name without a line end.
  EXPECT_EQ(g.StartEntry, "/scenes/ring.tgrv");
  EXPECT_EQ(ReadBytes(path), "/scenes/ring.tgrv");

  ASSERT_TRUE(CreateStartFile(path).ok());
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(Entries(), std::set<std::string>{"Start.-tg-"});
}

// Four characters go, whatever they are, and the dot is not looked for. As ".tgrv" has five,
// "ring.tgrv" leaves "ring." and becomes "ring..txt". A name shorter than four characters is kept
// whole.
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
  // The last line end stays in the text. A missing file gives nullopt, which keeps it apart from
  // an empty commentary.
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
    // In "a\r\r\nb" the first CR has no LF after it and ends a line by itself; the second forms
    // one line end with its LF. That makes two line ends, not three.
    EXPECT_EQ(SplitCommentText(c.content), c.text) << c.content;
    EXPECT_EQ(CommentFileBytes(c.text), c.written) << c.content;
    // The round trip starts from the text, because the file's own line ends are not kept: a lone
    // CR is written back as CR LF.
    EXPECT_EQ(SplitCommentText(CommentFileBytes(c.text)), c.text) << c.content;
  }
}

TEST_F(CommentFileTest, WriteSeparatesLinesByCrLfAndReadsBackTheSameText) {
  const std::string path = PathOf("ring..txt");
  WriteBytes(path, "an older and longer commentary");
  // The second pass writes over a file that already holds the result, and must give the same bytes
  // again.
  for (int time = 0; time < 2; ++time) {
    ASSERT_TRUE(WriteCommentFile(path, "first line\n\nthird line").ok());
    EXPECT_EQ(ReadBytes(path), "first line\r\n\r\nthird line");
  }
  EXPECT_EQ(ReadCommentFile(path), std::optional<std::string>("first line\n\nthird line"));

  // A CR LF already in the text must not grow into CR CR LF, while the bare LF at the end still
  // gains its CR.
  ASSERT_TRUE(WriteCommentFile(path, "already\r\nwith CR LF\n").ok());
  EXPECT_EQ(ReadBytes(path), "already\r\nwith CR LF\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"ring..txt"});
}

// The start file and the commentary are saved as the scene is: a new file
// renamed over the old one (a second link to the old file keeps the old
// bytes), with the old file's permissions and no temporary left behind; a
// write into a missing folder is reported with its path and leaves nothing,
// and one onto a FIFO is refused.
TEST_F(StartAndCommentWriteTest, WritersReplaceTheFileWholeOrNotAtAll) {
  struct Case {
    const char* name;
    // Brings the three writers to one signature, so that the loop can treat them alike.
    std::function<IoResult(const std::string&)> write;
    std::string written;
  };
  const Case cases[] = {
      {"Start.-tg-",
       [](const std::string& path) {
         // WriteStartFile takes the name from a Global and changes its entry, so each call gets a
         // fresh one.
         Global g;
         g.SceneFileName = "/scenes/ring.tgrv";
         return WriteStartFile(path, g);
       },
       "/scenes/ring.tgrv"},
      {"Start.-tg-", [](const std::string& path) { return CreateStartFile(path); }, ""},
      {"ring..txt", [](const std::string& path) { return WriteCommentFile(path, "one\ntwo"); }, "one\r\ntwo"},
  };
  for (const Case& c : cases) {
    const std::string path = PathOf(c.name), earlier = PathOf("earlier");
    WriteBytes(path, "the old content");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(::link(path.c_str(), earlier.c_str()), 0);

    const IoResult result = c.write(path);
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error;
    EXPECT_EQ(ReadBytes(path), c.written) << c.name;
    EXPECT_EQ(ReadBytes(earlier), "the old content") << c.name << " was rewritten in place";
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << c.name;
    EXPECT_EQ(Entries(), (std::set<std::string>{c.name, "earlier"})) << c.name;

    const std::string unreachable = PathOf("no such folder/") + c.name;
    const IoResult failed = c.write(unreachable);
    EXPECT_EQ(failed.kind, IoResult::Kind::IoError) << c.name;
    EXPECT_NE(failed.error.find(unreachable), std::string::npos) << failed.error;
    // Both names are still there after the failed write. They are unlinked next, since mkfifo
    // fails on a name that exists.
    EXPECT_EQ(Entries(), (std::set<std::string>{c.name, "earlier"})) << c.name;
    ::unlink(path.c_str());
    ::unlink(earlier.c_str());

    // A FIFO in the file's place is refused, never opened, and stays.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const IoResult refused = c.write(path);
    EXPECT_EQ(refused.kind, IoResult::Kind::IoError) << c.name;
    EXPECT_NE(refused.error.find("a FIFO, not a regular file"), std::string::npos) << refused.error;
    struct stat fifo {};
    // A writer that renamed its new file over the FIFO would leave a regular file under this name.
    // The unlink afterwards frees the name for the next case, as the first two share it.
    ASSERT_EQ(::lstat(path.c_str(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode)) << c.name;
    ::unlink(path.c_str());
  }
}

}  // namespace
}  // namespace orb
