// Every chapter, section and category of the official tabular list composed and shown, page by
// page, in the code viewer at its fixed default size and maximised on a 1920 x 1080 screen.
#include "engine/BuildConfig.h"
#include "engine/EngineGlobals.h"
#include "windows/InfoOf7Code.h"
#include "windows/KeywordSearch.h"
#include "windows/WindowTestSupport.h"
#include "windows/logic/PageRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

// Fixture run once with each parameter value; the parameter becomes the global FullScreen setting,
// 0 for the fixed default size and 1 for maximised, and FInfo is handed to the viewer as its
// seventh-character window.
class ViewerOnRealData : public WindowTest, public testing::WithParamInterface<int> {
  protected:
    // The skip comes before the base SetUp, so builds with the sample data never start the window
    // test support.
    void SetUp() override {
        if (!TABULON_EMBEDS_OFFICIAL_DATA)
            GTEST_SKIP() << "this build embeds the sample data set, not the official files";
        WindowTest::SetUp();
    }
    // The viewer is destroyed before the base teardown runs, and FullScreen goes back to 0 so
    // later tests start at the default size; the base TearDown is called only when SetUp actually
    // ran it.
    void TearDown() override {
        FViewer.reset();
        FullScreen = 0;
        if (TABULON_EMBEDS_OFFICIAL_DATA)
            WindowTest::TearDown();
    }
    TfrmInfoOf7Code FInfo;
    std::unique_ptr<TfrmKeyWordSearch> FViewer;
};

TEST_P(ViewerOnRealData, EveryCategoryComposesAndShowsEveryPage) {
    // Set before the viewer is built, because the page size below depends on it.
    FullScreen = GetParam();
    // Lets the loaders finish, answering any message they raise, so ChapterList is filled before
    // it is read.
    WaitForLoadersServingMessages();
    ASSERT_FALSE(ChapterList->empty());
    // Relies on the first chapter having a section and that section a category.
    TCodeInfo* first = (*ChapterList)[0]->FSubList[0]->FCodeList[0].get();
    FViewer = std::make_unique<TfrmKeyWordSearch>(Messages(), nullptr, &FInfo);
    FViewer->FInitObject = first;
    FViewer->FInitType = TViewerStart::Code;
    FViewer->show();
    TfrmKeyWordSearch& viewer = *FViewer;
    // The viewer shows its first page asynchronously; CurrentPage stays 0 until then.
    ASSERT_TRUE(QTest::qWaitFor([&viewer] { return viewer.CurrentPage() > 0; }));
    QApplication::processEvents();
    // Characters per line and lines per page; every page check below divides the composed lines by
    // `height`.
    const int width = viewer.WordsPerLine(), height = viewer.LinePerPage();
    std::printf("FullScreen=%d: window %dx%d, %d characters x %d lines per page\n", FullScreen,
                viewer.width(), viewer.height(), width, height);
    if (FullScreen == 1) {
        // Maximised on the wide screen, the pages must be larger than at the fixed size.
        ASSERT_GT(viewer.width(), 1167) << "the test screen is not the 1920 x 1080 one";
        EXPECT_GT(width, 90);
        EXPECT_GT(height, 16);
    }
    auto* text = viewer.findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
    auto* indicator = viewer.findChild<QLabel*>(QStringLiteral("lbRec"));
    ASSERT_TRUE(text && indicator);

    int pages = 0, overLong = 0;
    // Shows AObject and each of its pages; the page text is the composed lines of that page.
    auto walk = [&](TTabularObject AObject, const std::string& AName) {
        int line = 0;
        viewer.ShowObject(AObject, QString(), line);
        viewer.ShowPage(1, true);
        const TComposedText& content = viewer.Content();
        const int lineCount = static_cast<int>(content.Lines.size());
        ASSERT_EQ(content.Kinds.size(), content.Lines.size()) << AName;
        ASSERT_GT(lineCount, 0) << AName;
        // Page count is the ceiling of lines over lines per page, for example 45 lines at 20 per
        // page give (45 + 19) / 20 = 3.
        ASSERT_EQ(viewer.PageCount(), (lineCount + height - 1) / height) << AName;
        for (const QString& shown : content.Lines)
            overLong += shown.size() > width ? 1 : 0;
        for (int page = 1; page <= viewer.PageCount(); ++page) {
            viewer.ShowPage(page);
            const QString expected =
                content.Lines.mid((page - 1) * height, height).join(QLatin1Char('\n'));
            ASSERT_EQ(text->toPlainText(), expected) << AName << " page " << page;
            ASSERT_EQ(indicator->text(), QStringLiteral("%1/%2").arg(page).arg(viewer.PageCount()))
                << AName;
            // The page fits the text area: no line cut off at the right, no line below its bottom.
            const QSizeF used = text->document()->documentLayout()->documentSize();
            ASSERT_LE(used.width(), text->viewport()->width()) << AName << " page " << page;
            ASSERT_LE(used.height(), text->viewport()->height()) << AName << " page " << page;
            // The colour runs of every page stay inside the page's text.
            const TRenderedPage rendered = RenderPage(content.Lines, content.Kinds, height, page,
                                                      QString(), {}, content.TypeWords);
            for (const TColourRun& run : rendered.Runs)
                ASSERT_TRUE(run.Start >= 0 && run.Length >= 0 &&
                            run.Start + run.Length <= rendered.Text.size())
                    << AName << " page " << page;
            ++pages;
        }
    };
    int chapters = 0, sections = 0, categories = 0;
    for (const auto& chapter : *ChapterList) {
        walk(chapter.get(), "chapter " + chapter->FInfo.FScope.toStdString());
        ++chapters;
        for (const auto& section : chapter->FSubList) {
            walk(section.get(), "section " + section->FInfo.FScope.toStdString());
            ++sections;
            for (const auto& category : section->FCodeList) {
                walk(category.get(), category->FCode.toStdString());
                ++categories;
            }
        }
    }
    // ASSERT failures inside `walk` leave only the lambda, so the walk goes on; this stops before
    // the summary and the totals.
    if (HasFatalFailure())
        return;
    std::printf(
        "  %d chapters, %d sections, %d categories, %d pages, %d lines wider than the page\n",
        chapters, sections, categories, pages, overLong);
    // Totals of the official tabular list; a different data file changes them.
    EXPECT_EQ(chapters, 22);
    EXPECT_EQ(sections, 296);
    EXPECT_EQ(categories, 1914);
}

// Runs the whole walk twice, at FullScreen 0 and at 1.
INSTANTIATE_TEST_SUITE_P(DefaultAndMaximised, ViewerOnRealData, testing::Values(0, 1));

} // namespace
