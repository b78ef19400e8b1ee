// SPDX-License-Identifier: GPL-3.0-or-later
// The English face: loaded when the user reads English first, never under the C locale.
#include "loopsmith/app/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "loopsmith/app/preview_window.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

TEST(Translation, EnglishOnlyWhenTheFirstLanguageIsEnglishOutsideTheCLocale)
{
    struct Case {
        const char* locale;
        QStringList languages;
        bool english;
    };
    const Case cases[] = {
        {"en_US.UTF-8", {"en-US", "en-Latn-US", "en"}, true},
        {"en_GB.UTF-8", {"en-GB"}, true},
        {"de_DE.UTF-8", {"en", "de-DE"}, true},
        {"ja_JP.UTF-8", {"ja-JP", "en-US"}, false},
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
    }
}

// Every text that a window shows or tells, its tooltips and its actions (the context menu's
// entries) included.
QStringList ShownTexts(const QWidget& form)
{
    QStringList texts;
    for (const QAction* action : form.findChildren<QAction*>()) {
        texts << action->text() << action->toolTip();
    }
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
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

bool AllAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

using EnglishFace = WindowTest;

TEST_F(EnglishFace, TheCLocaleKeepsTheTextsAsTheyAre)
{
    ASSERT_FALSE(InstallTranslation(*QCoreApplication::instance())) << "the tests run in the C locale";
    const Shown form = window();
    EXPECT_EQ(form.Check1->text(), QStringLiteral("透過色"));
    EXPECT_EQ(form.Option2->text(), QStringLiteral("背景色"));
    EXPECT_EQ(form.Option1->text(), QStringLiteral("特定色"));
    EXPECT_EQ(form.Check2->text(), QStringLiteral("確認（ｈｔｍ）"));
    Trigger(*form, "actionMake");
    EXPECT_EQ(m_dialogs.messages, QStringList{QStringLiteral("2つ以上の画像を選択してください。")});
}

TEST_F(EnglishFace, TheEnglishTranslationGivesEveryTextInEnglish)
{
    const std::unique_ptr<QTranslator> english = LoadEnglishTranslation();
    ASSERT_TRUE(english);
    ASSERT_TRUE(QCoreApplication::installTranslator(english.get()));
    const Shown form = openWindow();
    QTest::keyClick(form.Text2, Qt::Key_P, Qt::ControlModifier);
    const PreviewWindow* preview = nullptr;
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (const auto* found = qobject_cast<const PreviewWindow*>(shown); found && found->isVisible()) {
            preview = found;
        }
    }
    QCoreApplication::removeTranslator(english.get());
    ASSERT_NE(preview, nullptr) << "Ctrl+P opens the preview";

    EXPECT_EQ(form.Check1->text(), english->translate("loopsmith::mainform", "透過色"));
    EXPECT_NE(form.Check1->text(), QStringLiteral("透過色"));
    // the box that opens the browser page after Make is not taken for the preview window
    EXPECT_NE(form.Check2->text(), english->translate("loopsmith::mainform", "Preview"));
    for (const QString& text : ShownTexts(form) + ShownTexts(*preview)) {
        EXPECT_TRUE(AllAscii(text)) << text.toStdString();
    }
    ASSERT_TRUE(QCoreApplication::installTranslator(english.get()));
    Trigger(*form, "actionMake");
    QCoreApplication::removeTranslator(english.get());
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(AllAscii(m_dialogs.messages.first())) << m_dialogs.messages.first().toStdString();

    // a window opened without the translation shows the texts themselves
    EXPECT_EQ(openWindow().Check1->text(), QStringLiteral("透過色"));
}

} // namespace
} // namespace loopsmith::test
