// SPDX-License-Identifier: GPL-3.0-or-later
// What SAVE and Export write: the frames of the last Draw while they still match the masters, the
// effect and the step count, and otherwise a new Draw's, never frames padded or cut to a new size.
#include <functional>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/studio.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

namespace {

constexpr Color kRed = 0x000000FF;
constexpr Color kGreen = 0x0000FF00;

struct Started {
    Studio studio;
    Started() { StartUp(studio); }
};

// The frames are those the preview plays (maxstep + 1 slots), and those a Draw of the masters as
// they are now gives, all of the masters' size.
void ExpectFramesOfNow(Studio& s, const std::vector<Picture>& frames)
{
    const std::vector<Picture> now = s.DrawSequence(s.selectedEffect(), s.maxstep());
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(s.maxstep() + 1));
    ASSERT_EQ(frames.size(), now.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(frames[k], s.AniImage()[k]);
        EXPECT_EQ(frames[k], now[k]);
        EXPECT_EQ(frames[k].width(), s.Master(0).width());
        EXPECT_EQ(frames[k].height(), s.Master(0).height());
    }
}

std::vector<Picture> FilesRead(const QStringList& paths)
{
    std::vector<Picture> pictures;
    for (const QString& path : paths) {
        pictures.emplace_back(QImage(path));
    }
    return pictures;
}

} // namespace

TEST(StudioFrames, AnyChangeThatDrawReadsIsDrawnAgainBeforeExportAndSave)
{
    QTemporaryDir dir;
    const QString photo =
        test::WritePicture(dir, QStringLiteral("photo.png"), test::HalvesPicture(300, 400, kRed, kGreen));
    struct Case {
        const char* name;
        bool drawFirst;
        std::function<void(Studio&)> change;
    };
    const Case cases[] = {
        {"no Draw yet", false, [](Studio&) {}},
        {"caption", true, [](Studio& s) { s.setCaption(Side::Left, QStringLiteral("Banner")); }},
        {"shadow", true, [](Studio& s) { s.setShadow(Side::Right, false); }},
        {"font", true, [](Studio& s) { s.FontPick(QStringLiteral("DejaVu Sans")); }},
        {"text colour", true, [](Studio& s) { s.pickColor(Side::Left, Swatch::Text, kRed); }},
        {"background", true, [](Studio& s) { s.pickColor(Side::Right, Swatch::Background, kGreen); }},
        {"wider", true, [](Studio& s) { s.ApplyWidth(400); }},
        {"narrower", true, [](Studio& s) { s.ApplyWidth(200); }},
        {"mode", true, [](Studio& s) { s.setMode(MasterMode::Picture); }},
        {"picture", true, [&](Studio& s) { ASSERT_TRUE(s.Drop(Side::Right, {photo}).ok()); }},
        {"picture in picture mode", true,
         [&](Studio& s) {
             s.setMode(MasterMode::Picture);
             s.Draw(s.selectedEffect());
             ASSERT_TRUE(s.Drop(Side::Right, {photo}).ok());
         }},
        {"back to strings", true,
         [](Studio& s) {
             s.setMode(MasterMode::Picture);
             s.Draw(s.selectedEffect());
             s.setMode(MasterMode::Strings);
         }},
        {"effect", true, [](Studio& s) { s.selectEffect(0); }},
        {"step count", true, [](Studio& s) { s.setMaxstep(8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        if (c.drawFirst) {
            s.studio.Draw(s.studio.selectedEffect());
            EXPECT_FALSE(s.studio.isDrawStale());
        }
        c.change(s.studio);
        EXPECT_TRUE(s.studio.isDrawStale());

        const Result<Studio::FramesToWrite> exported = s.studio.framesToWrite();
        ASSERT_TRUE(exported.ok()) << exported.message().toStdString();
        EXPECT_TRUE(exported.value().drewAgain);
        ExpectFramesOfNow(s.studio, exported.value().frames);
        EXPECT_FALSE(s.studio.isDrawStale());

        const Result<Studio::SavedFrames> saved = s.studio.saveFrames(dir.filePath(c.name));
        ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
        EXPECT_FALSE(saved.value().drewAgain) << "the Export's drawing is still current";
        ExpectFramesOfNow(s.studio, FilesRead(saved.value().paths));
    }
}

// A Draw of the same masters gives the same frames: changes that leave the masters' pixels, the
// effect and the step count as they were write the last Draw's frames as they stand.
TEST(StudioFrames, ChangesThatLeaveTheMastersAsTheyWereWriteTheLastDraw)
{
    const std::pair<const char*, std::function<void(Studio&)>> cases[] = {
        {"bold, not drawn until the next redraw", [](Studio& s) { s.setBold(Side::Left, false); }},
        {"one character, not drawn while typing",
         [](Studio& s) { s.setCaption(Side::Left, QStringLiteral("x")); }},
        {"the same caption drawn again",
         [](Studio& s) { s.setCaption(Side::Right, Studio::StartCaption(1)); }},
        {"the same width", [](Studio& s) { s.ApplyWidth(360); }},
        {"a point outside the colour bar", [](Studio& s) { s.pickColor(Side::Left, Swatch::Text, -1); }},
    };
    QTemporaryDir dir;
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Started s;
        s.studio.Draw(s.studio.selectedEffect());
        const std::array<Picture, 9> drawn = s.studio.AniImage();
        change(s.studio);
        EXPECT_FALSE(s.studio.isDrawStale());
        const Result<Studio::SavedFrames> saved = s.studio.saveFrames(dir.filePath(name));
        ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
        EXPECT_FALSE(saved.value().drewAgain);
        EXPECT_EQ(s.studio.AniImage(), drawn) << "not drawn again";
        ExpectFramesOfNow(s.studio, FilesRead(saved.value().paths));
    }
}

// SAVE clicked at one of Draw's pauses would find half-drawn slots: it writes nothing and makes no
// folder, and after the Draw it writes that Draw's frames.
TEST(StudioFrames, SaveDuringADrawWritesNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("AniBase"));
    Started s;
    std::optional<Result<Studio::SavedFrames>> during;
    s.studio.setYield([&] {
        if (!during) {
            during = s.studio.saveFrames(folder);
        }
    });
    s.studio.Draw(6);
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(during->code(), StatusCode::NothingToSave);
    EXPECT_FALSE(during->message().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    s.studio.setYield({});
    const Result<Studio::SavedFrames> after = s.studio.saveFrames(folder);
    ASSERT_TRUE(after.ok()) << after.message().toStdString();
    EXPECT_FALSE(after.value().drewAgain);
    EXPECT_EQ(after.value().paths.size(), 6);
}

// The window draws again through its own Draw, which also lays out its thumbnails; a redraw that
// leaves the frames stale (the masters changed meanwhile) writes nothing.
TEST(StudioFrames, DrawingAgainGoesThroughTheRedrawHook)
{
    QTemporaryDir dir;
    Started s;
    s.studio.Draw(6);
    s.studio.ApplyWidth(300);
    int redraws = 0;
    s.studio.setRedraw([&] {
        ++redraws;
        s.studio.Draw(s.studio.selectedEffect());
    });
    const Result<Studio::SavedFrames> saved = s.studio.saveFrames(dir.filePath(QStringLiteral("a")));
    ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(saved.value().drewAgain);
    EXPECT_EQ(QImage(saved.value().paths.first()).width(), 300);

    s.studio.ApplyWidth(250);
    s.studio.setRedraw([&] {
        ++redraws;
        s.studio.Draw(s.studio.selectedEffect());
        s.studio.setCaption(Side::Left, QStringLiteral("typed meanwhile"));
    });
    const QString folder = dir.filePath(QStringLiteral("b"));
    const Result<Studio::SavedFrames> mixed = s.studio.saveFrames(folder);
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(mixed.code(), StatusCode::NothingToSave);
    EXPECT_FALSE(QFileInfo::exists(folder));
}
