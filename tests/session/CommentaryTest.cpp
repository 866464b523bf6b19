#include "session/SessionFixture.h"

namespace orb::testing {
namespace {

class CommentaryTest : public SessionTest {};

// The commentary file is the one beside the current scene name, as that name
// stands at each call: after Save As the text goes beside the new file.
TEST_F(CommentaryTest, ReadsAndSavesBesideTheCurrentSceneName) {
  const std::string a = UseScene("a.tgrv", SceneA());
  EXPECT_EQ(Session().ReadCommentary(), std::nullopt);
  WriteBytes(PathOf("a..txt"), "About A\r\nin two lines\rand a third");
  EXPECT_EQ(Session().ReadCommentary(), std::optional<std::string>("About A\nin two lines\nand a third"));

  ASSERT_EQ(Session().SaveCommentary("About A\ntyped").result, CommentSave::Saved);
  EXPECT_EQ(ReadBytes(PathOf("a..txt")), "About A\r\ntyped");

  ASSERT_EQ(Session().SaveAs(PathOf("c.tgrv")).result, SaveResult::Saved);
  EXPECT_FALSE(Exists(PathOf("c..txt"))) << "Save As leaves the commentary to the memo";
  EXPECT_EQ(Session().ReadCommentary(), std::nullopt);
  const Outcome<CommentSave> saved = Session().SaveCommentary("About C");
  EXPECT_EQ(saved.result, CommentSave::Saved);
  EXPECT_EQ(saved.message.kind, SessionMessage::Kind::None);
  EXPECT_EQ(ReadBytes(PathOf("c..txt")), "About C");
  EXPECT_EQ(ReadBytes(PathOf("a..txt")), "About A\r\ntyped");
  // Another scene's commentary, as Open compares it with typed text before it loads.
  EXPECT_EQ(SceneSession::ReadCommentaryOf(a), std::optional<std::string>("About A\ntyped"));
}

// The question whether to save comes once per change; a save that fails
// counts the text as changed again, so that it comes again.
TEST_F(CommentaryTest, ChangeIsTakenOnceAndAFailedSaveMarksItAgain) {
  g.SceneFileName = UnderAFile("a.tgrv");
  EXPECT_FALSE(Session().TakeCommentaryChange());
  Session().NoteCommentaryChanged();
  EXPECT_TRUE(Session().TakeCommentaryChange());
  EXPECT_FALSE(Session().TakeCommentaryChange());

  const Outcome<CommentSave> failed = Session().SaveCommentary("typed");
  EXPECT_EQ(failed.result, CommentSave::NotWritten);
  EXPECT_EQ(failed.message.kind, SessionMessage::Kind::Error);
  EXPECT_NE(failed.message.text.find(PathOf("plain/a..txt")), std::string::npos) << failed.message.text;
  EXPECT_NE(failed.message.text.find(NotADirectory()), std::string::npos) << failed.message.text;
  EXPECT_TRUE(Session().TakeCommentaryChange());

  g.SceneFileName = PathOf("a.tgrv");
  ASSERT_EQ(Session().SaveCommentary("typed").result, CommentSave::Saved);
  EXPECT_FALSE(Session().TakeCommentaryChange());
}

}  // namespace
}  // namespace orb::testing
