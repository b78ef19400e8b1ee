// SPDX-License-Identifier: GPL-3.0-or-later
// Export Animation's dialog on its own: what it starts from, what it counts and what it gives back.
#include "transfold/app/export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "transfold/core/animation_formats.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

// Drives a real ExportDialog through its named child widgets and checks the choices it returns,
// the summary it counts and the link between file name and format. Each test calls Open first,
// because Find, Summary and ChooseFormat work on the dialog that Open last made. m_files stands in
// for the desktop's file dialogs: a test queues its answers, and each request is recorded for
// checking afterwards.
class ExportDialogTest : public ::testing::Test {
protected:
    // A dialog as Export opens it for an effect of maxstep 5 (6 pictures).
    void Open(const ExportChoices& start = {"/tmp/transfold.gif", {}, {}, {}}, int maxstep = 5)
    {
        // Assigning replaces any earlier dialog, so a test can call Open in a loop and start each
        // case from a new one.
        m_dialog = std::make_unique<ExportDialog>(start, maxstep, m_files);
        m_dialog->show();
    }
    template <typename T>
    T* Find(const char* name)
    {
        // ASSERT needs a function returning void, so a missing widget is reported with EXPECT and
        // the null pointer still goes back to the caller.
        T* found = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString Summary() { return Find<QLabel>("exportSummary")->text(); }
    void ChooseFormat(int steps)
    {
        // Sends a single arrow key, Down for a positive steps and Up otherwise. A key press makes
        // the combo box report a user's choice, which setCurrentIndex alone would not.
        auto* format = Find<QComboBox>("exportFormat");
        format->setFocus();
        QTest::keyClick(format, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    // Declared before m_dialog so that it is destroyed after it: the dialog keeps using this
    // object whenever Browse is clicked.
    RecordingDialogs m_files;
    std::unique_ptr<ExportDialog> m_dialog;
};

TEST_F(ExportDialogTest, StartsFromRendersDefaults)
{
    Open();
    EXPECT_EQ(Find<QLineEdit>("exportName")->text(), "/tmp/transfold.gif");
    EXPECT_EQ(Find<QComboBox>("exportFormat")->currentText(), AnimationFormats()[0].name);
    EXPECT_EQ(Find<QComboBox>("exportFormat")->count(), static_cast<int>(AnimationFormats().size()));
    auto* size = Find<QComboBox>("exportSize");
    EXPECT_EQ(size->currentIndex(), 0) << "as drawn";
    const QStringList presets{"728 x 90", "300 x 250", "468 x 60", "1200 x 628"};
    for (int k = 0; k < presets.size(); ++k) {
        // Entry 0 is "as drawn", so preset k is found at k + 1.
        EXPECT_EQ(size->itemText(k + 1), presets[k]);
    }
    EXPECT_FALSE(Find<QCheckBox>("exportBounce")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("exportSmallest")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("exportLossless")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("exportLossless")->isEnabled()) << "a GIF has no quality";
    EXPECT_FALSE(Find<QSpinBox>("exportQuality")->isEnabled());
    // Nothing has been touched, so each option must come back unset or false, not as a value its
    // widget happens to show.
    const ExportChoices c = m_dialog->choices();
    EXPECT_FALSE(c.size || c.timing.delay || c.timing.hold || c.timing.bounce || c.timing.quality ||
                 c.timing.smallest);
    EXPECT_TRUE(c.luma.isEmpty());
    // Two end frames of 2 s and four between them of 0.1 s give 4 + 0.4 = 4.40 s.
    EXPECT_EQ(Summary(), "6 frames, playing 4.40 s") << "2 s ends, 0.1 s steps";
}

// The frame count and one loop's playing time follow every choice that changes them.
TEST_F(ExportDialogTest, CountsTheFramesAndThePlayingTime)
{
    struct Case {
        const char* name;
        double delay;
        double hold;
        bool bounce;
        bool luma;
        const char* summary;
    };
    // A zero delay or hold leaves the default. Bounce plays the four inner frames again on the way
    // back: 6 + 4 = 10 frames, 2 x 2 + 8 x 0.1 = 4.80 s. A delay alone also sets the ends: 6 x
    // 0.05 = 0.30 s. With a hold it is 2 x 1.5 + 4 x 0.05 = 3.20 s. A hold below the delay counts
    // as the delay: 6 x 0.5 = 3.00 s. Nine frames give 4 + 7 x 0.1 = 4.70 s.
    const Case cases[] = {
        {"bounce", 0, 0, true, false, "10 frames, playing 4.80 s"},
        {"one delay for every frame", 0.05, 0, false, false, "6 frames, playing 0.30 s"},
        {"delay and a longer hold", 0.05, 1.5, false, false, "6 frames, playing 3.20 s"},
        {"a hold shorter than the delay", 0.5, 0.2, false, false, "6 frames, playing 3.00 s"},
        {"a luma wipe draws 9 pictures", 0, 0, false, true, "9 frames, playing 4.70 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each case, or a bounce or luma set by one would still count in the next.
        Open();
        Find<QDoubleSpinBox>("exportDelay")->setValue(c.delay);
        Find<QDoubleSpinBox>("exportHold")->setValue(c.hold);
        if (c.bounce) {
            ClickCheck(Find<QCheckBox>("exportBounce"));
        }
        if (c.luma) {
            QTest::keyClicks(Find<QLineEdit>("exportLuma"), "/tmp/ramp.png");
        }
        EXPECT_EQ(Summary(), QString::fromUtf8(c.summary));
    }
}

// The name's ending chooses the format and a chosen format gives the name its ending; the quality
// is a WebP's, and only when lossless is off.
TEST_F(ExportDialogTest, FormatFollowsTheNameAndTheNameTheFormat)
{
    Open();
    auto* name = Find<QLineEdit>("exportName");
    name->selectAll();
    // The capitals check that the ending is matched whatever its case.
    QTest::keyClicks(name, "/tmp/banner.WEBP");
    EXPECT_EQ(Find<QComboBox>("exportFormat")->currentText(), "WebP");
    EXPECT_TRUE(Find<QCheckBox>("exportLossless")->isEnabled());
    EXPECT_FALSE(Find<QSpinBox>("exportQuality")->isEnabled());
    ClickCheck(Find<QCheckBox>("exportLossless"));
    ASSERT_TRUE(Find<QSpinBox>("exportQuality")->isEnabled());
    Find<QSpinBox>("exportQuality")->setValue(70);
    EXPECT_EQ(m_dialog->choices().timing.quality, 70);

    ChooseFormat(-1);
    EXPECT_EQ(name->text(), "/tmp/banner.gif");
    // The 70 set above must not leak into a GIF's choices.
    EXPECT_FALSE(m_dialog->choices().timing.quality) << "a GIF takes no quality";

    name->selectAll();
    // A name without an ending gets one added, where the name before had its ending replaced.
    QTest::keyClicks(name, "/tmp/bare");
    ChooseFormat(+1);
    EXPECT_EQ(name->text(), "/tmp/bare.webp");
    name->selectAll();
    QTest::keyClicks(name, "/tmp/photo.png");
    ChooseFormat(-1);
    EXPECT_EQ(name->text(), "/tmp/photo.png") << "another kind of name stays as typed";

    name->clear();
    EXPECT_FALSE(Find<QDialogButtonBox>("exportButtons")->button(QDialogButtonBox::Ok)->isEnabled());
}

// Browse… asks the file dialogs, starting at what the field holds; a cancelled answer keeps it.
TEST_F(ExportDialogTest, BrowseAsksTheFileDialogs)
{
    Open({"/tmp/start.webp", BannerSizes()[3], {}, "/tmp/old-ramp.png"});
    EXPECT_EQ(Find<QComboBox>("exportSize")->currentText(), "1200 x 628");
    // Answers are used in order, one per click; the empty one stands for a cancelled dialog.
    m_files.answers = {"/tmp/chosen.gif", "", "/tmp/ramp.png"};
    QTest::mouseClick(Find<QPushButton>("exportNameBrowse"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("exportLumaBrowse"), Qt::LeftButton); // cancelled
    QTest::mouseClick(Find<QPushButton>("exportLumaBrowse"), Qt::LeftButton);
    ASSERT_EQ(m_files.asked.size(), 3);
    EXPECT_EQ(m_files.asked[0].start, "/tmp/start.webp");
    // The filter follows the current format, here WebP from the starting name.
    EXPECT_TRUE(m_files.asked[0].filter.contains("*.webp"));
    EXPECT_EQ(m_files.asked[1].start, "/tmp/old-ramp.png");
    EXPECT_TRUE(m_files.asked[1].filter.contains("*.png"));
    EXPECT_EQ(m_files.asked[2].start, "/tmp/old-ramp.png") << "the cancelled answer kept the field";
    const ExportChoices c = m_dialog->choices();
    EXPECT_EQ(c.path, "/tmp/chosen.gif");
    EXPECT_EQ(c.luma, "/tmp/ramp.png");
    EXPECT_EQ(c.size, BannerSizes()[3]);
    // The browsed name moves the format from WebP to GIF, just as a typed one would.
    EXPECT_EQ(Find<QComboBox>("exportFormat")->currentText(), "GIF");
}

} // namespace
} // namespace transfold::app::testing
