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
#include <QXmlStreamReader>

#include "loopsmith/app/drop_list.h"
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
        bool japanese = false;
    };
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

// ASCII, or the arrows (geometric shapes) that the step buttons show in every language, or the
// ellipsis that ends the name of a command asking more.
bool AllAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0x25A0 && c.unicode() <= 0x25FF) || c == QChar(0x2026);
    });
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

bool HasJapanese(const QString& text)
{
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
    m_dialogs.openAnswers.push_back(QStringList{QString()});
    Trigger(*form, "actionOpen");
    m_dialogs.saveAnswers.push_back(QString());
    dropFiles(
        {workFile(QStringLiteral("a.gif"), OnePixelGif()), workFile(QStringLiteral("b.gif"), OnePixelGif())});
    Trigger(*form, "actionMake");
    Trigger(*form, "actionListClear");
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

    EXPECT_EQ(menuTexts, (QStringList{"削除", "上へ移動", "下へ移動", "プレビュー", "フレームリストを保存…",
                                      "フレームリストを開く…"}));
    EXPECT_EQ(menuFont.family(), form.Check1->font().family());
    EXPECT_EQ(menuFont.pixelSize(), form.Check1->font().pixelSize());
    for (const char* name : {"actionUndo", "actionRedo", "actionMake", "actionView", "actionEnd"}) {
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
    EXPECT_EQ(Action(*form, "actionMake")->text(), QStringLiteral("Make"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Delay Time"));
    EXPECT_EQ(form.Check1->text(), QStringLiteral("透過色"));
    EXPECT_EQ(form.List2->toolTip(), QStringLiteral("DoubleClick to Remove (Ctrl+Delete)"));
}

struct TsMessage {
    QString context;
    QString source;
};

// The messages of the translation file `name` beside the window's sources.
std::vector<TsMessage> TsMessages(const char* name)
{
    QFile file(QStringLiteral(LOOPSMITH_APP_SOURCE_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    std::vector<TsMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            messages.push_back({context, xml.readElementText()});
        }
    }
    EXPECT_FALSE(xml.hasError()) << name << ": " << xml.errorString().toStdString();
    return messages;
}

// Every text of the window is in both translations, and each one written in English only has
// its Japanese form (in the singular and the plural), but for the captions of the window's
// written layout, which stay as they are, and texts without a word.
TEST(JapaneseForms, EveryTextWrittenInEnglishAloneHasItsJapaneseForm)
{
    const QStringList kept = {QStringLiteral("Make"),
                              QStringLiteral("Open"),
                              QStringLiteral("View"),
                              QStringLiteral("List Clear"),
                              QStringLiteral("Help"),
                              QStringLiteral("END"),
                              QStringLiteral("Delay Time"),
                              QStringLiteral("Color Index"),
                              QStringLiteral("OverWrite OK?"),
                              QStringLiteral("DoubleClick to Add List"),
                              QStringLiteral("DoubleClick to Remove")};
    const std::unique_ptr<QTranslator> japanese = LoadJapaneseTranslation();
    const std::unique_ptr<QTranslator> english = LoadEnglishTranslation();
    ASSERT_TRUE(japanese && english);
    const std::vector<TsMessage> all = TsMessages("loopsmith_en.ts");
    ASSERT_FALSE(all.empty());
    const auto inEnglish = [&](const TsMessage& m) {
        return std::any_of(all.begin(), all.end(), [&](const TsMessage& e) {
            return e.context == m.context && e.source == m.source;
        });
    };
    for (const TsMessage& m : TsMessages("loopsmith_ja.ts")) {
        EXPECT_TRUE(inEnglish(m)) << "only in the Japanese file: " << m.source.toStdString();
    }
    static const QRegularExpression kWord(QStringLiteral("[A-Za-z]{2,}"));
    for (const TsMessage& m : all) {
        SCOPED_TRACE(m.context.toStdString() + ": " + m.source.toStdString());
        const QByteArray context = m.context.toUtf8();
        const QByteArray source = m.source.toUtf8();
        // a text that counts is looked up with its count, in the singular and the plural
        const std::vector<int> counts =
            m.source.contains(QStringLiteral("%Ln")) ? std::vector<int>{1, 2} : std::vector<int>{-1};
        if (HasJapanese(m.source)) {
            EXPECT_FALSE(english->translate(context, source, nullptr, counts.back()).isEmpty())
                << "no English form";
            continue;
        }
        if (kept.contains(m.source) ||
            !kWord.match(QString(m.source).remove(QStringLiteral("%Ln"))).hasMatch()) {
            continue;
        }
        for (const int n : counts) {
            EXPECT_TRUE(HasJapanese(japanese->translate(context, source, nullptr, n))) << "for " << n;
        }
    }
}

// The messages of this round under the Japanese translation: what a drop leaves out, the
// warnings box, Make's refusals, the list that cannot find its files, the question before
// closing, the save dialog's types and the preview's words each begin in Japanese.
TEST_F(EnglishFace, TheJapaneseTranslationGivesTheMessagesTheirJapaneseForm)
{
    const std::unique_ptr<QTranslator> japanese = LoadJapaneseTranslation();
    ASSERT_TRUE(japanese);
    ASSERT_TRUE(QCoreApplication::installTranslator(japanese.get()));
    const Shown form = openWindow();
    const QString a = workFile(QStringLiteral("a.gif"), OnePixelGif());
    const QString b = workFile(QStringLiteral("b.gif"), OnePixelGif());
    const QString text = workFile(QStringLiteral("notes.gif"), Bytes{'h', 'i'});
    QStringList said;
    const auto lastReport = [this] {
        return m_dialogs.reports.empty() ? QString() : m_dialogs.reports.back().text;
    };

    dropFiles({a, b, text});
    said << lastReport(); // a drop that left one out
    m_dialogs.closeAnswers.push_back(CloseChoice::Cancel);
    Trigger(*form, "actionEnd");
    said << m_dialogs.closeQuestions; // the frames are neither made nor saved

    form.Text2->setText(QStringLiteral("1"));
    m_dialogs.saveAnswers.push_back(workFolder() + QStringLiteral("/out.gif"));
    Trigger(*form, "actionMake");
    said << lastReport(); // the warnings box
    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    const QStringList entries = m_dialogs.saveRequests[0].filter.split(QLatin1Char('|'));
    for (qsizetype entry = 2; entry < entries.size(); entry += 2) {
        said << entries[entry]; // the save types beyond the written "*.gif"
    }

    form.Check1->setChecked(true);
    form.Option1->setChecked(true);
    form.Text3->setText(QString());
    m_dialogs.saveAnswers.push_back(workFolder() + QStringLiteral("/out.gif"));
    m_dialogs.confirmAnswers.push_back(true);
    Trigger(*form, "actionMake");
    said << lastReport(); // the Index box's refusal
    form.Option2->setChecked(true);
    form.Check1->setChecked(false);
    m_dialogs.saveAnswers.clear();
    m_dialogs.confirmAnswers.clear();

    const QString list = workFolder() + QStringLiteral("/set.lsl");
    m_dialogs.saveAnswers.push_back(list);
    Trigger(*form, "actionSaveFrameList");
    said << Panel(form, "StatusBar1Note")->text();
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QFile::remove(b));
    m_dialogs.saveAnswers.push_back(workFolder() + QStringLiteral("/out.gif"));
    m_dialogs.confirmAnswers.push_back(true);
    Trigger(*form, "actionMake");
    said << lastReport(); // two frames that cannot be read
    m_dialogs.openAnswers.push_back({list});
    Trigger(*form, "actionOpenFrameList");
    said << lastReport(); // the files the list cannot find

    WriteBytes(a, OnePixelGif());
    Trigger(*form, "actionPreview");
    auto* preview = form->findChild<PreviewWindow*>();
    if (preview == nullptr) {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<PreviewWindow*>(shown); found && found->isVisible()) {
                preview = found;
            }
        }
    }
    ASSERT_NE(preview, nullptr);
    // one frame of the two can be read: nothing plays, and the preview names the other
    auto* message = preview->findChild<QLabel*>(QStringLiteral("PreviewMessage"));
    EXPECT_TRUE(QTest::qWaitFor([message] { return !message->text().isEmpty(); }, 10000));
    said << message->text().split(QLatin1Char('\n'));
    QCoreApplication::removeTranslator(japanese.get());

    said.removeAll(QString());
    EXPECT_GE(said.size(), 11) << said.join(QLatin1Char('\n')).toStdString();
    // past the file names, no word of English is left in any line
    static const QRegularExpression kEnglishWord(QStringLiteral("[A-Za-z]{3,}"));
    for (const QString& shown : said) {
        EXPECT_TRUE(HasJapanese(shown.left(12))) << shown.toStdString();
        for (QString line : shown.split(QLatin1Char('\n'))) {
            line.remove(QRegularExpression(QStringLiteral("(") + QRegularExpression::escape(workFolder()) +
                                           QStringLiteral("/)?[a-z]+\\.(gif|lsl)")));
            line.remove(QRegularExpression(QStringLiteral("[A-Za-z]+ \\(\\*\\.[a-z]+\\)|\\b(GIF|WebP)\\b")));
            EXPECT_FALSE(kEnglishWord.match(line).hasMatch()) << line.toStdString();
        }
    }
    m_dialogs.closeAnswers.push_back(CloseChoice::Discard);
}

} // namespace
} // namespace loopsmith::test
