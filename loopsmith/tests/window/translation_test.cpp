// SPDX-License-Identifier: GPL-3.0-or-later
// The English face: loaded when the user reads English first, never under the C locale.
#include "loopsmith/app/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/preview_window.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// Both functions get the same locale and language list for each row and are checked on their own,
// so a row can expect English, Japanese or neither. The trace names locale and list, since several
// rows share a locale.
TEST(Translation, EnglishOnlyWhenTheFirstLanguageIsEnglishOutsideTheCLocale)
{
    struct Case {
        const char* locale;
        QStringList languages;
        bool english;
        // Defaults to false, so a row that leaves it out still checks that Japanese is not
        // preferred.
        bool japanese = false;
    };
    // The first language decides, not the locale: de_DE with "en" ahead of "de-DE" gives English,
    // and en_US with "ja" gives Japanese. A later entry does not count, as "ja-JP", "en-US" is not
    // English. C, C.UTF-8, POSIX and an empty locale rule English out even when it comes first,
    // and an empty list prefers neither.
    const Case cases[] = {
        {"en_US.UTF-8", {"en-US", "en-Latn-US", "en"}, true},
        {"en_GB.UTF-8", {"en-GB"}, true},
        {"de_DE.UTF-8", {"en", "de-DE"}, true},
        {"ja_JP.UTF-8", {"ja-JP", "en-US"}, false, true},
        {"en_US.UTF-8", {"ja"}, false, true},
        {"ja_JP.UTF-8", {"en-US", "ja-JP"}, true, false},
        {"C", {"ja-JP"}, false, false},
        {"de_DE.UTF-8", {"de-DE"}, false},
        {"C", {"en", "en-US"}, false},
        {"C.UTF-8", {"en"}, false},
        {"POSIX", {"en"}, false},
        {"", {"en-US"}, false},
        {"en_US.UTF-8", {}, false},
        {"C", {"C"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.languages.join(',').toStdString());
        EXPECT_EQ(PrefersEnglish(QString::fromLatin1(c.locale), c.languages), c.english);
        EXPECT_EQ(PrefersJapanese(QString::fromLatin1(c.locale), c.languages), c.japanese);
    }
}

// Every text that a window shows or tells, its tooltips and its actions (the context menu's
// entries) included.
QStringList ShownTexts(const QWidget& form)
{
    QStringList texts;
    // An action without a tooltip of its own returns one made from its text, so a text may appear
    // twice; the callers check each entry alone, so repeats do no harm.
    for (const QAction* action : form.findChildren<QAction*>()) {
        texts << action->text() << action->toolTip();
    }
    // findChildren goes through all levels below the form but leaves out the form itself, so the
    // window title is not collected.
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        // Check boxes and radio buttons are abstract buttons too, so this one cast covers them.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        }
        texts << widget->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// ASCII, or the arrows (geometric shapes) that the step buttons show in every language, or the
// ellipsis that ends the name of a command asking more.
bool AllAscii(const QString& text)
{
    // An empty text passes. Full-width forms such as "（" (U+FF08) lie outside the accepted ranges,
    // so a text left untranslated is caught even by its brackets.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0x25A0 && c.unicode() <= 0x25FF) || c == QChar(0x2026);
    });
}

using EnglishFace = WindowTest;

TEST_F(EnglishFace, TheCLocaleKeepsTheTextsAsTheyAre)
{
    // An assertion, not an expectation: with a translation installed, the comparisons below would
    // fail for the wrong reason.
    ASSERT_FALSE(InstallTranslation(*QCoreApplication::instance())) << "the tests run in the C locale";
    const Shown form = window();
    EXPECT_EQ(form.Check1->text(), QStringLiteral("透過色"));
    EXPECT_EQ(form.Option2->text(), QStringLiteral("背景色"));
    EXPECT_EQ(form.Option1->text(), QStringLiteral("特定色"));
    EXPECT_EQ(form.Check2->text(), QStringLiteral("確認（ｈｔｍ）"));
    // The list is still empty, so Make reports that it needs two or more images.
    Trigger(*form, "actionMake");
    EXPECT_EQ(m_dialogs.messages, QStringList{QStringLiteral("2つ以上の画像を選択してください。")});
}

TEST_F(EnglishFace, TheEnglishTranslationGivesEveryTextInEnglish)
{
    const std::unique_ptr<QTranslator> english = LoadEnglishTranslation();
    ASSERT_TRUE(english);
    // Installed before the window opens, because the window takes its texts while it is built; the
    // last check of this test shows the other side of that.
    ASSERT_TRUE(QCoreApplication::installTranslator(english.get()));
    const Shown form = openWindow();
    // The key goes to the text field, so the shortcut has to work while the user is typing there.
    QTest::keyClick(form.Text2, Qt::Key_P, Qt::ControlModifier);
    const PreviewWindow* preview = nullptr;
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        // Only a visible preview counts, as the top-level widgets include hidden ones.
        if (const auto* found = qobject_cast<const PreviewWindow*>(shown); found && found->isVisible()) {
            preview = found;
        }
    }
    // From here the checks read what the windows have kept, and ask the translator directly for
    // the expected words.
    QCoreApplication::removeTranslator(english.get());
    ASSERT_NE(preview, nullptr) << "Ctrl+P opens the preview";

    EXPECT_EQ(form.Check1->text(), english->translate("loopsmith::mainform", "透過色"));
    // Guards against a translation that merely repeats the source text, which the line above would
    // accept.
    EXPECT_NE(form.Check1->text(), QStringLiteral("透過色"));
    // the box that opens the browser page after Make is not taken for the preview window
    EXPECT_NE(form.Check2->text(), english->translate("loopsmith::mainform", "Preview"));
    for (const QString& text : ShownTexts(form) + ShownTexts(*preview)) {
        EXPECT_TRUE(AllAscii(text)) << text.toStdString();
    }
    // Needed again, since the message is worded when Make runs and not when the window opens.
    ASSERT_TRUE(QCoreApplication::installTranslator(english.get()));
    Trigger(*form, "actionMake");
    QCoreApplication::removeTranslator(english.get());
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(AllAscii(m_dialogs.messages.first())) << m_dialogs.messages.first().toStdString();

    // a window opened without the translation shows the texts themselves
    EXPECT_EQ(openWindow().Check1->text(), QStringLiteral("透過色"));
}

bool HasJapanese(const QString& text)
{
    // Kana, kanji and full-width forms all lie at or above U+3000, while the step arrows and the
    // ellipsis (U+2026) lie below and do not count. An empty text gives false, so a missing
    // tooltip fails too.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x3000; });
}

// Under the Japanese translation every text added beside the window's written ones reads in
// Japanese (the context menu, the tooltips, the dialogs' titles, the reports), while the
// written texts and the window's title stay as they are; the context menu takes the window's
// face.
TEST_F(EnglishFace, TheJapaneseTranslationGivesTheNewTextsTheirJapaneseForm)
{
    const std::unique_ptr<QTranslator> japanese = LoadJapaneseTranslation();
    ASSERT_TRUE(japanese);
    ASSERT_TRUE(QCoreApplication::installTranslator(japanese.get()));
    const Shown form = openWindow();
    QStringList menuTexts;
    QFont menuFont;
    // Set before the event that opens the menu: the timer fires once an event loop runs, finds the
    // open menu, copies what the checks need and closes it. If no menu is up, menuTexts stays
    // empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    menuTexts << action->text();
                }
            }
            menuFont = menu->font();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            form.List2->viewport()->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(form.List2->viewport(), &event);
    // Each answer is queued before the action that asks for it.
    m_dialogs.openAnswers.push_back(QStringList{QString()});
    Trigger(*form, "actionOpen");
    m_dialogs.saveAnswers.push_back(QString());
    // Two images, the fewest Make accepts, so that it goes on to ask for a file name.
    dropFiles(
        {workFile(QStringLiteral("a.gif"), OnePixelGif()), workFile(QStringLiteral("b.gif"), OnePixelGif())});
    Trigger(*form, "actionMake");
    Trigger(*form, "actionListClear");
    // With the list cleared, Make fails without asking for a name: saveRequests still holds one
    // entry, and the report is read from StatusBar1Note.
    Trigger(*form, "actionMake");
    Trigger(*form, "actionPreview");
    const PreviewWindow* preview = nullptr;
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (const auto* found = qobject_cast<const PreviewWindow*>(shown); found && found->isVisible()) {
            preview = found;
        }
    }
    QCoreApplication::removeTranslator(japanese.get());
    ASSERT_NE(preview, nullptr);
    for (const char* name : {"PreviewBack", "PreviewPlay", "PreviewForward"}) {
        const auto* button = preview->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(HasJapanese(button->text())) << name;
        EXPECT_TRUE(HasJapanese(button->toolTip())) << name;
    }
    EXPECT_EQ(preview->font().family(), form.Check1->font().family());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Loopsmith Preview"));

    // Separators were skipped above, so these are the commands alone, in menu order.
    EXPECT_EQ(menuTexts, (QStringList{"削除", "上へ移動", "下へ移動", "プレビュー", "フレームリストを保存…",
                                      "フレームリストを開く…"}));
    EXPECT_EQ(menuFont.family(), form.Check1->font().family());
    EXPECT_EQ(menuFont.pixelSize(), form.Check1->font().pixelSize());
    for (const char* name : {"actionUndo", "actionRedo", "actionMake", "actionView", "actionEnd"}) {
        // A tooltip that fell back to the action's text would fail for actionMake, whose text
        // stays "Make".
        EXPECT_TRUE(HasJapanese(Action(*form, name)->toolTip())) << name;
    }
    for (const char* name :
         {"Drive1", "Dir1", "ListTime", "Check2", "Check1", "Option2", "Option1", "Text2"}) {
        EXPECT_TRUE(HasJapanese(form->findChild<QWidget*>(QString::fromLatin1(name))->toolTip())) << name;
    }
    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(m_dialogs.openRequests[0].title.startsWith(QStringLiteral("Loopsmith: ")));
    EXPECT_TRUE(HasJapanese(m_dialogs.openRequests[0].title));
    EXPECT_TRUE(HasJapanese(m_dialogs.saveRequests[0].title));
    EXPECT_TRUE(HasJapanese(Panel(form, "StatusBar1Note")->text())) << "Make failed";

    // the written texts stay
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Loopsmith"));
    // Compared whole, because HasJapanese would accept any Japanese wording for Check1.
    EXPECT_EQ(Action(*form, "actionMake")->text(), QStringLiteral("Make"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Delay Time"));
    EXPECT_EQ(form.Check1->text(), QStringLiteral("透過色"));
    EXPECT_EQ(form.List2->toolTip(), QStringLiteral("DoubleClick to Remove (Ctrl+Delete)"));
}

} // namespace
} // namespace loopsmith::test
