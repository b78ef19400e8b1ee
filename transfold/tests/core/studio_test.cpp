// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/studio.h"

#include <gtest/gtest.h>

#include "transfold/core/effect_catalogue.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;
using transfold::test::AllPixels;
using transfold::test::CountPixels;

namespace {

// Exercises a Studio through its public calls, without a window. Most tests build a fresh started
// studio, change its width, mode, colours or pictures, then read sizes and pixels back from its
// surfaces. The drawing tests select an effect before Draw, because selecting also sets the step
// count, and then look at the frame slots Draw filled. Pictures for the drop tests are written to
// a temporary folder first. Colours hold red in the lowest byte, so 0x000000FF is pure red.
constexpr Color kRed = 0x000000FF;
constexpr Color kGreen = 0x0000FF00;

// Checks the seven surfaces against one size, since they must be resized together. Callers that
// pass Master(0)'s own height test only that the others agree with it, not that the height has a
// particular value.
void ExpectAllSized(Studio& s, int width, int height)
{
    for (Surface* m :
         {&s.Master(0), &s.Master(1), &s.Mask(0), &s.Mask(1), &s.Tmp(0), &s.Tmp(1), &s.PicOut()}) {
        EXPECT_EQ(m->width(), width);
        EXPECT_EQ(m->height(), height);
    }
}

// The member is constructed before the constructor body runs, so StartUp receives a complete
// Studio. A new Started for each case keeps one case's changes out of the next.
struct Started {
    Studio studio;
    Started() { StartUp(studio); }
};

} // namespace

TEST(Studio, ScrollMaximumRoundsHalfToEvenAndMayBeNegative)
{
    // The values follow (height - 407) / 10 with ties going to the even number: 412 gives 0.5 and
    // becomes 0, 422 gives 1.5 and becomes 2, 432 gives 2.5 and also becomes 2. A height of 160
    // gives -24.7, hence -25, which must not be cut off at zero.
    const std::pair<int, int> cases[] = {{160, -25}, {412, 0}, {422, 2}, {432, 2}, {442, 4}, {417, 1}};
    for (const auto& [height, maximum] : cases) {
        SCOPED_TRACE(height);
        EXPECT_EQ(Studio::scrollMaximumFor(height), maximum);
    }
}

TEST(Studio, StartUpFitsBothCaptionsAtWidth360WithEffectSixAndMaxstepFive)
{
    Started s;
    EXPECT_EQ(s.studio.maxstep(), 5);
    EXPECT_EQ(s.studio.Master(0).width(), 360);
    ExpectAllSized(s.studio, 360, s.studio.Master(0).height());
    EXPECT_NE(s.studio.Master(0).height(), 160);
    EXPECT_GT(CountPixels(s.studio.Master(0).Image(), kWhite), 100);
    EXPECT_GT(CountPixels(s.studio.Master(1).Image(), 0x0000FFFF), 100);
    EXPECT_EQ(s.studio.Master(1).fontSize(), s.studio.Master(0).fontSize());
    EXPECT_FALSE(s.studio.isPictureMode());
}

TEST(Studio, SliderExtremesSizeEverySurface)
{
    // 30 and 420 are the limits themselves; 10 and 999 lie outside and must end at 30 and 420,
    // both on the slider and on the surfaces.
    for (const int width : {30, 420, 10, 999}) {
        SCOPED_TRACE(width);
        Started s;
        int notified = 0;
        s.studio.setSizesChanged([&] { ++notified; });
        s.studio.ApplyWidth(width);
        const int expected = std::clamp(width, 30, 420);
        EXPECT_EQ(s.studio.sliderWidth(), expected);
        ExpectAllSized(s.studio, expected, s.studio.Master(0).height());
        EXPECT_GE(notified, 2);
    }
}

TEST(Studio, PictureModeBeforeAnyDropShowsTheSamplesStretched)
{
    Started s;
    s.studio.setMode(MasterMode::Picture);
    EXPECT_EQ(s.studio.mode(), MasterMode::Picture);
    ExpectAllSized(s.studio, 360, 288);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Surface expected(360, 288);
        // Paints the sample at the size of the master through the same PaintImage call, so the
        // images can be compared for exact equality, scaling included.
        expected.PaintImage(s.studio.DropPic(i), 0, 0, 360, 288);
        EXPECT_EQ(s.studio.Master(i).Image(), expected.Image());
    }
    s.studio.ApplyWidth(100);
    ExpectAllSized(s.studio, 100, 80);
    // Going back to captions must size the masters for the text again; the 80 rows left by the
    // picture at width 100 may not remain.
    s.studio.setMode(MasterMode::Strings);
    EXPECT_FALSE(s.studio.isPictureMode());
    EXPECT_NE(s.studio.Master(0).height(), 80);
}

TEST(Studio, DropOnSideZeroGivesBothMastersItsProportion)
{
    QTemporaryDir dir;
    const QString wide =
        test::WritePicture(dir, QStringLiteral("wide.png"), test::HalvesPicture(400, 100, kRed, kGreen));
    Started s;
    const Status r = s.studio.Drop(Side::Left, {wide});
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(s.studio.DropPic(0).width(), 400);
    EXPECT_EQ(s.studio.DropPic(0).height(), 100);
    EXPECT_TRUE(s.studio.isPictureMode());
    // 400 x 100 scaled to width 360 gives 90 rows. The colour border moves from column 200 to 180,
    // so columns 179 and 180 must lie on either side of it with no blended column between.
    ExpectAllSized(s.studio, 360, 90);
    EXPECT_EQ(s.studio.Master(0).PixelAt(0, 0), kRed);
    EXPECT_EQ(s.studio.Master(0).PixelAt(179, 89), kRed);
    EXPECT_EQ(s.studio.Master(0).PixelAt(180, 0), kGreen);
    EXPECT_EQ(s.studio.Master(0).PixelAt(359, 89), kGreen);
}

TEST(Studio, DropOnSideOneEndsWithSideZerosProportion)
{
    QTemporaryDir dir;
    const QString wide =
        test::WritePicture(dir, QStringLiteral("wide.bmp"), test::SolidPicture(400, 100, kRed));
    for (const bool alreadyPicture : {false, true}) {
        SCOPED_TRACE(alreadyPicture);
        Started s;
        if (alreadyPicture) {
            s.studio.setMode(MasterMode::Picture);
        }
        ASSERT_TRUE(s.studio.Drop(Side::Right, {wide}).ok());
        // The left side still holds its sample, so both masters keep 288 rows instead of the 90
        // that the dropped picture would give. The red picture is stretched to fill the right
        // master.
        ExpectAllSized(s.studio, 360, 288);
        EXPECT_TRUE(AllPixels(s.studio.Master(1).Image(), kRed));
        EXPECT_EQ(CountPixels(s.studio.Master(0).Image(), kRed), 0);
    }
}

TEST(Studio, AFlatPictureOnANarrowMasterStillLeavesOneRowToDrawAndSave)
{
    QTemporaryDir dir;
    const QString flat =
        test::WritePicture(dir, QStringLiteral("flat.png"), test::SolidPicture(1000, 1, kRed));
    Started s;
    ASSERT_TRUE(s.studio.Drop(Side::Left, {flat}).ok());
    ExpectAllSized(s.studio, 360, 1); // 0.36 rows
    s.studio.ApplyWidth(30);
    ExpectAllSized(s.studio, 30, 1); // 0.03 rows
    s.studio.selectEffect(0);
    s.studio.Draw(0);
    const Result<Studio::SavedFrames> saved = s.studio.saveFrames(dir.filePath(QStringLiteral("AniBase")));
    ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
    // Effect 0 has maxstep 8, and steps 0 to 8 make nine files.
    EXPECT_EQ(saved.value().paths.size(), 9);
    EXPECT_EQ(QImage(saved.value().paths.last()).size(), QSize(30, 1));
}

TEST(Studio, RefusedOrFailedDropsChangeNothing)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    // Scaled to width 360, this 1 x 60 picture would need 21600 rows.
    const QString tall = test::WritePicture(dir, QStringLiteral("tall.png"), test::SolidPicture(1, 60, kRed));
    const QString readable =
        test::WritePicture(dir, QStringLiteral("ok.png"), test::SolidPicture(40, 10, kRed));
    // the first 300 bytes of a photo: the decoder reports the early end and fills in grey
    const QString cut =
        test::WritePicture(dir, QStringLiteral("cut.jpg"), test::HalvesPicture(64, 48, kRed, 0));
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(300));
    }
    struct Case {
        QStringList paths;
        StatusCode outcome;
    };
    // None of the GIF paths exists, so RefusedGif rather than Unreadable shows that the name is
    // judged before the file is opened. The match ignores case and needs no dot, as "bigif" shows,
    // and a readable second file does not rescue a refused first one.
    const Case cases[] = {
        {{}, StatusCode::NoFile},
        {{dir.filePath(QStringLiteral("photo.GIF"))}, StatusCode::RefusedGif},
        {{dir.filePath(QStringLiteral("x.gif"))}, StatusCode::RefusedGif},
        {{dir.filePath(QStringLiteral("bigif"))}, StatusCode::RefusedGif},
        {{dir.filePath(QStringLiteral("x.gif")), readable}, StatusCode::RefusedGif},
        {{garbage}, StatusCode::Unreadable},
        {{cut}, StatusCode::Unreadable},
        {{dir.filePath(QStringLiteral("missing.png"))}, StatusCode::Unreadable},
        {{tall}, StatusCode::TooTall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.join(QStringLiteral(" ")).toStdString());
        Started s;
        const Picture before = s.studio.Master(0).Image();
        const Status r = s.studio.Drop(Side::Left, c.paths);
        EXPECT_EQ(r.code(), c.outcome);
        EXPECT_FALSE(r.message().isEmpty());
        EXPECT_FALSE(s.studio.isPictureMode());
        EXPECT_EQ(s.studio.Master(0).Image(), before);
        EXPECT_EQ(s.studio.DropPic(0).width(), 200);
    }
}

TEST(Studio, DropOfSeveralFilesUsesTheFirstOnly)
{
    QTemporaryDir dir;
    const QString first = test::WritePicture(dir, QStringLiteral("a.png"), test::SolidPicture(40, 10, kRed));
    const QString second =
        test::WritePicture(dir, QStringLiteral("b.png"), test::SolidPicture(10, 40, kGreen));
    Started s;
    // The third path names no file, and the drop must succeed all the same.
    ASSERT_TRUE(s.studio.Drop(Side::Right, {first, second, QStringLiteral("c.png")}).ok());
    EXPECT_EQ(s.studio.DropPic(1).width(), 40);
    EXPECT_TRUE(AllPixels(s.studio.Master(1).Image(), kRed));
}

TEST(Studio, DrawFillsExactlyMaxstepPlusOneSlots)
{
    for (const int ptn : {6, 9}) {
        SCOPED_TRACE(ptn);
        Started s;
        // Start-up leaves effect 6 with maxstep 5, while the catalogue gives it 4. Selecting it
        // again brings in the catalogue value that the counts below rely on.
        s.studio.selectEffect(ptn);
        std::vector<std::pair<int, int>> seen;
        s.studio.Draw(ptn, [&](int ofset, int maxstep) { seen.emplace_back(ofset, maxstep); });
        const int maxstep = Effect(ptn)->maxstep;
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(maxstep + 1));
        for (int k = 0; k < kSlotCount; ++k) {
            EXPECT_EQ(s.studio.AniImage()[static_cast<std::size_t>(k)].isNull(), k > maxstep) << k;
        }
        EXPECT_EQ(s.studio.AniImage()[0].width(), 360);
        EXPECT_EQ(s.studio.AniImage()[0], s.studio.Master(0).Image());
        EXPECT_EQ(s.studio.AniImage()[static_cast<std::size_t>(maxstep)], s.studio.Master(1).Image());
    }
}

TEST(Studio, EffectChosenDuringDrawKeepsTheStepCountButDrawsWithTheNewMaxstep)
{
    Started s;
    s.studio.selectEffect(0); // maxstep 8
    int frames = 0;
    s.studio.setYield([&] {
        // The progress callback raises frames after a step is done, so 2 means that steps 0 and 1
        // are finished and step 2 is under way. The loop still runs its nine steps, but later ones
        // are drawn against a maxstep of 4.
        if (frames == 2) {
            s.studio.selectEffect(6); // maxstep 4 while step 2 composites
        }
    });
    s.studio.Draw(0, [&](int, int) { ++frames; });
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(s.studio.ptn(), 0);
    // step 4 of maxstep 4 is the whole second master
    EXPECT_EQ(s.studio.AniImage()[4], s.studio.Master(1).Image());
}

TEST(Studio, ColorPickSetsOneColorAndIgnoresPointsOutsideTheBar)
{
    Started s;
    // A negative value stands for a point outside the bar: the call returns false and the colour
    // stays as it was.
    EXPECT_FALSE(s.studio.pickColor(Side::Left, Swatch::Text, -1));
    EXPECT_EQ(s.studio.Master(0).foreColor(), kWhite);
    EXPECT_TRUE(s.studio.pickColor(Side::Left, Swatch::Text, kRed));
    EXPECT_EQ(s.studio.Master(0).foreColor(), kRed);
    EXPECT_EQ(s.studio.Master(0).backColor(), kBlack);
    EXPECT_GT(CountPixels(s.studio.Master(0).Image(), kRed), 100);
    EXPECT_TRUE(s.studio.pickColor(Side::Right, Swatch::Background, kGreen));
    EXPECT_EQ(s.studio.Master(1).backColor(), kGreen);
}

TEST(Studio, BoldChangesNothingUntilTheNextRedraw)
{
    Started s;
    const Picture before = s.studio.Master(0).Image();
    // setBold only stores the flag. setShadow redraws the caption, and that redraw takes up the
    // stored flag too.
    s.studio.setBold(Side::Left, false);
    EXPECT_EQ(s.studio.Master(0).Image(), before);
    s.studio.setShadow(Side::Left, true);
    EXPECT_NE(s.studio.Master(0).Image(), before);
}

TEST(Studio, ShortCaptionAfterAWidthChangeLeavesTheNewSizeUndrawn)
{
    Started s;
    s.studio.setCaptionText(Side::Left, QStringLiteral("x"));
    const int height = s.studio.Master(0).height();
    s.studio.ApplyWidth(420);
    ExpectAllSized(s.studio, 420, height);
    // Column 419 is the last one of the new width and must show the background colour.
    EXPECT_EQ(s.studio.Master(0).PixelAt(419, 0), kBlack);
}
