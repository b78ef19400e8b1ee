// SPDX-License-Identifier: GPL-3.0-or-later
// The window's choices kept between runs: restored at start, written at close, a damaged or
// unreadable file skipped value by value with one note, and File > Start Afresh.
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "transfold/app/commands_controller.h"
#include "transfold/app/export_dialog.h"
#include "transfold/app/holder_frame.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"
#include "transfold/core/builtin_pictures.h"
#include "transfold/core/window_choices.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

QColor SwatchColor(const QWidget* swatch)
{
    return swatch->palette().color(QPalette::Window);
}

// What the window shows and holds of the kept choices, to compare two windows by.
struct Seen {
    std::array<QString, 2> text;
    std::array<bool, 2> bold{};
    std::array<bool, 2> shadow{};
    std::array<Color, 2> fore{};
    std::array<Color, 2> back{};
    std::array<QSize, 2> masters; // the drawing itself depends on the font sizes fitted before
    QString font;
    int width = 0;
    QString widthShown;
    int effect = 0;
    int maxstep = 0;
    PictureFit fit = PictureFit::Stretch;
    bool fitChecked = false;   // the Picture menu checks the studio's fit
    ExportChoices exportStart; // what Export Animation's dialog starts from
    MasterMode mode = MasterMode::Unchosen;
    QPoint place;

    bool operator==(const Seen&) const = default;
};

// The fields that differ, for a failure's message.
void PrintTo(const Seen& s, std::ostream* out)
{
    for (int i = 0; i < 2; ++i) {
        *out << "side " << i << ": " << s.text[i].toStdString() << " bold " << s.bold[i] << " shadow "
             << s.shadow[i] << " colours " << s.fore[i] << "/" << s.back[i] << " master "
             << s.masters[i].width() << "x" << s.masters[i].height() << "; ";
    }
    *out << "font " << s.font.toStdString() << " width " << s.width << " (" << s.widthShown.toStdString()
         << ") effect " << s.effect << " maxstep " << s.maxstep << " fit " << static_cast<int>(s.fit)
         << " mode " << static_cast<int>(s.mode) << " place " << s.place.x() << "," << s.place.y()
         << " fit checked " << s.fitChecked << " export " << s.exportStart.path.toStdString() << " bounce "
         << s.exportStart.timing.bounce;
}

class FormMainSettings : public WindowTest {
protected:
    Seen seen()
    {
        Seen s;
        for (int i = 0; i < 2; ++i) {
            s.text[i] = w().Text1[i]->toPlainText();
            s.bold[i] = w().Check1[i]->isChecked() && studio().Master(i).fontBold();
            s.shadow[i] = w().Check2[i]->isChecked() && studio().caption(i).shadow;
            s.fore[i] = studio().Master(i).foreColor();
            s.back[i] = studio().Master(i).backColor();
            s.masters[i] = QSize(studio().Master(i).width(), studio().Master(i).height());
            EXPECT_EQ(studio().caption(i).text, s.text[i]);
        }
        s.font = w().FontList->currentText();
        s.width = w().HScroll1->value();
        s.widthShown = w().Wlabel->text();
        s.effect = w().Combo1->currentIndex();
        s.maxstep = studio().maxstep();
        s.fit = studio().pictureFit();
        s.fitChecked = w().mnfit[static_cast<std::size_t>(s.fit)]->isChecked();
        s.exportStart = exportStart();
        s.mode = studio().mode();
        s.place = win().frameGeometry().topLeft();
        return s;
    }
    // What Export Animation's dialog starts from next: the commands' last choices.
    ExportChoices exportStart()
    {
        const auto* commands = win().findChild<const CommandsController*>("commands");
        EXPECT_NE(commands, nullptr);
        return commands != nullptr ? commands->exportChoices() : ExportChoices{};
    }
    // A family other than the one shown, as the user picks it from the list.
    void PickAnotherFont()
    {
        const int other = w().FontList->currentIndex() == 0 ? 1 : 0;
        ASSERT_GT(w().FontList->count(), 1);
        w().FontList->setCurrentIndex(other);
        emit w().FontList->activated(other);
    }
    // Changes every kept choice as a user does.
    void ChangeEverything()
    {
        w().Text1[0]->selectAll();
        QTest::keyClicks(w().Text1[0], "728 x 90, banner");
        w().Text1[1]->setPlainText(QString::fromUtf8("二行目\nsecond line"));
        QTest::mouseClick(w().Check1[1], Qt::LeftButton);
        QTest::mouseClick(w().Check2[0], Qt::LeftButton);
        QTest::mouseClick(w().Bcolor[1], Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        ReleaseOver(w().ColorBar[1], QPoint(150, 10));
        PickAnotherFont();
        w().HScroll1->setValue(300);
        w().Combo1->setCurrentIndex(2);
        w().mnfit[static_cast<std::size_t>(PictureFit::Fit)]->trigger();
        win().move(100, 120);
        // an export with a banner size, bounce and lossy quality
        ClickDraw();
        const QString name = scratch() + "/kept banner.webp";
        m_exports.fill = [name](ExportDialog& d) {
            d.findChild<QLineEdit*>("exportName")->setText(name);
            d.findChild<QComboBox*>("exportSize")->setCurrentIndex(2);
            d.findChild<QCheckBox*>("exportBounce")->setChecked(true);
            d.findChild<QCheckBox*>("exportLossless")->setChecked(false);
            d.findChild<QSpinBox*>("exportQuality")->setValue(60);
            return true;
        };
        w().mnexport->trigger();
        ASSERT_TRUE(QFileInfo::exists(name));
        m_messages.shown.clear();
    }
    void Close() { ASSERT_TRUE(win().close()); }
};

TEST_F(FormMainSettings, EveryChoiceComesBackAtTheNextStart)
{
    const Seen first = seen();
    const QImage firstLeft = Pixels(studio().Master(0).Image().image());
    ChangeEverything();
    ClickDraw();
    const QString chosen = scratch() + "/frames, kept";
    ASSERT_TRUE(QDir().mkpath(chosen));
    m_dialogs.answers = {chosen};
    w().mnsaveto->trigger();
    m_messages.shown.clear();
    const Seen changed = seen();
    EXPECT_NE(changed.text, first.text);
    EXPECT_NE(changed.font, first.font);
    EXPECT_NE(changed.back[1], first.back[1]);
    EXPECT_EQ(changed.place, QPoint(100, 120));
    EXPECT_TRUE(changed.fitChecked);
    EXPECT_EQ(changed.exportStart.path, scratch() + "/kept banner.webp");
    EXPECT_EQ(changed.exportStart.size, BannerSizes()[1]);
    EXPECT_TRUE(changed.exportStart.timing.bounce);
    EXPECT_EQ(changed.exportStart.timing.quality, 60);

    EXPECT_FALSE(QFile::exists(settingsFile())) << "written as the window closes";
    Close();
    ASSERT_TRUE(QFile::exists(settingsFile()));
    Open();
    EXPECT_EQ(seen(), changed);
    EXPECT_TRUE(m_messages.shown.isEmpty()) << m_messages.shown.join("\n").toStdString();
    // drawn again with the kept caption, not the first start's
    EXPECT_NE(Pixels(studio().Master(0).Image().image()), firstLeft);
    // the frames folder too: SAVE writes where Save Frames To… last saved
    QFile::remove(chosen + "/fade01.bmp");
    ClickDraw();
    w().actionSave->trigger();
    EXPECT_TRUE(QFile::exists(chosen + "/fade01.bmp"));
    EXPECT_FALSE(QFile::exists(programFolder() + "/AniBase"));
}

// Without a settings file the window opens as written, says nothing and writes nothing until it
// closes; what it then writes brings back that same first start.
TEST_F(FormMainSettings, AFirstStartIsTheWrittenWindowAndClosingKeepsIt)
{
    const Seen first = seen();
    EXPECT_EQ(first.place, QPoint(31, 38));
    EXPECT_EQ(first.mode, MasterMode::Unchosen);
    EXPECT_TRUE(m_messages.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(settingsFile()));
    Close();
    const Result<WindowChoices> kept = ReadWindowChoices(settingsFile());
    ASSERT_TRUE(kept.ok());
    WindowChoices expected = FirstStartChoices();
    expected.font = first.font;
    expected.place = QRect(31, 38, 754, 549);
    EXPECT_EQ(kept.value(), expected);
    Open();
    EXPECT_EQ(seen(), first);
}

// Each damaged value is skipped alone: the others are taken, and one note names every skipped one.
TEST_F(FormMainSettings, DamagedValuesAreSkippedWithOneNote)
{
    const Seen first = seen();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[caption1]\ntext=Kept caption\ncolor=#zz0000\n[masters]\nwidth=9999\nfont=No Such Face 42\n"
               "[frames]\neffect=0\nmaxstep=eight\n[window]\nplace=800x600+-2000000+5\n");
    file.close();
    Open();
    EXPECT_EQ(w().Text1[0]->toPlainText(), "Kept caption");
    EXPECT_EQ(studio().caption(0).text, "Kept caption");
    EXPECT_EQ(w().Combo1->currentIndex(), 0);
    EXPECT_EQ(studio().maxstep(), 8) << "effect 0's own";
    EXPECT_EQ(studio().Master(0).foreColor(), first.fore[0]);
    EXPECT_EQ(w().HScroll1->value(), 360);
    EXPECT_EQ(w().FontList->currentText(), first.font);
    EXPECT_EQ(win().frameGeometry().topLeft(), QPoint(31, 38));
    ASSERT_EQ(m_messages.shown.size(), 1);
    const QString note = m_messages.shown[0];
    for (const char* named : {"caption1/color = #zz0000", "masters/width = 9999", "frames/maxstep = eight",
                              "window/place = 800x600+-2000000+5", "masters/font = No Such Face 42"}) {
        EXPECT_TRUE(note.contains(named)) << named << "\n" << note.toStdString();
    }
    EXPECT_TRUE(note.startsWith(settingsFile())) << note.toStdString();
    EXPECT_FALSE(note.contains("text")) << "the good values are not named";
}

// A settings file that cannot be read at all: a first start, one note with the reason, and the
// file is left as it is when the window closes.
TEST_F(FormMainSettings, AnUnreadableFileIsAFirstStartWithOneNoteAndIsLeftAlone)
{
    const Seen first = seen();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settingsFile()).constData(), 0600), 0);
    Open();
    EXPECT_EQ(seen(), first);
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown[0].contains(settingsFile() + ": not a regular file"))
        << m_messages.shown[0].toStdString();
    ChangeEverything();
    const qsizetype said = m_messages.shown.size();
    Close();
    EXPECT_FALSE(QFileInfo(settingsFile()).isFile()) << "the FIFO stays";
    EXPECT_EQ(m_messages.shown.size(), said) << "nothing more said at the close";
}

TEST_F(FormMainSettings, SettingsThatCannotBeWrittenAreSaidAtTheClose)
{
    QFile blocker(QFileInfo(settingsFile()).path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the settings folder should be";
    blocker.close();
    Close();
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown[0].startsWith("The settings were not kept: "))
        << m_messages.shown[0].toStdString();
    EXPECT_TRUE(m_messages.shown[0].contains(QFileInfo(settingsFile()).path()));
}

// Start Afresh: every kept choice, the mode and the place back to a first start's, drawn as then;
// that first start is what the next run opens with.
TEST_F(FormMainSettings, StartAfreshGoesBackToTheFirstStart)
{
    const Seen first = seen();
    ChangeEverything();
    ClickDraw();
    m_dialogs.answers = {scratch()};
    w().mnsaveto->trigger();
    DropFiles(w().Picture1[1], {WritePicture(scratch(), "dropped.png", 400, 100)});
    ASSERT_EQ(studio().mode(), MasterMode::Picture);
    ASSERT_EQ(studio().DropPic(1).width(), 400);
    ASSERT_NE(seen(), first);

    w().mnafresh->trigger();
    EXPECT_EQ(seen(), first);
    EXPECT_TRUE(w().Frame2[0]->isEnabled() && w().Frame2[1]->isEnabled());
    EXPECT_TRUE(w().picMode[0]->isChecked());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Pixels(studio().DropPic(i).image()), Pixels(SamplePicture(i).image())) << i;
    }
    EXPECT_EQ(SwatchColor(w().Bcolor[1]), ToQColor(first.back[1]));
    m_messages.shown.clear();
    w().actionSave->trigger();
    EXPECT_TRUE(QFile::exists(programFolder() + "/AniBase/fade01.bmp"))
        << "AniBase is the frames folder again";

    Close();
    Open();
    EXPECT_EQ(seen(), first);
}

} // namespace
} // namespace transfold::app::testing
