// SPDX-License-Identifier: GPL-3.0-or-later
// Export with choices, headless: the name's ending, and sized drawing that leaves the studio alone.
#include "transfold/core/studio_export.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/studio.h"

using namespace transfold;

namespace {

TEST(StudioExport, OnlyANameWithoutAnyEndingGetsTheFirstFormatsEnding)
{
    struct Case {
        const char* path;
        const char* named;
    };
    const Case cases[] = {
        {"banner", "banner.gif"},         {"/tmp/v1.2/banner", "/tmp/v1.2/banner.gif"},
        {"banner.gif", "banner.gif"},     {"banner.WEBP", "banner.WEBP"},
        {"banner.png", "banner.png"},     {".hidden", ".hidden"},
        {"/tmp/folder/", "/tmp/folder/"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WithAnimationEnding(QString::fromUtf8(c.path)), QString::fromUtf8(c.named));
    }
}

// A sized export draws on a copy: the masters, the slots and the effect stay as they were, and the
// frames have the size asked for.
TEST(StudioExport, ASizedExportLeavesTheStudioAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Studio studio;
    StartUp(studio);
    studio.Draw(studio.selectedEffect());
    const Picture master = studio.Master(0).Image();
    const Picture slot = studio.AniImage()[2];
    ExportChoices choices{dir.filePath("banner"), FrameSize{468, 60}, {}, {}};
    const Result<ExportedAnimation> done = ExportAnimation(studio, choices);
    ASSERT_TRUE(done.ok()) << done.describe().toStdString();
    EXPECT_EQ(done.value().path, dir.filePath("banner.gif"));
    EXPECT_EQ(done.value().size, (FrameSize{468, 60}));
    EXPECT_EQ(done.value().frames, 6);
    EXPECT_FALSE(done.value().drewAgain);
    EXPECT_EQ(studio.Master(0).Image(), master);
    EXPECT_EQ(studio.AniImage()[2], slot);
    EXPECT_EQ(studio.Master(0).width(), 360);
    EXPECT_FALSE(studio.isDrawStale());
}

// Captions of one character are not drawn in the window, so there is nothing to draw at a size.
TEST(StudioExport, CaptionsTooShortForASizeWriteNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Studio studio;
    StartUp(studio);
    studio.setCaption(Side::Left, QStringLiteral("A"));
    studio.setCaption(Side::Right, QStringLiteral("B"));
    const QString path = dir.filePath("short.webp");
    const Result<ExportedAnimation> done = ExportAnimation(studio, {path, FrameSize{300, 250}, {}, {}});
    EXPECT_EQ(done.code(), StatusCode::NothingToSave);
    EXPECT_TRUE(done.message().contains("300 x 250")) << done.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
