// SPDX-License-Identifier: GPL-3.0-or-later
// The window's English face: when it is chosen, and that the English translation covers the window.
#include "transfold/app/translation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include "transfold/app/export_dialog.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

// Checks when English is chosen and whether the translations cover the texts of the window and the
// export dialog. WindowTexts and DialogTexts collect what the widgets show. With no translator
// installed these are the source texts, which then serve as keys for looking up entries in a
// loaded translator under kContext. Other tests install a translator and read the widgets
// directly. An installed face has to be in place before the window or dialog is built, so tests
// that change it call Open() again.
constexpr char kContext[] = "transfold::app::FormMain";
// A text with kana, kanji or full-width forms shows in Japanese.
bool InJapanese(const QString& text)
{
    // The ranges take in hiragana and katakana, the common kanji, and the half-width and
    // full-width forms. One such character is enough. Japanese punctuation such as the full stop
    // U+3002 lies outside them and does not count by itself.
    static const QRegularExpression script(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    return text.contains(script);
}

TEST(WindowLanguage, EnglishOnlyWhenTheFirstInterfaceLanguageIsEnglishOutsideC)
{
    struct Case {
        const char* name;
        QLocale::Language locale;
        QStringList uiLanguages;
        bool english;
    };
    // Two conditions must hold together: the locale is not C, and the first entry of the list is
    // English. "ja" before "en-US" therefore gives false, as does an English list under C. An
    // empty list gives false even with an English locale.
    const Case cases[] = {
        {"en_US", QLocale::English, {"en-US", "en-Latn-US", "en"}, true},
        {"en_GB", QLocale::English, {"en-GB", "en-Latn-GB"}, true},
        {"LANGUAGE=en:de under de_DE", QLocale::English, {"en", "en-Latn-US", "de-DE"}, true},
        {"de_DE", QLocale::German, {"de-DE", "de-Latn-DE", "de"}, false},
        {"ja_JP", QLocale::Japanese, {"ja-JP", "ja-Jpan-JP", "ja"}, false},
        {"LANGUAGE=ja:en under en_US", QLocale::Japanese, {"ja", "en-US"}, false},
        {"C and POSIX", QLocale::C, {"C"}, false},
        {"LANGUAGE=en under C", QLocale::C, {"en", "en-Latn-US", "en-US"}, false},
        {"no list", QLocale::English, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WantsEnglish(c.locale, c.uiLanguages), c.english);
    }
}

TEST(WindowLanguage, TestsRunUnderTheCLocaleWithTheWindowsOwnTexts)
{
    // Tests in this file that read the untranslated texts depend on this. Under another system
    // locale the lookups by source text would start from the wrong keys.
    EXPECT_EQ(QLocale::system().language(), QLocale::C);
    QTranslator translator;
    EXPECT_FALSE(InstallTranslationForSystem(translator));
    EXPECT_TRUE(translator.isEmpty());
}

// The window's texts in English, for the length of one test.
class EnglishWindow : public WindowTest {
protected:
    void SetUp() override
    {
        // The translator goes in before the base class builds the window, so the window is created
        // with English texts. If loading fails, the ASSERT returns here, no window is opened and
        // the test body does not run.
        ASSERT_TRUE(InstallEnglish(m_english));
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        // The window is closed first, so no open window is left to be told of the language change
        // that removing a translator sets off. Some tests have already removed it themselves, and
        // a second removal does nothing.
        WindowTest::TearDown();
        QCoreApplication::removeTranslator(&m_english);
    }
    // Installing a translator does not hand over its ownership, so it is a member that lives until
    // after TearDown.
    QTranslator m_english;
};

// Every text the window shows, in its C-locale form: labels, buttons, frames, tips and menus.
// Names (the effects, the fonts), numbers and the caption boxes' contents are not texts to translate.
QStringList WindowTexts(const FormMain& window)
{
    // Command4's text is added by name ahead of the walk. If the walk meets it again, the
    // duplicate falls out below.
    QStringList texts{FindElements(window).Command4->text()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        texts << widget->toolTip();
        // The search goes through all levels of children. Check boxes and radio buttons are
        // QAbstractButtons too, so this branch covers them.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
            texts << frame->title();
        }
    }
    for (const QAction* menu : window.menuBar()->actions()) {
        texts << menu->text();
        // Each entry of the menu bar must have a menu, since its pointer is used unchecked. Only
        // direct entries are read, not those of deeper submenus.
        for (const QAction* entry : menu->menu()->actions()) {
            texts << entry->text();
        }
    }
    QStringList words;
    for (const QString& text : texts) {
        bool number = false;
        text.toInt(&number);
        // Drops empty texts, such as those of separators and missing tips, whole numbers such as a
        // width label's "360", and repeats. What remains keeps the order in which it was found.
        if (!text.isEmpty() && !number && !words.contains(text)) {
            words << text;
        }
    }
    return words;
}

using EnglishFace = WindowTest;

TEST_F(EnglishFace, EveryTextOfTheWindowHasAnEnglishTranslation)
{
    const QStringList texts = WindowTexts(win());
    // An empty list would let the loop below pass without checking anything, so a few known texts
    // must have been collected first.
    EXPECT_TRUE(texts.contains("SAVE") && texts.contains("Picture Width") && texts.contains("Drop Picture"));
    QTranslator english;
    // The translator is loaded but not installed. The window goes on showing its source texts,
    // which are the keys needed here, and a key without an entry comes back empty.
    ASSERT_TRUE(english.load(QString::fromLatin1(kEnglishTranslation)));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(english.translate(kContext, text.toUtf8().constData()).isEmpty());
    }
    // the preview's own texts, which appear once it plays
    for (const char* text : {"STOP", "preview %1"}) {
        EXPECT_FALSE(english.translate(kContext, text).isEmpty()) << text;
    }
}

TEST_F(EnglishWindow, SaveMessageInEnglishWhileTheCLocaleShowsTheJapanese)
{
    ClickDraw();
    QTest::mouseClick(w().Command2, Qt::LeftButton);
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0], programFolder() + "/AniBase\r\n/fade**.bmp  saved.\r\n6 files written");

    QCoreApplication::removeTranslator(&m_english);
    // A new window is opened to show the texts without the translator. The recorded messages
    // survive Open(), which is why the second one is expected at index 1.
    Open();
    ClickDraw();
    QTest::mouseClick(w().Command2, Qt::LeftButton);
    ASSERT_EQ(m_messages.shown.size(), 2);
    EXPECT_EQ(m_messages.shown[1],
              programFolder() +
                  QString::fromUtf8("/AniBase\r\n/fade**.bmp  に保存しました。\r\n6 files written"));
}

// Every text Export Animation's dialog shows, in its C-locale form.
QStringList DialogTexts(const QDialog& dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            // An edit gives its placeholder and not its content, which is the user's. The items of
            // combo boxes are not collected, so a test that cares about them reads them itself.
            texts << edit->placeholderText();
        } else if (const auto* box = qobject_cast<const QDoubleSpinBox*>(widget)) {
            texts << box->specialValueText() << box->suffix();
        }
    }
    return texts;
}

// The dialog's texts as written, without the filled-in summary and Qt's own OK and Cancel.
QStringList DialogOwnTexts(const QDialog& dialog)
{
    QStringList texts = DialogTexts(dialog);
    // The summary has its numbers filled in, as in "6 frames, playing 4.40 s", so it matches no
    // key; the key holds %1 and %2. Removal goes by value, so another text with the same wording
    // would go too.
    texts.removeAll(dialog.findChild<QLabel*>("exportSummary")->text());
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>("exportButtons")->buttons()) {
        texts.removeAll(button->text());
    }
    // A null QString equals an empty one, so this removes every empty text.
    texts.removeAll(QString());
    return texts;
}

TEST(ExportDialogLanguage, EveryTextHasItsEnglishAndJapaneseFormsAndTheCLocaleShowsTheEnglish)
{
    RecordingDialogs files;
    ExportDialog dialog({"/tmp/a.gif", {}, {}, {}}, 5, files);
    QTranslator english;
    ASSERT_TRUE(english.load(QString::fromLatin1(kEnglishTranslation)));
    QTranslator japanese;
    ASSERT_TRUE(japanese.load(QString::fromLatin1(kJapaneseTranslation)));
    const QStringList texts = DialogOwnTexts(dialog);
    EXPECT_TRUE(texts.contains("Export Animation"));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(english.translate(kContext, text.toUtf8().constData()).isEmpty());
        const QString shown = japanese.translate(kContext, text.toUtf8().constData());
        // A missing entry gives an empty string, which InJapanese rejects, so this line catches
        // both a missing form and one left in English.
        EXPECT_TRUE(InJapanese(shown)) << shown.toStdString();
    }
    for (const QTranslator* face : {&english, &japanese}) {
        // DialogOwnTexts leaves the filled-in summary out, so its pattern is looked up here by its
        // key.
        EXPECT_FALSE(face->translate(kContext, "%1 frames, playing %2 s").isEmpty()) << "the summary";
    }
}

// The Picture menu and the dialog in English, as the C locale shows them too.
TEST_F(EnglishWindow, PictureMenuAndExportDialogInEnglish)
{
    EXPECT_EQ(w().mnpicture->title(), "Picture");
    EXPECT_EQ(w().mnfit[0]->text(), "Stretch");
    EXPECT_EQ(w().mnfit[1]->text(), "Fit");
    EXPECT_EQ(w().mnfit[2]->text(), "Fill");
    ExportDialog dialog({"/tmp/a.gif", {}, {}, {}}, 5, m_dialogs);
    EXPECT_EQ(dialog.windowTitle(), "Export Animation");
    // The dialog was given 5 as its last step. Steps count from 0, which makes 6 frames.
    EXPECT_EQ(dialog.findChild<QLabel*>("exportSummary")->text(), "6 frames, playing 4.40 s");
    EXPECT_EQ(dialog.findChild<QComboBox*>("exportSize")->itemText(0), "as drawn");
    EXPECT_TRUE(dialog.findChild<QLabel*>("exportQualityNote")
                    ->text()
                    .startsWith("Lossy WebP makes captions larger"));

    QCoreApplication::removeTranslator(&m_english);
    Open();
    EXPECT_EQ(w().mnpicture->title(), "Picture");
    EXPECT_EQ(w().mnfit[0]->text(), "Stretch");
    ExportDialog cLocale({"/tmp/a.gif", {}, {}, {}}, 5, m_dialogs);
    EXPECT_EQ(cLocale.findChild<QComboBox*>("exportSize")->itemText(0), "as drawn");
    EXPECT_EQ(cLocale.findChild<QLabel*>("exportSummary")->text(), "6 frames, playing 4.40 s");
}

// Under the C locale and an English one no text of the window, its menus or Export Animation's
// dialog shows in Japanese; under a Japanese one every text that has a Japanese form shows it, and
// the others (the written ones) stay as written.
TEST_F(WindowTest, EachFaceShowsEveryTextInOneLanguage)
{
    struct Case {
        const char* name;
        const char* translation; // nullptr: the C locale, no translation
    };
    const Case cases[] = {
        {"C", nullptr}, {"English", kEnglishTranslation}, {"Japanese", kJapaneseTranslation}};
    QTranslator japanese;
    ASSERT_TRUE(japanese.load(QString::fromLatin1(kJapaneseTranslation)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTranslator face;
        if (c.translation != nullptr) {
            ASSERT_TRUE(face.load(QString::fromLatin1(c.translation)));
            QCoreApplication::installTranslator(&face);
        }
        Open();
        ExportDialog dialog({"/tmp/a.gif", {}, {}, {}}, 5, m_dialogs);
        // The summary is put back after DialogOwnTexts took it out, because its language counts
        // here as well. The + binds before the <<, so it is appended to the joined list.
        const QStringList texts = WindowTexts(win()) + DialogOwnTexts(dialog)
                                  << dialog.findChild<QLabel*>("exportSummary")->text();
        EXPECT_TRUE(texts.contains(w().mnpicture->title()) && texts.contains(w().mnfit[2]->text()));
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            // This compares pointers, not characters. It works because the table holds the very
            // pointer of the constant.
            if (c.translation != kJapaneseTranslation) {
                EXPECT_FALSE(InJapanese(text));
            } else if (!InJapanese(text)) {
                // A text shown without Japanese characters is taken as its own source text and
                // looked up again. It passes if there is no entry or if the entry repeats it
                // unchanged.
                const QString form = japanese.translate(kContext, text.toUtf8().constData());
                EXPECT_TRUE(form.isEmpty() || form == text) << "has a Japanese form";
            }
        }
        QCoreApplication::removeTranslator(&face);
    }
}

TEST_F(EnglishWindow, ConverterMessageAndLabelsInEnglish)
{
    EXPECT_EQ(w().Command2->text(), "SAVE");
    EXPECT_EQ(w().Label1->text(), "Picture Width");
    QFile converter(executableFolder() + "/bmp2png");
    ASSERT_TRUE(converter.open(QIODevice::WriteOnly));
    converter.close();
    // SetUp has already opened a window without the converter, so another one is opened now that
    // the file exists. An empty file is enough: AniBase holds no frames, and the click ends in the
    // message.
    Open();
    QTest::mouseClick(w().Command5, Qt::LeftButton);
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0], "No frames to convert: AniBase holds no fade*.bmp file.");
}

} // namespace
} // namespace transfold::app::testing
