/*
 * Checks the title HelpWindow gives itself and the consistency of the shipped help files. The
 * title tests show several files one after another in a single window, so a title left over from
 * the file before would be noticed. The last test opens no window: it reads the HTML as plain text
 * and compares the ids and links found by regular expressions, with the English file as the
 * reference.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include "ui/HelpWindow.h"

namespace orb::test {
namespace {

QString ShippedHelp(const char* name) { return QStringLiteral(ORB_SOURCE_DIR "/help/") + QLatin1String(name); }

// A file that can't be opened gives an empty string, just as an empty file does, so callers assert
// that the text isn't empty before comparing anything.
QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ASSERT_TRUE needs a void function and leaves only this one on failure; the calling test carries
// on. The file is closed on return, so the text is on disk before the window reads it.
void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(text);
}

// Every match of the pattern's first group, in the order of the text.
QStringList Captures(const QString& text, const char* pattern) {
  QStringList found;
  QRegularExpressionMatchIterator it = QRegularExpression(QLatin1String(pattern)).globalMatch(text);
  while (it.hasNext()) found << it.next().captured(1);
  return found;
}

TEST(HelpWindowTitle, IsTheTitleOfEachShippedFileInItsLanguage) {
  // One window, the languages shown one after another as the Help menu does,
  // English again at the end: the title must follow every change.
  const struct {
    const char* file;
    const char* title;
  } cases[] = {{"HelpUK.html", "Orbilume Help"},
               {"HlpTgvRu.html", "Справка Orbilume"},
               {"HlpTgvPl.html", "Pomoc Orbilume"},
               {"HelpUK.html", "Orbilume Help"}};
  HelpWindow window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    window.showFile(ShippedHelp(c.file));
    EXPECT_EQ(window.windowTitle().toStdString(), c.title);
  }
}

TEST(HelpWindowTitle, FollowsTheFileAsItIsNowAndFallsBackWithoutOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString titled = dir.filePath(QStringLiteral("titled.html"));
  const QString untitled = dir.filePath(QStringLiteral("untitled.html"));
  WriteText(titled, "<html><head><title>First title</title></head><body><p>a</p></body></html>");
  WriteText(untitled, "<html><body><p>no title here</p></body></html>");

  HelpWindow window;
  window.showFile(titled);
  EXPECT_EQ(window.windowTitle().toStdString(), "First title");
  window.showFile(untitled);
  EXPECT_EQ(window.windowTitle().toStdString(), "Orbilume Help") << "no title left over from the last file";

  // The same file shown again is read again, and so is its title.
  window.showFile(titled);
  // The window is already showing this path, so skipping a repeated path would leave "First title"
  // in place.
  WriteText(titled, "<html><head><title>Second title</title></head><body><p>b</p></body></html>");
  window.showFile(titled);
  EXPECT_EQ(window.windowTitle().toStdString(), "Second title");
}

TEST(ShippedHelp, TheThreeLanguagesHaveTheSameSectionsAndEveryLinkLands) {
  const QString english = ReadText(ShippedHelp("HelpUK.html"));
  ASSERT_FALSE(english.isEmpty());
  // The \b keeps out attributes that merely end in these letters, such as gid="x".
  const QStringList englishIds = Captures(english, R"re(\bid="([^"]+)")re");
  for (const char* name : {"HelpUK.html", "HlpTgvRu.html", "HlpTgvPl.html"}) {
    SCOPED_TRACE(name);
    const QString text = ReadText(ShippedHelp(name));
    ASSERT_FALSE(text.isEmpty());
    const QStringList ids = Captures(text, R"re(\bid="([^"]+)")re");
    EXPECT_EQ(ids, englishIds) << "the sections, in the same order";
    // The set drops repeats, so ids a, b, a would give two targets against three ids and fail the
    // size check.
    const QSet<QString> targets(ids.begin(), ids.end());
    EXPECT_EQ(targets.size(), ids.size()) << "no anchor twice";
    const QStringList links = Captures(text, R"re(href="#([^"]+)")re");
    for (const QString& link : links) EXPECT_TRUE(targets.contains(link)) << link.toStdString();
    // Every section and subsection can be reached from the contents.
    const QSet<QString> linked(links.begin(), links.end());
    // Only h2 and h3 tags with id as their first attribute match; a heading written otherwise
    // isn't checked here.
    for (const QString& heading : Captures(text, R"re(<h[23] id="([^"]+)")re")) {
      if (heading == QLatin1String("contents")) continue;
      EXPECT_TRUE(linked.contains(heading)) << heading.toStdString();
    }
  }
}

}  // namespace
}  // namespace orb::test
