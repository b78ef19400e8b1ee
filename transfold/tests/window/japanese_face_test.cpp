// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Japanese face: when it is chosen, and that every text the window has beyond its
// written layout shows in Japanese while the written ones stay as written.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>

#include "transfold/app/export_dialog.h"
#include "transfold/app/translation.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

// Only the first interface language decides: Japanese in second place does not count, an empty
// list gives false, and the C locale stays out of Japanese even when the list asks for it.
TEST(WindowLanguage, JapaneseWhenTheFirstInterfaceLanguageIsJapaneseOutsideC)
{
    struct Case {
        const char* name;
        QLocale::Language locale;
        QStringList uiLanguages;
        bool japanese;
    };
    // The names describe the environment each case stands for; the functions get only the locale
    // and the list, so nothing is read from the real environment.
    const Case cases[] = {
        {"ja_JP", QLocale::Japanese, {"ja-JP", "ja-Jpan-JP", "ja"}, true},
        {"LANGUAGE=ja:en under en_US", QLocale::Japanese, {"ja", "en-US"}, true},
        {"en_US", QLocale::English, {"en-US", "en"}, false},
        {"LANGUAGE=en:ja under ja_JP", QLocale::English, {"en", "ja-JP"}, false},
        {"de_DE", QLocale::German, {"de-DE"}, false},
        {"LANGUAGE=ja under C", QLocale::C, {"ja"}, false},
        {"no list", QLocale::Japanese, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WantsJapanese(c.locale, c.uiLanguages), c.japanese);
        // Checked only where Japanese is expected. Elsewhere this test leaves open what
        // WantsEnglish answers, for instance for German.
        EXPECT_FALSE(c.japanese && WantsEnglish(c.locale, c.uiLanguages)) << "one face at a time";
    }
}

// The texts the window has beyond its written layout, as the C locale shows them.
const char* const kAddedTexts[] = {
    "Save Frames To…",
    "Open Frames Folder",
    "Export Animation…",
    "Start Afresh",
    "Save Frames To",
    "Export Animation",
    "%1 files written",
    "Drawn again first: the masters, the effect or the step count had changed since the last Draw",
    "%1 does not exist yet: SAVE makes it",
    "%1: the desktop could not open it (%2)",
    "%1: the desktop has no file manager to open it",
    "%1 frames of %2 x %3, looping",
    "BMP to PNG: PNG files written: %1",
    "BMP to PNG: GIF files written: %1",
    "BMP to PNG: no files written",
    "BMP to PNG: the converter could not start",
    "BMP to PNG: the converter crashed",
    "BMP to PNG failed (exit status %1)",
    "Convert Bmp to Png: off, the converter bmp2png is not beside Transfold",
    "#RRGGBB: type the colour, Enter takes it, Esc keeps the old one",
    "The settings were not kept: %1",
    "%1: these settings could not be used and start as at a first start:",
    "Stretch",
    "Fit",
    "Fill",
    " s",
    "default: 2 s ends, 0.1 s steps",
    "none",
    "Browse…",
    "as drawn",
    "Bounce (A … B … A)",
    "Smallest file (takes longer, the same frames)",
    "Lossless (every pixel kept)",
    "Lossy WebP makes captions larger and worse: at 1280 px --quality 80 gives 615 KB at 20–29 dB against "
    "143 KB lossless",
    "none (the effect)",
    "File:",
    "Format:",
    "Size:",
    "Delay (every frame):",
    "Hold (first and last, at least):",
    "Quality:",
    "Luma picture for the wipe:",
    "Choose a Luma Picture",
    "Pictures",
    "%1 frames, playing %2 s",
};

// Asks the translation file directly, without a window. An added text that has no entry fails
// here, as does a written one that has gained an entry.
TEST(JapaneseTranslation, EveryAddedTextHasItsJapaneseFormAndTheWrittenOnesStay)
{
    // The translator is loaded but not installed, so the other tests in this process keep their
    // language.
    QTranslator japanese;
    ASSERT_TRUE(japanese.load(QString::fromLatin1(kJapaneseTranslation)));
    for (const char* text : kAddedTexts) {
        SCOPED_TRACE(text);
        const QString shown = japanese.translate(kWindowTextContext, text);
        // translate() returns an empty string when there is no entry, so this is where a forgotten
        // translation shows; the trace names the text.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_NE(shown, QString::fromUtf8(text));
        // the same place holders, so that .arg fills in what the English text would
        for (const char* mark : {"%1", "%2", "%3"}) {
            // Works both ways: a mark that was lost fails, and so does one that was added. "%1
            // frames of %2 x %3, looping" needs all three marks, "Stretch" must have none.
            EXPECT_EQ(shown.contains(mark), QString::fromUtf8(text).contains(mark)) << mark;
        }
    }
    for (const char* written :
         {"SAVE", "Preview", "Draw", "Picture Width", "BMP to PNG", "not found ConvertBaseFile"}) {
        // Without an entry Qt shows the source text itself, which is how the written texts stay as
        // they are in a Japanese window.
        EXPECT_TRUE(japanese.translate(kWindowTextContext, written).isEmpty()) << written;
    }
    // the Picture menu's title is the same word as the written Picture option, which stays
    EXPECT_EQ(japanese.translate(kWindowTextContext, "Picture", "the menu"), QString::fromUtf8("画像"));
    // The third argument above is part of the lookup key and keeps the two uses of the word apart.
    // Without it the option may have no entry, or one that repeats the English.
    const QString option = japanese.translate(kWindowTextContext, "Picture");
    EXPECT_TRUE(option.isEmpty() || option == "Picture") << option.toStdString();
}

// The window under a Japanese locale, for the length of one test.
class JapaneseWindow : public WindowTest {
protected:
    // The translator goes in before the base class opens the window, so that the texts are already
    // looked up in Japanese while it is built. If that fails, the test body does not run.
    void SetUp() override
    {
        ASSERT_TRUE(InstallJapanese(m_japanese));
        WindowTest::SetUp();
    }
    // The reverse of SetUp(): the window goes first, then the translator, which would otherwise
    // stay installed for the tests that follow in this process.
    void TearDown() override
    {
        WindowTest::TearDown();
        QCoreApplication::removeTranslator(&m_japanese);
    }
    // Qt keeps only a pointer to an installed translator, so it has to live as long as it is
    // installed; being a member, it outlasts both SetUp() and TearDown().
    QTranslator m_japanese;
};

TEST_F(JapaneseWindow, AddedTextsInJapaneseWrittenOnesAsWritten)
{
    EXPECT_EQ(w().mnsaveto->text(), QString::fromUtf8("フレームの保存先…"));
    EXPECT_EQ(w().mnframesfolder->text(), QString::fromUtf8("フレームのフォルダーを開く"));
    EXPECT_EQ(w().mnexport->text(), QString::fromUtf8("アニメーションの書き出し…"));
    EXPECT_EQ(w().mnafresh->text(), QString::fromUtf8("最初の状態に戻す"));
    EXPECT_EQ(w().Command2->text(), "SAVE");
    EXPECT_EQ(w().Command5->text(), "BMP to PNG");
    EXPECT_TRUE(w().ColorText[0]->toolTip().startsWith(QString::fromUtf8("#RRGGBB：色を入力")));

    // Drawing comes first, because Command2 is disabled in the window's first state and a click on
    // it would do nothing.
    ClickDraw();
    QTest::mouseClick(w().Command2, Qt::LeftButton);
    // Messages are recorded by the fixture; fatal, because the next check reads the first one.
    ASSERT_EQ(m_messages.shown.size(), 1);
    // The last line is the translated "%1 files written"; the default maxstep of 5 gives the 6
    // files.
    EXPECT_EQ(
        m_messages.shown[0],
        programFolder() +
            QString::fromUtf8("/AniBase\r\n/fade**.bmp  に保存しました。\r\n6 個のファイルを書き出しました"));
}

TEST_F(JapaneseWindow, PictureMenuAndExportDialogInJapaneseThePictureOptionAsWritten)
{
    EXPECT_EQ(w().mnpicture->title(), QString::fromUtf8("画像"));
    EXPECT_EQ(w().mnfit[0]->text(), QString::fromUtf8("引き伸ばし"));
    EXPECT_EQ(w().mnfit[1]->text(), QString::fromUtf8("全体を収める"));
    EXPECT_EQ(w().mnfit[2]->text(), QString::fromUtf8("全面を埋める"));
    EXPECT_EQ(w().picMode[1]->text(), "Picture");
    // Built directly and not run, so its controls can be read without a dialog waiting for input.
    // The 5 is the step count.
    ExportDialog dialog({"/tmp/a.gif", {}, {}, {}}, 5, m_dialogs);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("アニメーションの書き出し"));
    // Six frames: the two ends are held 2 s each and the four between them 0.1 s each, so 4 + 0.4
    // = 4.40 s. The controls are found by object name, so these names must match the dialog's.
    EXPECT_EQ(dialog.findChild<QLabel*>("exportSummary")->text(), QString::fromUtf8("6 コマ、一巡 4.40 秒"));
    EXPECT_EQ(dialog.findChild<QComboBox*>("exportSize")->itemText(0), QString::fromUtf8("描いたまま"));
    // A spin box shows its special text in place of the number when it stands at its minimum.
    EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("exportHold")->specialValueText(), QString::fromUtf8("なし"));
    EXPECT_TRUE(dialog.findChild<QLabel*>("exportQualityNote")
                    ->text()
                    .startsWith(QString::fromUtf8("非可逆の WebP では字幕が大きく")));
}

TEST_F(JapaneseWindow, TheConverterReportAndTheSettingsNoteInJapanese)
{
    // SetUp() has already opened a window without a converter or settings, so both files are
    // written first and then Open() is called again.
    QFile converter(executableFolder() + "/bmp2png");
    ASSERT_TRUE(converter.open(QIODevice::WriteOnly));
    converter.close();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The width is not a number, so it cannot be used; the note must list it as section/key =
    // value.
    settings.write("[masters]\nwidth=wide\n");
    settings.close();
    Open();
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0],
              settingsFile() +
                  QString::fromUtf8("：次の設定は使えなかったため、初めて起動したときの値にしました：") +
                  "\r\nmasters/width = wide");

    ClickDraw();
    QTest::mouseClick(w().Command2, Qt::LeftButton);
    QTest::mouseClick(w().Command5, Qt::LeftButton);
    // The start is only recorded. No converter runs, so the test itself calls the success callback
    // below.
    ASSERT_EQ(m_processes.starts.size(), 1);
    // Removes the settings note and the save message, so that the whole list can be compared with
    // the converter's report alone.
    m_messages.shown.clear();
    const QString a = programFolder() + "/AniBase";
    // Stands in for the converter's output: one line with source and target, which the report must
    // count as 1 PNG file.
    m_processes.starts[0].onSuccess(a + "/fade01.bmp -> " + a + "/fade01.png: 1 KB, RGB\n");
    EXPECT_EQ(m_messages.shown,
              QStringList{a + QString::fromUtf8("\r\nBMP to PNG：PNG ファイルを 1 個書き出しました")});
}

} // namespace
} // namespace transfold::app::testing
