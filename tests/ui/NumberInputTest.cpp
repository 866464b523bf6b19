// Texts that are no number, pasted past the key filter into the number
// fields of the main window and the editor: one error box each, and the
// state stays as it was.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "figures/SampleScenes.h"
#include "storage/SceneRecord.h"
#include "ui/MainFormFixture.h"

namespace orb::test {
namespace {

// With the point as the separator of the locale.
const char* const kNoNumbers[] = {
    "1E5000", "-1E5000", "1E-5000x",          // beyond the Extended range, a tail after the exponent
    ".", ",", "1..5", "1.5.",                 // a lone separator, another locale's, two separators
    " 1", "1 ", "1 5", " ",                   // spaces
    "",                                       // nothing
    "abc", "INF", "NAN", "0x10", "1,5", "--1"  // letters and signs the filter keeps from the keyboard
};

// Replaces the field's text by `text` the way the clipboard does.
void Paste(QLineEdit* field, const QString& text) {
  field->setFocus(Qt::TabFocusReason);
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  if (!text.isEmpty()) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  }
}

QString NoNumber(const char* text) {
  return QStringLiteral("'%1' is not a valid floating point value").arg(QLatin1String(text));
}

class NumberInputTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // The easy square: every value reads back from its 15 digits unchanged.
    writeStartFile(QFile::encodeName(writeScene(QStringLiteral("square.tgrv"), MakeEasySquareScene())));
    open();
    ASSERT_TRUE(prompts_.errors.empty());
  }
};

TEST_F(NumberInputTest, MainWindowFieldsRefuseEachTextOnceWhenLeft) {
  for (const char* name : {"EditDT", "EditA2"}) {
    for (const char* text : kNoNumbers) {
      SCOPED_TRACE(std::string(name) + " '" + text + "'");
      auto* field = child<QLineEdit>(name);
      const SceneRecord before = PackScene(g());
      prompts_.errors.clear();
      Paste(field, QString::fromLatin1(text));
      ASSERT_EQ(field->text(), QString::fromLatin1(text)) << "the paste went past the key filter";
      child<QLineEdit>("EditF3")->setFocus(Qt::TabFocusReason);
      EXPECT_EQ(prompts_.errors, std::vector<QString>{NoNumber(text)});
      EXPECT_TRUE(PackScene(g()) == before);
    }
  }
}

TEST_F(NumberInputTest, EditorTaonAndParameterFieldsRefuseEachTextOnce) {
  const QString target = path(QStringLiteral("written.tgrv"));
  runNew([&](TEditDlg& editor) {
    for (const char* text : kNoNumbers) {
      SCOPED_TRACE(std::string("'") + text + "'");
      const SceneRecord before = PackScene(g());

      // "&Yes" reads the taon block from EditX on.
      auto* x = editor.findChild<QLineEdit*>(QStringLiteral("EditX"));
      prompts_.errors.clear();
      Paste(x, QString::fromLatin1(text));
      ASSERT_EQ(x->text(), QString::fromLatin1(text));
      QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("Submit")), Qt::LeftButton);
      EXPECT_EQ(prompts_.errors, std::vector<QString>{NoNumber(text)});
      EXPECT_TRUE(PackScene(g()) == before);
      x->setText(QStringLiteral("-0.212"));

      // "Save As" reads the time step, then A1.
      auto* a1 = editor.findChild<QLineEdit*>(QStringLiteral("EditA1"));
      const QString a1Text = a1->text();
      prompts_.errors.clear();
      Paste(a1, QString::fromLatin1(text));
      dialogs_.savePaths = {target};
      QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("Saveas")), Qt::LeftButton);
      EXPECT_EQ(prompts_.errors, std::vector<QString>{NoNumber(text)});
      EXPECT_TRUE(PackScene(g()) == before);
      EXPECT_FALSE(QFile::exists(target)) << "no scene is written";
      a1->setText(a1Text);
    }
  });
}

}  // namespace
}  // namespace orb::test
