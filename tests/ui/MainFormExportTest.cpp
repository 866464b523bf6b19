// The File menu's exports: "Export Picture..." and "Export Listing...".
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>

#include "figures/SampleScenes.h"
#include "ui/MainFormFixture.h"
#include "view/ListingCsv.h"

namespace orb::test {

// Googletest finds PrintTo by argument-dependent lookup, which would not see it inside the unnamed
// namespace below. With it a failed comparison prints the three texts instead of raw bytes.
inline void PrintTo(const ScriptedDialogs::ExportRequest& r, std::ostream* os) {
  *os << '{' << r.title.toStdString() << ", " << r.filter.toStdString() << ", " << r.suffix.toStdString() << '}';
}

namespace {

// Both requests are compared as a whole, so the title, the filter and the suffix must all match
// what the window asks for.
const ScriptedDialogs::ExportRequest kPictureRequest{QStringLiteral("Export Picture"),
                                                     QStringLiteral("PNG images (*.png)"), QStringLiteral("png")};
const ScriptedDialogs::ExportRequest kListingRequest{QStringLiteral("Export Listing"),
                                                     QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv")};

class ExportTest : public MainFormTest {
 protected:
  // Opens the window on the sixty-taon scene, numbers shown so that the
  // picture holds labels as well as squares.
  void openSixty() {
    // The start file has to exist before open(), which loads the scene it names.
    writeStartFile(QFile::encodeName(writeScene(QStringLiteral("sixty.tgrv"), MakeSixtyTaonScene())));
    open();
    triggerAction("ShowNumbersOfPoints");
    // Lets pending redraws finish, so that a canvas copied next already holds the numbers.
    QApplication::processEvents();
  }

  // Exports the picture to `name` in the folder and checks that the file is
  // a PNG of the drawing area with exactly the canvas's pixels.
  void expectPictureExported(const QString& name) {
    // A deep copy taken before the export, so a later redraw cannot change what the file is
    // compared with.
    const QImage canvas = form_->canvasImage().copy();
    dialogs_.exportPaths.push_back(path(name));
    triggerAction("ExportPicture1");
    EXPECT_EQ(dialogs_.exportAsked.back(), kPictureRequest);
    const QImage written(path(name), "PNG");
    ASSERT_FALSE(written.isNull()) << name.toStdString();
    // The drawing area is as wide as ClientArea and ends where Pan begins, hence Pan's y as the
    // height.
    EXPECT_EQ(written.size(), QSize(child<QWidget>("ClientArea")->width(), child<QWidget>("Pan")->y()));
    // The PNG reader chooses its own pixel format, so the picture is brought to RGB32 before the
    // comparison.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), canvas);
    // Something is drawn: a plain black picture would match any cleared view.
    int lit = 0;
    // The sum binds tighter than !=, so a pixel adds 1 or 0: red 255 and green 0 add 1, black adds
    // 0. Blue is not looked at.
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) lit += qRed(canvas.pixel(x, y)) + qGreen(canvas.pixel(x, y)) != 0;
    EXPECT_GT(lit, 0);
  }

  // Exports the listing to `name` and returns the file's text.
  QByteArray exportListing(const QString& name) {
    dialogs_.exportPaths.push_back(path(name));
    triggerAction("ExportListing1");
    EXPECT_EQ(dialogs_.exportAsked.back(), kListingRequest);
    return readFile(path(name));
  }

  // Hidden entries and folders are included, so that a leftover file or a newly made folder shows
  // up when the lists before and after are compared. Sorting by name makes the two lists
  // comparable.
  QStringList folderEntries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
};

TEST_F(ExportTest, FileMenuHasBothAfterSaveAsAndBeforeExit) {
  open();
  QStringList texts;
  for (const QAction* a : child<QMenu>("File1")->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(texts, QStringList({"&New", "&Open", "Open S&weep Results...", "Sa&mples", "&Save", "Save &As ...",
                                "Export &Picture...", "Export &Listing...", "Export Mo&vie...", "-", "E&xit"}));
}

TEST_F(ExportTest, PictureIsTheDrawingAreaInBothViews) {
  openSixty();
  expectPictureExported(QStringLiteral("taons.png"));
  QTest::mouseClick(child<QRadioButton>("Taoscope"), Qt::LeftButton);
  triggerAction("Spiral1");
  QApplication::processEvents();
  expectPictureExported(QStringLiteral("spiral.png"));
  // Each export is checked only against its own canvas; this shows that the view really changed
  // between the two.
  EXPECT_NE(readFile(path("taons.png")), readFile(path("spiral.png")));
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(ExportTest, ListingIsTheSlotsAsCsvInBothViewsWithAPointInAnyLocale) {
  openSixty();
  // German writes a decimal comma, so a number formatted by the locale would add commas and break
  // the columns.
  const LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
  g().TaonPresent[7] = 0;  // an absent slot amid present ones
  const QByteArray taons = exportListing(QStringLiteral("taons.csv"));
  EXPECT_EQ(taons, QByteArray::fromStdString(ListingCsv(g())));
  // An absent slot keeps its line: the number, the flag 0 and six empty fields, joined by seven
  // commas.
  EXPECT_TRUE(taons.contains("\n7,0,,,,,,\n"));
  EXPECT_FALSE(taons.contains('\r'));
  // Only the separating commas: seven per line.
  EXPECT_EQ(taons.count(','), 61 * 7);

  // The figure view draws the tetra-spiral; the slots are still the scene's.
  triggerAction("Spiral1");
  EXPECT_EQ(exportListing(QStringLiteral("spiral.csv")), taons);
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(ExportTest, BothWorkBetweenTwoStepsOfARun) {
  openSixty();
  std::string listingAtStep;
  QImage pictureAtStep;
  int steps = 0;
  const auto c = QObject::connect(form_.get(), &TMainForm::stepCompleted, [&](int) {
    // Acts on the third of eight steps only, so that steps lie both before and after the export.
    if (++steps != 3) return;
    // As a menu command would run between two steps.
    QTimer::singleShot(0, [&] {
      // The timer queues this work instead of doing it inside the signal, so the run's event
      // handling picks it up. The expected values are taken in the same call as the exports, so no
      // step can come between them.
      listingAtStep = ListingCsv(g());
      pictureAtStep = form_->canvasImage().copy();
      dialogs_.exportPaths = {path("run.png"), path("run.csv")};
      triggerAction("ExportPicture1");
      triggerAction("ExportListing1");
    });
  });
  runSteps(8);
  QObject::disconnect(c);

  EXPECT_EQ(g().StepCount, 8);
  ASSERT_FALSE(listingAtStep.empty()) << "the exports did not run during the run";
  EXPECT_EQ(readFile(path("run.csv")), QByteArray::fromStdString(listingAtStep));
  // Without this difference the file check above could also pass for an export made at the end of
  // the run.
  EXPECT_NE(listingAtStep, ListingCsv(g()));  // the run went on after the export
  EXPECT_EQ(QImage(path("run.png"), "PNG").convertToFormat(QImage::Format_RGB32), pictureAtStep);
  EXPECT_TRUE(prompts_.errors.empty());
}

// No path is queued, which stands for a cancelled dialog. Both dialogs must still have been asked,
// in this order.
TEST_F(ExportTest, CancelledDialogWritesNothing) {
  openSixty();
  const QStringList before = folderEntries();
  triggerAction("ExportPicture1");
  triggerAction("ExportListing1");
  EXPECT_EQ(dialogs_.exportAsked, (std::vector{kPictureRequest, kListingRequest}));
  EXPECT_EQ(folderEntries(), before);
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(ExportTest, WriteIntoAMissingFolderIsReportedAndLeavesNothing) {
  openSixty();
  const QStringList before = folderEntries();
  // The folder "missing" is never made, so both writes fail. The final comparison also shows that
  // the export does not create the folder itself.
  dialogs_.exportPaths = {path("missing/view.png"), path("missing/slots.csv")};
  triggerAction("ExportPicture1");
  triggerAction("ExportListing1");
  ASSERT_EQ(prompts_.errors.size(), 2u);
  EXPECT_TRUE(prompts_.errors[0].contains(path("missing/view.png")));
  EXPECT_TRUE(prompts_.errors[1].contains(path("missing/slots.csv")));
  for (const QString& e : prompts_.errors) EXPECT_TRUE(e.contains(QStringLiteral("No such file or directory"))) << e.toStdString();
  EXPECT_EQ(folderEntries(), before);
}

// Reads the pages in the source tree, not copies in the test's folder. The English command names
// are looked for in the Russian and Polish pages too, so a translation has to keep them.
TEST(ShippedHelp, EveryLanguageNamesBothExports) {
  for (const char* name : {"HelpUK.html", "HlpTgvRu.html", "HlpTgvPl.html"}) {
    SCOPED_TRACE(name);
    QFile f(QStringLiteral(ORB_SOURCE_DIR "/help/") + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("Export Picture...")));
    EXPECT_TRUE(text.contains(QLatin1String("Export Listing...")));
  }
}

}  // namespace
}  // namespace orb::test
