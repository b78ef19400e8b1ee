// SPDX-License-Identifier: GPL-3.0-or-later
// A later start of the program while the window shows one of its modal dialogs: the files it
// hands over are still added, and the dialog, not the window it blocks, comes to the front.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/single_instance.h"
#include "loopsmith/app/status_clock.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

class LaterStart : public WindowTest {
protected:
    // A later start, run from the work folder with `files` as its arguments, which hands them
    // over to `instance`'s socket and ends with status 0.
    void startLater(const QStringList& files)
    {
        QProcess later;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        later.setProcessEnvironment(environment);
        later.setWorkingDirectory(workFolder());
        later.start(QStringLiteral(LOOPSMITH_PROBE), files);
        ASSERT_TRUE(later.waitForStarted(5000));
        // the window answers only while its events run
        ASSERT_TRUE(QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
        EXPECT_TRUE(later.readAllStandardOutput().isEmpty()) << "it never listened itself";
    }

    QTemporaryDir m_runtime;
};

TEST_F(LaterStart, FilesHandedOverWhileADialogIsOpenAreAddedAndTheDialogStaysInFront)
{
    struct Case {
        const char* name;
        bool make; // the save dialog of Make, else the open dialog
    };
    const Case cases[] = {{"the open dialog", false}, {"the save dialog", true}};
    const QString first = workFile(QStringLiteral("first.gif"), OnePixelGif());
    const QString second = workFile(QStringLiteral("second.gif"), OnePixelGif());
    const QString handed = workFile(QStringLiteral("handed.gif"), OnePixelGif());
    const QString opened = workFile(QStringLiteral("opened.gif"), OnePixelGif());
    const QString output = QDir(workFolder()).filePath(QStringLiteral("out.gif"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown form = openWindow();
        dropFiles({first, second});
        SingleInstance instance(m_runtime.path());
        ASSERT_TRUE(instance.claim({}) && instance.errorString().isEmpty())
            << instance.errorString().toStdString();
        form->takeLaterStarts(instance);
        // another program's window, in front when the later start comes
        QWidget elsewhere;
        elsewhere.setWindowTitle(QStringLiteral("elsewhere"));

        bool ran = false;
        m_dialogs.whileShown = [&](QWidget* parent) {
            ran = true;
            QDialog dialog(parent);
            dialog.setWindowModality(Qt::WindowModal);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            elsewhere.show();
            elsewhere.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));

            startLater({QStringLiteral("handed.gif")});
            EXPECT_TRUE(QTest::qWaitFor([&] { return RowTexts(form.List1).contains(handed); }, 5000))
                << "the files are added while the dialog is open";
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 5000))
                << "active: "
                << (QApplication::activeWindow() != nullptr
                        ? QApplication::activeWindow()->windowTitle().toStdString()
                        : std::string("none"));
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(form->isMinimized());
            dialog.close();
        };
        if (c.make) {
            m_dialogs.saveAnswers.push_back(output);
            if (QFile::exists(output)) {
                m_dialogs.confirmAnswers.push_back(true);
            }
            Trigger(*form, "actionMake");
        } else {
            m_dialogs.openAnswers.push_back({opened});
            Trigger(*form, "actionOpen");
        }
        m_dialogs.whileShown = nullptr;
        EXPECT_TRUE(ran);
        QStringList expected{first, second, handed};
        if (!c.make) {
            expected << opened; // after the current row, the file handed over
        }
        EXPECT_EQ(RowTexts(form.List1), expected);
        if (c.make) {
            // Make writes the frames of the moment it was asked for
            EXPECT_EQ(m_dialogs.messages, QStringList());
            EXPECT_TRUE(Panel(form, "StatusBar1Note")->text().startsWith(QStringLiteral("2 frames")))
                << Panel(form, "StatusBar1Note")->text().toStdString();
        }
    }
}

} // namespace
} // namespace loopsmith::test
