// SPDX-License-Identifier: GPL-3.0-or-later
// Make through the window: its messages, the dialogs, the output's bytes, prev.gif, the beep.
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/preview_window.h"
#include "loopsmith/app/qt_dialog_host.h"
#include "loopsmith/app/status_clock.h"
#include "loopsmith/app/translation.h"
#include "loopsmith/core/image_list_page.h"
#include "loopsmith/core/preview_page.h"
#include "loopsmith/tests/window/preview_probe.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// Runs Make against scripted dialogs and compares the written files byte for byte with GIFs
// assembled here. A test fills the list, queues the answers the dialogs will give, starts Make,
// then looks at the recorded messages, save requests, opened pages and beeps. Answers must be
// queued before Make starts, since it asks for them while it runs. The fixture's small GIFs are
// both the input and the source of the expected frames. A last test leaves the scripted dialogs
// aside and presses keys in a real message box.
const Bytes kLoop{0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                  'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};

// Holds two one-pixel files that differ in one respect: the first declares transparent index 5 and
// the second declares none. The expected output is built from the same pixel data, so a mismatch
// points to the control blocks, the loop block or the order of the parts.
class Make : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_first = workFile(QStringLiteral("first.gif"), OnePixelGif(5));
        m_second = workFile(QStringLiteral("second.gif"), OnePixelGif());
        // Just a path: no file is there until a test or Make writes one, so a first Make has
        // nothing to overwrite.
        m_output = workFolder() + QStringLiteral("/out.gif");
    }

    // The two files in the list with delays "50" and "100".
    void listBoth()
    {
        addFromFileList(QStringLiteral("first.gif"));
        addFromFileList(QStringLiteral("second.gif"));
        // Text2 acts on the entry added last, so the first file keeps its 50 and the second gets
        // 100.
        window().Text2->setText(QStringLiteral("100"));
    }

    // The head and the body (image separator to trailer, exclusive) of OnePixelGif().
    static Bytes head() { return GifBuilder().screen(1, 1, kTwoColors).bytes(); }
    static Bytes body()
    {
        // A named copy is needed because both iterators below must belong to the same object. The
        // last byte dropped is the trailer, which may stand just once, at the end of the joined
        // file.
        const Bytes gif = OnePixelGif();
        return Bytes(gif.begin() + static_cast<std::ptrdiff_t>(head().size()), gif.end() - 1);
    }

    Bytes expectedOutput(std::uint8_t flags, std::uint8_t i1, std::uint8_t i2) const
    {
        return expectedOutput(flags, i1, flags, i2);
    }
    Bytes expectedOutput(std::uint8_t flags1, std::uint8_t i1, std::uint8_t flags2, std::uint8_t i2) const
    {
        // The loop block comes once, before the first frame; its count of 0 means repeating
        // without end. Each frame is then a control block with its own delay, 50 or 100, followed
        // by the shared body.
        return Concat(
            {head(), kLoop, Control(flags1, 50, i1), body(), Control(flags2, 100, i2), body(), Bytes{0x3B}});
    }
    // The default options (透過色, 背景色): the first file's transparent index 5 is kept, the
    // second file, which declares none, stays opaque.
    Bytes declaredOutput() const { return expectedOutput(0x09, 5, 0x08, 0); }

    QString m_first;
    QString m_second;
    QString m_output;
};

TEST_F(Make, FewerThanTwoEntriesAsksForTwoImages)
{
    const Shown form = window();
    for (int entries = 0; entries < 2; ++entries) {
        SCOPED_TRACE(entries);
        m_dialogs.messages.clear();
        Trigger(*form, "actionMake");
        EXPECT_EQ(m_dialogs.messages, QStringList{QStringLiteral("2つ以上の画像を選択してください。")});
        EXPECT_TRUE(m_dialogs.saveRequests.empty());
        addFromFileList(QStringLiteral("first.gif"));
    }
    EXPECT_EQ(m_shell.beeps, 0);
}

TEST_F(Make, WritesTheFramesCopiesPrevGifAndBeeps)
{
    const Shown form = window();
    listBoth();
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");

    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.saveRequests[0].fileName, QStringLiteral("loopout.gif"));
    EXPECT_TRUE(m_dialogs.saveRequests[0].filter.startsWith(QStringLiteral("*.gif|*.gif|")))
        << "the written entry stays first";
    EXPECT_EQ(m_dialogs.saveRequests[0].filterIndex, 0);
    EXPECT_EQ(m_dialogs.saveRequests[0].title, QStringLiteral("Loopsmith: Save the animated GIF as"));
    EXPECT_TRUE(m_dialogs.confirmations.isEmpty());
    EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(ReadBytes(m_output), declaredOutput());
    EXPECT_EQ(ReadBytes(programFile(QStringLiteral("prev.gif"))), ReadBytes(m_output));
    EXPECT_EQ(m_shell.beeps, 1);
    EXPECT_TRUE(m_shell.opened.isEmpty()) << "the page opens only when Check2 is ticked";
    EXPECT_EQ(form.Dialog1->fileName(), m_output);

    // the next Make proposes the last output, and the hidden button runs it as well
    m_dialogs.saveAnswers.push_back(workFolder() + QStringLiteral("/again.gif"));
    form.Command1->click();
    ASSERT_EQ(m_dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(m_dialogs.saveRequests[1].fileName, m_output);
    EXPECT_EQ(ReadBytes(workFolder() + QStringLiteral("/again.gif")), declaredOutput());
}

TEST_F(Make, ReadsTheTransparencyOptionsWhenItRuns)
{
    struct Case {
        const char* name;
        bool transparent;
        bool specified;
        const char* indexText;
        std::uint8_t flags1, i1, flags2, i2;
    };
    const Case cases[] = {
        {"own indices, an opaque file stays opaque", true, false, "0", 0x09, 5, 0x08, 0},
        {"own indices, the index box not read", true, false, "300", 0x09, 5, 0x08, 0},
        {"no transparency", false, false, "0", 0x00, 0, 0x00, 0},
        {"specified 15", true, true, "15", 0x09, 15, 0x09, 15},
        {"specified, rounded half to even", true, true, "2.5", 0x09, 2, 0x09, 2},
        {"specified without transparency", false, true, "15", 0x00, 0, 0x00, 0},
    };
    const Shown form = window();
    listBoth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.Check1->setChecked(c.transparent);
        (c.specified ? form.Option1 : form.Option2)->setChecked(true);
        form.Text3->setText(QString::fromLatin1(c.indexText));
        m_dialogs.saveAnswers.push_back(m_output);
        m_dialogs.confirmAnswers.push_back(true);
        Trigger(*form, "actionMake");
        EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join('\n').toStdString();
        EXPECT_EQ(ReadBytes(m_output), expectedOutput(c.flags1, c.i1, c.flags2, c.i2));
    }
}

TEST_F(Make, AnIndexBoxEmptiedByAFileWithoutAnIndexIsRefusedByMakeAndThePreview)
{
    const Shown form = window();
    form.Option1->setChecked(true);
    listBoth(); // the second file has no index of its own: the box is emptied
    ASSERT_EQ(form.Text3->text(), QString());
    const QString refusal = QStringLiteral("the %1 box's text \"\" is not a whole number from 0 to 255")
                                .arg(form.Option1->text());
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    EXPECT_EQ(m_dialogs.messages, QStringList{refusal});
    EXPECT_FALSE(QFileInfo::exists(m_output));
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("prev.gif"))));
    EXPECT_EQ(m_shell.beeps, 0);

    QTest::keyClick(form.window, Qt::Key_P, Qt::ControlModifier);
    PreviewWindow* preview = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        preview = preview != nullptr ? preview : qobject_cast<PreviewWindow*>(widget);
    }
    ASSERT_NE(preview, nullptr);
    QTRY_COMPARE(PreviewMessage(*preview), refusal);
    EXPECT_EQ(PreviewFrameCount(*preview), 0);
    preview->close();
}

TEST_F(Make, ExistingOutputAnsweredWithCancelIsLeftAlone)
{
    const Shown form = window();
    listBoth();
    const Bytes old{'o', 'l', 'd'};
    WriteBytes(m_output, old);
    m_dialogs.saveAnswers.push_back(m_output);
    m_dialogs.confirmAnswers.push_back(false);
    Trigger(*form, "actionMake");
    EXPECT_EQ(m_dialogs.confirmations, QStringList{QStringLiteral("OverWrite OK?")});
    EXPECT_EQ(ReadBytes(m_output), old);
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("prev.gif"))));
    EXPECT_EQ(m_shell.beeps, 0);
}

TEST_F(Make, CancelledSaveDialogDoesNothing)
{
    const Shown form = window();
    listBoth();
    m_dialogs.saveAnswers.push_back(QString());
    Trigger(*form, "actionMake");
    EXPECT_FALSE(QFileInfo::exists(m_output));
    EXPECT_TRUE(m_dialogs.messages.isEmpty());
    EXPECT_EQ(m_shell.beeps, 0);
    EXPECT_EQ(form.Dialog1->fileName(), QStringLiteral("loopout.gif"));
}

TEST_F(Make, FailureNamesTheFrameAndKeepsTheEarlierOutput)
{
    // a GIF by its signature, so that a drop takes it, but its screen is cut short
    const QString broken = workFile(QStringLiteral("broken.gif"), Bytes{'G', 'I', 'F', '8', '9', 'a', 1});
    struct Case {
        const char* name;
        int badRow;
        const char* delay;
        const char* named;
    };
    const Case cases[] = {
        {"first file cannot be split", 0, "50", "broken.gif"},
        {"later file cannot be split", 1, "50", "broken.gif"},
        {"later delay is negative", -1, "-5", "second.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown form = openWindow();
        const Bytes old{'o', 'l', 'd'};
        WriteBytes(m_output, old);
        const Bytes prev{'p', 'r', 'e', 'v'};
        WriteBytes(programFile(QStringLiteral("prev.gif")), prev);
        if (c.badRow == 0) {
            dropFiles({broken});
        }
        addFromFileList(QStringLiteral("first.gif"));
        if (c.badRow == 1) {
            dropFiles({broken});
        } else if (c.badRow < 0) {
            addFromFileList(QStringLiteral("second.gif"));
        }
        form.Text2->setText(QString::fromLatin1(c.delay));
        m_dialogs.messages.clear();
        m_dialogs.saveAnswers.push_back(m_output);
        m_dialogs.confirmAnswers.push_back(true);
        Trigger(*form, "actionMake");

        ASSERT_EQ(m_dialogs.messages.size(), 1);
        EXPECT_TRUE(m_dialogs.messages[0].contains(QString::fromLatin1(c.named)))
            << m_dialogs.messages[0].toStdString();
        EXPECT_EQ(ReadBytes(m_output), old) << "the old output is not deleted first";
        EXPECT_EQ(ReadBytes(programFile(QStringLiteral("prev.gif"))), prev);
        EXPECT_EQ(m_shell.beeps, 0);
        EXPECT_EQ(QDir(workFolder()).entryList({QStringLiteral("*out*")}, QDir::Files),
                  QStringList{QStringLiteral("out.gif")})
            << "no partial file remains";
    }
}

TEST_F(Make, FrameFromADamagedFileIsMadeAndThenReported)
{
    Bytes cut = OnePixelGif();
    cut.resize(head().size() + 13); // ends inside the image's only sub-block
    const QString damaged = workFile(QStringLiteral("damaged.gif"), cut);
    const Shown form = window();
    addFromFileList(QStringLiteral("first.gif"));
    dropFiles({damaged});
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    EXPECT_EQ(m_shell.beeps, 1);
    EXPECT_EQ(ReadBytes(programFile(QStringLiteral("prev.gif"))), ReadBytes(m_output));
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(m_dialogs.messages[0].contains(QStringLiteral("damaged.gif")))
        << m_dialogs.messages[0].toStdString();
}

// Make stops at the first frame it cannot read, but the user is told of every such frame at
// once, under a warning icon, so that one pass mends the list.
TEST_F(Make, AFailureNamesEveryFrameThatCannotBeRead)
{
    const QString cut = workFile(QStringLiteral("cut.gif"), Bytes{'G', 'I', 'F', '8', '9', 'a', 1});
    const Shown form = window();
    addFromFileList(QStringLiteral("first.gif"));
    dropFiles({cut});
    addFromFileList(QStringLiteral("second.gif"));
    dropFiles({m_first});
    ASSERT_TRUE(QFile::remove(m_second)) << "a frame whose file went after it was added";
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    ASSERT_EQ(m_dialogs.reports.size(), 1u);
    const MessageReport& shown = m_dialogs.reports[0];
    EXPECT_EQ(shown.icon, MessageReport::IconKind::Warning);
    for (const QString& named :
         {QStringLiteral("frame 2: ") + cut, QStringLiteral("frame 3: cannot read ") + m_second}) {
        EXPECT_TRUE(shown.text.contains(named)) << shown.text.toStdString();
        EXPECT_TRUE(shown.details.contains(named)) << shown.details.toStdString();
    }
    EXPECT_FALSE(shown.text.contains(QStringLiteral("frame 1"))) << shown.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_output));
}

// A frame whose file became a FIFO after it was added would hold the window while Make read it:
// every frame is opened without waiting first, and only regular files are read.
TEST_F(Make, AFrameThatIsAFifoIsNamedWithoutWaitingAndNothingIsWritten)
{
    const Shown form = window();
    listBoth();
    ASSERT_TRUE(QFile::remove(m_second));
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_second).constData(), 0600), 0);
    const Bytes old{'o', 'l', 'd'};
    WriteBytes(m_output, old);
    // should Make wait on the FIFO after all, a writer that comes and goes ends the wait, so that
    // the test fails on what Make says rather than hanging
    std::atomic<bool> done = false;
    std::thread unblock([&] {
        const QByteArray fifo = QFile::encodeName(m_second);
        for (int tries = 0; tries < 500 && !done; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (tries >= 100) {
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        }
    });
    m_dialogs.saveAnswers.push_back(m_output);
    m_dialogs.confirmAnswers.push_back(true);
    Trigger(*form, "actionMake");
    done = true;
    unblock.join();

    ASSERT_EQ(m_dialogs.reports.size(), 1u);
    EXPECT_EQ(m_dialogs.reports[0].icon, MessageReport::IconKind::Warning);
    const QString named =
        QStringLiteral("frame 2: cannot read ") + m_second + QStringLiteral(": it is not a regular file");
    EXPECT_TRUE(m_dialogs.reports[0].text.contains(named)) << m_dialogs.reports[0].text.toStdString();
    EXPECT_EQ(ReadBytes(m_output), old);
    EXPECT_EQ(m_shell.beeps, 0);
}

// Make's warnings come in one box that fits the screen: a line per kind with its count, each
// warning in the details, however many frames there are.
TEST_F(Make, WarningsAreOneLinePerKindWithEveryWarningInTheDetails)
{
    const std::unique_ptr<QTranslator> english = LoadEnglishTranslation();
    ASSERT_TRUE(english);
    ASSERT_TRUE(QCoreApplication::installTranslator(english.get()));
    const QLocale localeBefore;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Shown form = window();
    form.Text2->setText(QStringLiteral("1"));
    dropFiles(QStringList(1000, m_second));
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    QCoreApplication::removeTranslator(english.get());
    QLocale::setDefault(localeBefore);

    ASSERT_EQ(m_dialogs.reports.size(), 1u);
    const MessageReport& shown = m_dialogs.reports[0];
    EXPECT_EQ(shown.text.split(QLatin1Char('\n')),
              (QStringList{"The animation was made, with warnings:", "1,000 frames have a delay of 0 or 1"}));
    const QStringList details = shown.details.split(QLatin1Char('\n'));
    ASSERT_EQ(details.size(), 1000);
    EXPECT_TRUE(details[999].startsWith(QStringLiteral("frame 1000 (") + m_second))
        << details[999].toStdString();
    EXPECT_EQ(m_shell.beeps, 1);
}

// The save dialog's entries choose what Make writes: the plain join, an optimised GIF or a
// lossless WebP (a name ending in ".webp" or ".gif" is that kind whatever the entry); the status says which,
// and the next start's dialog shows the entry chosen last. prev.gif stays a GIF for the page.
TEST_F(Make, TheSaveDialogsEntryChoosesPlainOptimisedOrWebP)
{
    const std::unique_ptr<QTranslator> english = LoadEnglishTranslation();
    ASSERT_TRUE(english);
    ASSERT_TRUE(QCoreApplication::installTranslator(english.get()));
    struct Case {
        int entry;
        const char* name;
        const char* signature; // what the output begins with
        const char* note;      // what the status says after the file's name; empty for nothing
    };
    const Case cases[] = {
        {0, "plain.gif", "GIF89a", ""},
        {1, "small.gif", "GIF89a", " (optimised GIF)"},
        {2, "anim.webp", "RIFF", " (lossless WebP)"},
        {0, "named.webp", "RIFF", " (lossless WebP)"},
        // the name's own ending wins over the entry: a GIF under the WebP entry is stored again
        {2, "typed.gif", "GIF89a", " (optimised GIF)"},
        {2, "TYPED.GIF", "GIF89a", " (optimised GIF)"},
        {1, "typed.WEBP", "RIFF", " (lossless WebP)"},
        // a name of another ending takes the entry's kind
        {2, "anim.png", "RIFF", " (lossless WebP)"},
    };
    QByteArray plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown form = openWindow();
        // two 32 x 32 frames that differ in one pixel: stored again, the second shrinks to it
        Bytes pixels(32 * 32, 0);
        const QString black =
            workFile(QStringLiteral("black.gif"), PlainGif(kTwoColors, std::nullopt, pixels, 32, 32));
        pixels[100] = 1;
        const QString dot =
            workFile(QStringLiteral("dot.gif"), PlainGif(kTwoColors, std::nullopt, pixels, 32, 32));
        dropFiles({black, dot});
        const QString output = workFolder() + QLatin1Char('/') + QLatin1String(c.name);
        m_dialogs.saveAnswers.push_back(output);
        m_dialogs.saveFilterAnswers.push_back(c.entry);
        Trigger(*form, "actionMake");
        const Bytes written = ReadBytes(output);
        const QByteArray bytes(reinterpret_cast<const char*>(written.data()),
                               static_cast<qsizetype>(written.size()));
        EXPECT_TRUE(bytes.startsWith(c.signature)) << bytes.left(12).toHex().toStdString();
        const QString status = Panel(form, "StatusBar1Note")->toolTip().isEmpty()
                                   ? Panel(form, "StatusBar1Note")->text()
                                   : Panel(form, "StatusBar1Note")->toolTip();
        EXPECT_TRUE(status.contains(QLatin1String(c.name) + QLatin1String(c.note))) << status.toStdString();
        const Bytes prev = ReadBytes(programFile(QStringLiteral("prev.gif")));
        ASSERT_GE(prev.size(), 6u);
        EXPECT_EQ(std::string(prev.begin(), prev.begin() + 6), "GIF89a") << "prev.gif is a GIF";
        if (c.entry == 0 && QByteArray(c.name).endsWith(".gif")) {
            plain = bytes;
        } else if (c.entry == 1) {
            EXPECT_LE(bytes.size(), plain.size()) << "never larger than the plain join";
        }
        Trigger(*form, "actionEnd");
        const Shown next = openWindow();
        dropFiles({m_first, m_second});
        m_dialogs.saveAnswers.push_back(QString());
        Trigger(*next, "actionMake");
        ASSERT_FALSE(m_dialogs.saveRequests.empty());
        EXPECT_EQ(m_dialogs.saveRequests.back().filterIndex, c.entry) << "kept with the settings";
        m_dialogs.closeAnswers.push_back(CloseChoice::Discard);
        Trigger(*next, "actionEnd");
    }
    QCoreApplication::removeTranslator(english.get());
}

TEST_F(Make, WithCheck2TheNewAnimationIsOpenedInThePreviewPage)
{
    const Shown form = window();
    listBoth();
    form.Check2->setChecked(true);
    QFile::remove(programFile(QString::fromLatin1(kPreviewPageName)));
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    EXPECT_EQ(m_shell.opened, QStringList{programFile(QString::fromLatin1(kPreviewPageName))});
    EXPECT_EQ(ReadBytes(programFile(QString::fromLatin1(kPreviewPageName))), PreviewPageBytes())
        << "a preview page deleted meanwhile is written again";
    EXPECT_EQ(m_shell.beeps, 1);
}

TEST_F(Make, PrevGifThatCannotBeReplacedIsReported)
{
    const Shown form = window();
    listBoth();
    // a folder in the way of prev.gif
    ASSERT_TRUE(QDir(programFolder()).mkdir(QStringLiteral("prev.gif")));
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    EXPECT_EQ(ReadBytes(m_output), declaredOutput());
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(m_dialogs.messages[0].contains(QStringLiteral("prev.gif")));
    EXPECT_EQ(m_shell.beeps, 0);
    // the animation itself is made, and the message says so, naming one path: prev.gif's
    const QString message = m_dialogs.messages[0];
    EXPECT_TRUE(message.contains(QStringLiteral("out.gif was made"))) << message.toStdString();
    EXPECT_EQ(message.count(programFile(QStringLiteral("prev.gif"))), 1) << message.toStdString();
    EXPECT_FALSE(message.contains(m_output)) << message.toStdString();
    EXPECT_TRUE(Panel(form, "StatusBar1Note")->text().endsWith(QStringLiteral(": out.gif")));
}

// The free panel of the status bar says what Make wrote: frames, size and file name.
TEST_F(Make, StatusBarSaysWhatWasWritten)
{
    const Shown form = window();
    listBoth();
    addFromFileList(QStringLiteral("first.gif"));
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    ASSERT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join('\n').toStdString();
    const qint64 size = QFileInfo(m_output).size();
    EXPECT_EQ(Panel(form, "StatusBar1Note")->text(),
              QStringLiteral("3 frames, %1 bytes: out.gif").arg(QLocale().toString(size)));
}

// The report stands until the frames change: any change of the list clears it. A report wider
// than its panel ends in "…" there, and the panel's tooltip holds it whole.
TEST_F(Make, TheReportClearsWhenTheListChangesAndALongOneIsCutWithItsTextInTheTooltip)
{
    const Shown form = window();
    listBoth();
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    QLabel* note = Panel(form, "StatusBar1Note");
    ASSERT_TRUE(note->text().startsWith(QStringLiteral("2 frames"))) << note->text().toStdString();
    form.Text2->setFocus();
    QTest::keyClicks(form.Text2, QStringLiteral("7"));
    EXPECT_EQ(note->text(), QString()) << "a delay edit changes what Make would write";
    EXPECT_EQ(note->toolTip(), QString());

    const QString longName =
        m_output.left(m_output.lastIndexOf(QLatin1Char('/'))) +
        QStringLiteral("/an_animation_whose_name_is_far_too_long_for_the_panel_beside_the_clock.gif");
    m_dialogs.saveAnswers.push_back(longName);
    Trigger(*form, "actionMake");
    ASSERT_TRUE(note->toolTip().endsWith(QStringLiteral("for_the_panel_beside_the_clock.gif")))
        << note->toolTip().toStdString();
    EXPECT_TRUE(note->text().endsWith(QChar(0x2026))) << note->text().toStdString();
    EXPECT_TRUE(note->toolTip().startsWith(note->text().chopped(1)));
    EXPECT_LE(note->fontMetrics().horizontalAdvance(note->text()), note->contentsRect().width());
    // a wider window shows more of it
    const qsizetype shownBefore = note->text().size();
    form->resize(form->width() + 300, form->height());
    EXPECT_GT(note->text().size(), shownBefore);
    Trigger(*form, "actionListClear");
    EXPECT_EQ(note->text(), QString());
}

// A Make that writes nothing never leaves the last animation's report standing, as if it had
// been written now: a failure says so, a cancelled one clears the panel.
TEST_F(Make, StatusBarNeverClaimsTheLastAnimationAfterAMakeThatWroteNothing)
{
    // a GIF by its signature, so that a drop takes it, but its screen is cut short
    const QString broken = workFile(QStringLiteral("broken.gif"), Bytes{'G', 'I', 'F', '8', '9', 'a', 1});
    struct Case {
        const char* name;
        std::function<void(const Shown&)> make;
        QString note;
    };
    const Case cases[] = {
        {"the save dialog is cancelled",
         [this](const Shown& form) {
             m_dialogs.saveAnswers.push_back(QString());
             Trigger(*form, "actionMake");
         },
         QString()},
        {"overwriting is declined",
         [this](const Shown& form) {
             m_dialogs.saveAnswers.push_back(m_output);
             m_dialogs.confirmAnswers.push_back(false);
             Trigger(*form, "actionMake");
         },
         QString()},
        {"a frame cannot be split",
         [this, broken](const Shown& form) {
             dropFiles({broken});
             m_dialogs.saveAnswers.push_back(m_output);
             m_dialogs.confirmAnswers.push_back(true);
             Trigger(*form, "actionMake");
         },
         QStringLiteral("Make failed: out.gif")},
        {"fewer than two frames",
         [](const Shown& form) {
             Trigger(*form, "actionListClear");
             Trigger(*form, "actionMake");
         },
         QStringLiteral("Make failed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown form = openWindow();
        listBoth();
        QFile::remove(m_output);
        m_dialogs.saveAnswers.push_back(m_output);
        Trigger(*form, "actionMake");
        ASSERT_TRUE(Panel(form, "StatusBar1Note")->text().startsWith(QStringLiteral("2 frames")));
        m_dialogs.messages.clear();
        c.make(form);
        EXPECT_EQ(Panel(form, "StatusBar1Note")->text(), c.note);
        EXPECT_EQ(m_dialogs.messages.size(), c.note.isEmpty() ? 0 : 1)
            << m_dialogs.messages.join('\n').toStdString();
    }
}

// Delays of 0 or 1 hundredth, which browsers play slower, are shown in the window after Make,
// and the status bar counts them.
TEST_F(Make, ShortDelaysAreShownAsWarnings)
{
    const Shown form = window();
    listBoth();
    form.Text2->setText(QStringLiteral("1"));
    m_dialogs.saveAnswers.push_back(m_output);
    Trigger(*form, "actionMake");
    EXPECT_EQ(m_shell.beeps, 1);
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(m_dialogs.messages[0].contains(QStringLiteral("second.gif")))
        << m_dialogs.messages[0].toStdString();
    EXPECT_FALSE(m_dialogs.messages[0].contains(QStringLiteral("first.gif"))) << "its delay is 50";
    EXPECT_TRUE(Panel(form, "StatusBar1Note")->text().endsWith(QStringLiteral("(1 warning)")))
        << Panel(form, "StatusBar1Note")->text().toStdString();
}

TEST_F(Make, OutputThatCannotBeReadBackStillGivesPrevGifTheAnimation)
{
    // /dev/null reads as empty: prev.gif must not become an empty file
    const Shown form = window();
    listBoth();
    WriteBytes(programFile(QStringLiteral("prev.gif")), Bytes{'p', 'r', 'e', 'v'});
    m_dialogs.saveAnswers.push_back(QStringLiteral("/dev/null"));
    m_dialogs.confirmAnswers.push_back(true);
    Trigger(*form, "actionMake");
    EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(ReadBytes(programFile(QStringLiteral("prev.gif"))), declaredOutput());
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
    EXPECT_EQ(m_shell.beeps, 1);
}

// The real boxes carry the program's name; the overwrite question offers OK and Cancel and
// takes Enter as OK.
TEST(QtDialogs, OverwriteQuestionTakesEnterAsOk)
{
    QtDialogHost host;
    struct Case {
        int key;
        bool answer;
    };
    for (const Case c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.key);
        bool seen = false;
        // Queued before confirm(), which blocks until the box is closed. The timer fires inside
        // the box's own event loop, where the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Loopsmith"));
            EXPECT_EQ(box->text(), QStringLiteral("OverWrite OK?"));
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
            // The key closes the box and so lets confirm() return: Return presses the default
            // button OK, Escape stands for Cancel.
            QTest::keyClick(box, static_cast<Qt::Key>(c.key));
        });
        EXPECT_EQ(host.confirm(nullptr, QStringLiteral("OverWrite OK?")), c.answer);
        // Shows that the checks in the timer's function ran, since an ASSERT there leaves that
        // function and not the test.
        EXPECT_TRUE(seen);
    }
}

// The real save dialog, as a user answers it: the type chosen from its list and a name typed
// without an ending come back as that entry and the name with the entry's ending.
TEST(QtDialogs, SaveDialogHandsBackTheTypeChosenAndItsEnding)
{
    QtDialogHost host;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        int entry;
        const char* ending;
    };
    for (const Case c : {Case{0, ".gif"}, Case{1, ".gif"}, Case{2, ".webp"}}) {
        SCOPED_TRACE(c.entry);
        FileDialogRequest request;
        request.title = QStringLiteral("Loopsmith: save");
        request.filter =
            QStringLiteral("*.gif|*.gif|Optimised GIF (*.gif)|*.gif|Lossless WebP (*.webp)|*.webp");
        request.initialFolder = folder.path();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(types, nullptr);
            ASSERT_NE(name, nullptr);
            types->setCurrentIndex(c.entry);
            // what a click on the entry in the list sends
            emit types->activated(c.entry);
            emit types->textActivated(types->itemText(c.entry));
            name->setText(QStringLiteral("anim"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        const auto chosen = host.saveFile(nullptr, request);
        EXPECT_TRUE(seen);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->filterIndex, c.entry);
        EXPECT_EQ(chosen->path,
                  QDir(folder.path()).filePath(QStringLiteral("anim") + QLatin1String(c.ending)));
    }
}

} // namespace
} // namespace loopsmith::test
