// SPDX-License-Identifier: GPL-3.0-or-later
// The pages beside the program: written at start, by View, deleted at exit; Help.
#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/std_text.h"
#include "loopsmith/core/image_list_page.h"
#include "loopsmith/core/preview_page.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// Both paths are built from the page names the core headers define, so the tests look for the same
// files in the program folder as the program writes.
class Pages : public WindowTest {
protected:
    QString previewPage() const { return programFile(QString::fromLatin1(kPreviewPageName)); }
    QString imageListPage() const { return programFile(QString::fromLatin1(kImageListPageName)); }
};

TEST_F(Pages, StartWritesTheMissingPreviewPage)
{
    // The returned form is not needed: opening the window is what must write the page.
    window();
    EXPECT_EQ(ReadBytes(previewPage()), PreviewPageBytes());
}

TEST_F(Pages, StartKeepsAPreviewPageAlreadyThere)
{
    // Three bytes that differ from the real page, so an overwrite at start would show.
    const Bytes earlier{'<', 'p', '>'};
    WriteBytes(previewPage(), earlier);
    window();
    EXPECT_EQ(ReadBytes(previewPage()), earlier);
}

TEST_F(Pages, ViewWithAnEmptyListWritesTheHeadAndTailAndOpensIt)
{
    const Shown form = window();
    Trigger(*form, "actionView");
    const Bytes page = ReadBytes(imageListPage());
    const std::string empty = ImageListPage({}, ToStd(programFolder()));
    EXPECT_EQ(page, Bytes(empty.begin(), empty.end()));
    // The expected page comes from ImageListPage itself, so the line count is a separate check:
    // two newlines when there are no images.
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 2);
    EXPECT_EQ(m_shell.opened, QStringList{imageListPage()});
}

TEST_F(Pages, ViewListsTheFullPathsRelativeToTheProgramFolder)
{
    const Shown form = window();
    const QString inProgram = programFile(QStringLiteral("a.gif"));
    WriteBytes(inProgram, OnePixelGif());
    const QString deep = workFolder() + QStringLiteral("/a-long-folder-name/and-a-long-file-name.gif");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(deep).path()));
    WriteBytes(deep, OnePixelGif());
    // Two separate drops fix the order, with the program folder's file as the first entry.
    dropFiles({inProgram});
    dropFiles({deep});
    // The row must show something other than the full path; otherwise the test could not tell
    // whether the page was made from the shown text or from the path.
    ASSERT_NE(RowText(form.List2, 1), deep);
    // A real click on the toolbar button also checks that the button is tied to the action.
    QTest::mouseClick(form.Toolbar1->widgetForAction(Action(*form, "actionView")), Qt::LeftButton);

    const Bytes page = ReadBytes(imageListPage());
    const std::string expected = ImageListPage({ToStd(inProgram), ToStd(deep)}, ToStd(programFolder()));
    EXPECT_EQ(page, Bytes(expected.begin(), expected.end()));
    const std::string text(page.begin(), page.end());
    // A literal check beside the computed one: the first entry is numbered 01, and a file in the
    // program folder is written as ./a.gif.
    EXPECT_NE(text.find("01<image src=\"./a.gif\""), std::string::npos) << text;
    EXPECT_EQ(m_shell.opened, QStringList{imageListPage()});
}

TEST_F(Pages, PagesThatCannotBeWrittenLeaveAWorkingWindow)
{
    // folders in the way of both pages
    ASSERT_TRUE(QDir(programFolder()).mkdir(QString::fromLatin1(kPreviewPageName)));
    // A folder at the page's path makes opening it as a file fail even for a user whom file
    // permissions would not stop.
    ASSERT_TRUE(QDir(programFolder()).mkdir(QString::fromLatin1(kImageListPageName)));
    const Shown form = window();
    EXPECT_TRUE(m_dialogs.messages.isEmpty()) << "the start goes on without its page";
    Trigger(*form, "actionView");
    // An ASSERT, because the next line indexes the first message.
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(m_dialogs.messages[0].contains(QString::fromLatin1(kImageListPageName)));
    EXPECT_TRUE(m_shell.opened.isEmpty()) << "no stale page is opened";
    // The folders are still in place, so closing must also cope with pages it cannot delete as
    // files.
    form->close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Pages, ExitDeletesBothPagesAndSavesTheSettings)
{
    // Both ways out must clean up alike. Each round opens a new window, which has to write the
    // preview page again after the round before deleted it.
    for (const bool byEndButton : {true, false}) {
        SCOPED_TRACE(byEndButton ? "END" : "close box");
        // Clearing the settings keeps the second round from passing on a value the first one
        // saved.
        QSettings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith")).clear();
        const Shown form = openWindow();
        Trigger(*form, "actionView");
        // Both pages must exist first, or finding them gone afterwards would prove nothing.
        ASSERT_TRUE(QFileInfo::exists(imageListPage()));
        ASSERT_TRUE(QFileInfo::exists(previewPage()));
        if (byEndButton) {
            QTest::mouseClick(form.Toolbar1->widgetForAction(Action(*form, "actionEnd")), Qt::LeftButton);
        } else {
            form->close();
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(QFileInfo::exists(imageListPage()));
        EXPECT_FALSE(QFileInfo::exists(previewPage()));
        const QSettings settings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith"));
        // A missing key would read as an empty string, so getting 0 shows that the exit wrote the
        // settings.
        EXPECT_EQ(settings.value(QStringLiteral("open/htm")).toString(), QStringLiteral("0"));
    }
}

TEST_F(Pages, HelpOpensThePageBesideTheProgramOrTheInstalledOne)
{
    const Shown form = window();
    Trigger(*form, "actionHelp");
    EXPECT_EQ(m_shell.opened, QStringList{programFile(QStringLiteral("lsmhelp.htm"))})
        << "with no installed page the program folder's is asked for";

    // Emptying the record lets the second check see only the second opening.
    m_shell.opened.clear();
    WriteBytes(programFile(QStringLiteral("lsmhelp.htm")), Bytes{'h'});
    Trigger(*form, "actionHelp");
    EXPECT_EQ(m_shell.opened, QStringList{programFile(QStringLiteral("lsmhelp.htm"))});
}

} // namespace
} // namespace loopsmith::test
