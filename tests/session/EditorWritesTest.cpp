#include <tuple>

#include "session/SessionFixture.h"

namespace orb::testing {
namespace {

// The two writes that give the scene a new name: the main window's Save As
// and the editor's OK, which also brings the present taons' companions in
// line with their current values.
enum class NewName { SaveAs, EditorOk };

enum class Failure { None, SceneFile, StartFile };
struct NewNameCase {
  const char* name;
  Failure failure;
  SaveResult result;
};
void PrintTo(const NewNameCase& c, std::ostream* os) { *os << c.name; }

class WriteUnderANewName : public SessionTest,
                           public ::testing::WithParamInterface<std::tuple<NewName, NewNameCase>> {};

// The scene file is written first; only then is the name the scene's, and
// then the start file is written. A failure ends the sequence where it is.
TEST_P(WriteUnderANewName, WritesTheSceneThenNamesItThenTheStartFile) {
  const auto& [write, c] = GetParam();
  const std::string a = UseScene("a.tgrv", SceneA());
  if (c.failure == Failure::StartFile) UseStartFile(UnderAFile("Start.-tg-"));
  const std::string target = c.failure == Failure::SceneFile ? UnderAFile("c.tgrv") : PathOf("c.tgrv");
  // Values typed since the load: the companions still hold the loaded ones.
  g.X[1] = 7;
  g.U[2] = 0.5L;
  g.TaonPresent[20] = 0;
  g.X[20] = 5;
  g.PlotX[20] = 99;
  const Global before = g;
  const std::string startBefore = StartFileContent();

  const Outcome<SaveResult> saved =
      write == NewName::SaveAs ? Session().SaveAs(target) : Session().WriteEditedScene(target);
  EXPECT_EQ(saved.result, c.result);

  const bool sceneWritten = c.failure != Failure::SceneFile;
  if (sceneWritten) {
    EXPECT_EQ(ReadBytes(target), RecordBytes(g));
  } else {
    EXPECT_FALSE(Exists(target));
  }
  EXPECT_EQ(g.SceneFileName, sceneWritten ? target : a);
  if (c.failure == Failure::None) {
    EXPECT_EQ(g.StartEntry, target);
    EXPECT_EQ(StartFileContent(), target);
  } else {
    EXPECT_EQ(StartFileContent(), startBefore);
  }

  switch (c.failure) {
    case Failure::None: EXPECT_EQ(saved.message.kind, SessionMessage::Kind::None); break;
    case Failure::SceneFile:
      EXPECT_NE(saved.message.text.find(target), std::string::npos) << saved.message.text;
      break;
    case Failure::StartFile:
      EXPECT_NE(saved.message.text.find("Start.-tg-"), std::string::npos) << saved.message.text;
      break;
  }
  if (c.failure != Failure::None) {
    EXPECT_EQ(saved.message.kind, SessionMessage::Kind::Error);
    EXPECT_NE(saved.message.text.find(NotADirectory()), std::string::npos) << saved.message.text;
  }

  // Only a whole OK takes the written scene in; Save As never touches the companions.
  const bool aligned = write == NewName::EditorOk && c.result == SaveResult::Saved;
  EXPECT_EQ(g.XNext[1], aligned ? 7 : before.XNext[1]);
  EXPECT_EQ(g.PlotX[1], aligned ? 7 : before.PlotX[1]);
  EXPECT_EQ(g.UNext[2], aligned ? 0.5L : before.UNext[2]);
  EXPECT_EQ(g.PlotX[20], 99) << "an absent taon keeps its companions";
  EXPECT_EQ(g.XNext[20], before.XNext[20]);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WriteUnderANewName,
    ::testing::Combine(::testing::Values(NewName::SaveAs, NewName::EditorOk),
                       ::testing::Values(NewNameCase{"Written", Failure::None, SaveResult::Saved},
                                         NewNameCase{"SceneFileFails", Failure::SceneFile,
                                                     SaveResult::SceneNotWritten},
                                         NewNameCase{"StartFileFails", Failure::StartFile,
                                                     SaveResult::StartFileNotWritten})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == NewName::SaveAs ? "SaveAs" : "EditorOk") +
             std::get<1>(info.param).name;
    });

// New from the figure: the editor's OK works while the figure is shown, and
// New then makes the written scene the one in use.
TEST_F(SessionTest, NewFromTheFigureWritesTheEditedSceneAndUsesIt) {
  g = MakeTetraSpiralScene();
  g.SceneFileName = "ThetraSpiral";
  g.StepCount = 4;
  g.TaonPresent[2] = 1;
  g.X[2] = 0.5L;
  g.V[2] = 2;
  const std::string s = PathOf("new.tgrv");

  ASSERT_EQ(Session().WriteEditedScene(s).result, SaveResult::Saved);
  Session().TakeInEditedScene();
  EXPECT_FALSE(g.SpiralMode);
  EXPECT_EQ(g.StepCount, 0);
  EXPECT_EQ(g.SceneFileName, s);
  EXPECT_EQ(StartFileContent(), s);
  EXPECT_EQ(g.PlotX[2], 0.5L);
  EXPECT_EQ(g.VNext[2], 2);

  Global stored;
  ASSERT_TRUE(ReadSceneFile(s, stored).ok());
  EXPECT_TRUE(stored.TaonPresent[2]);
  EXPECT_EQ(stored.X[2], 0.5L);
}

// The editor's Save As writes a copy: the current scene keeps its name, its
// start file entry and its companions.
TEST_F(SessionTest, EditorSaveAsWritesACopyAndKeepsTheCurrentScene) {
  const std::string a = UseScene("a.tgrv", SceneA());
  const std::string aBefore = ReadBytes(a);
  g.A1 = 3;
  g.X[1] = 8;
  const Global before = g;
  const std::string copy = PathOf("copy.tgrv");

  const Outcome<SaveResult> saved = Session().WriteSceneCopy(copy);
  EXPECT_EQ(saved.result, SaveResult::Saved);
  EXPECT_EQ(saved.message.kind, SessionMessage::Kind::None);
  EXPECT_EQ(ReadBytes(copy), RecordBytes(g));
  EXPECT_TRUE(SameState(g, before));
  EXPECT_EQ(ReadBytes(a), aBefore);
  EXPECT_EQ(StartFileContent(), a);

  const std::string nowhere = UnderAFile("copy.tgrv");
  const Outcome<SaveResult> failed = Session().WriteSceneCopy(nowhere);
  EXPECT_EQ(failed.result, SaveResult::SceneNotWritten);
  EXPECT_EQ(failed.message.kind, SessionMessage::Kind::Error);
  EXPECT_NE(failed.message.text.find(nowhere), std::string::npos) << failed.message.text;
  EXPECT_TRUE(SameState(g, before));
}

}  // namespace
}  // namespace orb::testing
