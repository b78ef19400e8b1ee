// SPDX-License-Identifier: GPL-3.0-or-later
// Names that are not UTF-8 are carried by their bytes through the window: shown with a
// replacement character, read and written as the file system names them.
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <QAbstractItemView>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/frame_row_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/single_instance.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// Each test starts with one valid GIF whose name holds the lone byte 0xE9, which is not valid
// UTF-8. A QString cannot carry that byte there and back, so paths stay QByteArray here and
// results are compared by bytes.
class NativeNames : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_folder = QFile::encodeName(workFolder());
        // The hex escape ends at the dot, since a dot is no hex digit; a letter from a to f placed
        // there would be read as part of the byte.
        m_file = m_folder + "/a\xE9.gif";
        write(m_file);
    }

    // Uses the POSIX open because the name must reach the file system as raw bytes. The ASSERT
    // leaves only this helper, so a caller goes on after a failed open.
    static void write(const QByteArray& path)
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        const Bytes gif = OnePixelGif();
        EXPECT_EQ(::write(fd, gif.data(), gif.size()), static_cast<ssize_t>(gif.size()));
        ::close(fd);
    }

    // Reads the stored bytes in row order, not the shown text, where different bad bytes can look
    // the same.
    static QList<QByteArray> pathBytes(const Shown& form)
    {
        QList<QByteArray> paths;
        for (int row = 0; row < Count(form.List1); ++row) {
            paths << form.List1->model()->index(row, 0).data(FrameModel::PathBytesRole).toByteArray();
        }
        return paths;
    }

    // The row of `list` whose text ends with `name` as the window shows it.
    static int rowShowing(const QAbstractItemView* list, const QByteArray& name)
    {
        // Decoding the bytes gives the same replacement character the row shows, so the two texts
        // can be compared. The first match wins; with none, the test is marked failed and -1
        // returned, so callers check the row before using it.
        const QString shown = QFile::decodeName(name);
        for (int row = 0; row < Count(list); ++row) {
            if (list->model()->index(row, 0).data().toString().endsWith(shown)) {
                return row;
            }
        }
        ADD_FAILURE() << "no row shows " << shown.toStdString();
        return -1;
    }

    QByteArray m_folder;
    QByteArray m_file;
};

TEST_F(NativeNames, TheFileListAddsThemAndMakeReadsThem)
{
    const Shown form = window();
    form.File1->setFolder(workFolder());
    const int row = rowShowing(form.File1, "a\xE9.gif");
    ASSERT_GE(row, 0);
    EXPECT_TRUE(RowText(form.File1, row).contains(QChar(0xFFFD))) << "shown with a replacement";
    // Two double clicks add the same file twice, and the list must keep both.
    DoubleClickRow(form.File1, row);
    DoubleClickRow(form.File1, row);
    EXPECT_EQ(pathBytes(form), (QList<QByteArray>{m_file, m_file}));
    EXPECT_TRUE(RowText(form.List2, 0).endsWith(QStringLiteral("a\uFFFD.gif")))
        << RowText(form.List2, 0).toStdString();

    const QString output = workFolder() + QStringLiteral("/out.gif");
    // The answer has to be queued before the action runs, because the save dialog is answered from
    // this list.
    m_dialogs.saveAnswers.push_back(output);
    Trigger(*form, "actionMake");
    EXPECT_EQ(m_dialogs.messages, QStringList());
    EXPECT_EQ(m_shell.beeps, 1);
    EXPECT_FALSE(ReadBytes(output).empty());
}

TEST_F(NativeNames, TheBrowserOpensSuchAFolderAndTheSettingsKeepIt)
{
    const QByteArray folder = m_folder + "/d\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    // Only the folder has the odd byte; the file in it is plain, so seeing it listed shows the
    // folder was opened by its real name.
    write(folder + "/inside.gif");
    {
        const Shown form = window();
        const int row = rowShowing(form.Dir1, "d\xE9");
        ASSERT_GE(row, 0);
        DoubleClickRow(form.Dir1, row);
        EXPECT_EQ(form.Dir1->nativePath(), folder);
        EXPECT_EQ(form.File1->nativeFolder(), folder);
        EXPECT_EQ(RowTexts(form.File1), QStringList{QStringLiteral("inside.gif")});
        Trigger(*form, "actionEnd");
    }
    // The second window gets no folder from the test, so both paths must come from what the first
    // one saved.
    const Shown again = openWindow();
    EXPECT_EQ(again.Dir1->nativePath(), folder);
    EXPECT_EQ(again.File1->nativeFolder(), folder);
}

TEST_F(NativeNames, DropsStartFilesAndLaterStartsKeepTheirBytes)
{
    {
        SCOPED_TRACE("a drop");
        const Shown form = openWindow();
        dropNative({m_file});
        EXPECT_EQ(pathBytes(form), QList<QByteArray>{m_file});
        EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join(QLatin1Char('\n')).toStdString();
    }
    {
        SCOPED_TRACE("the command line, a relative name from the current folder");
        // The bare name must come back as m_file, which is absolute, so the current folder has to
        // be the work folder here.
        const Shown form = openWindowWith({QByteArray("a\xE9.gif")});
        EXPECT_EQ(pathBytes(form), QList<QByteArray>{m_file});
    }
    {
        SCOPED_TRACE("a later start's hand-over");
        const Shown form = openWindow();
        // A fresh runtime folder keeps this test apart from other running instances. Listening
        // starts before the thread does, so the hand-over finds someone to talk to.
        const QTemporaryDir runtime;
        SingleInstance instance(runtime.path());
        ASSERT_TRUE(instance.listen()) << instance.errorString().toStdString();
        form->takeLaterStarts(instance);
        bool handed = false;
        // the later start blocks until the window has read its files, which it does only while
        // its events run
        std::thread later([&] { handed = SingleInstance(runtime.path()).handOver({m_file}); });
        // Waiting here runs the window's events, for at most five seconds. It is an EXPECT because
        // an ASSERT would return with the thread unjoined, and destroying a joinable std::thread
        // ends the process.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Count(form.List1) == 1; }, 5000));
        // The thread writes handed, so it may be read only after the join.
        later.join();
        EXPECT_TRUE(handed);
        EXPECT_EQ(pathBytes(form), QList<QByteArray>{m_file});
    }
}

// A frame list keeps the name's bytes: saved, cleared and opened again, the frame is the same file.
TEST_F(NativeNames, AFrameListKeepsThem)
{
    const Shown form = window();
    dropNative({m_file, m_file});
    const QString list = workFolder() + QStringLiteral("/set.lsl");
    m_dialogs.saveAnswers.push_back(list);
    Trigger(*form, "actionSaveFrameList");
    EXPECT_TRUE(ReadBytes(list).size() > 0);
    // With the list emptied, the two paths checked below can come only from the saved file.
    Trigger(*form, "actionListClear");
    m_dialogs.openAnswers.push_back({list});
    Trigger(*form, "actionOpenFrameList");
    EXPECT_EQ(pathBytes(form), (QList<QByteArray>{m_file, m_file}));
    EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace loopsmith::test
