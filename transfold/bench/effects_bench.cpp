// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every effect's whole sequence between two pictures and reports the time per sequence and
// per frame. The default size is the largest master in Picture mode, 420 x 336; the half and
// double sizes show whether the cost grows with W x H.
#include <benchmark/benchmark.h>
#include <chrono>

#include <QGuiApplication>

#include "transfold/core/builtin_pictures.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/core/masks.h"
#include "transfold/core/workspace.h"

namespace {

using namespace transfold;

// Times each effect at three widths by drawing its whole sequence between two sample pictures.
// Sizes registers the pairs of effect and width, and main sets up Qt before the benchmark library
// runs BM_Sequence on them. The workspace is sized and its masters painted before the timed loop;
// each pass then resets the masks, draws every step and stores the resulting picture. The summed
// time becomes counters per sequence, frame and pixel.
void PictureMasters(Workspace& w, int width, int height)
{
    for (auto* s : {&w.Master[0], &w.Master[1], &w.Mask[0], &w.Mask[1], &w.Tmp[0], &w.Tmp[1], &w.PicOut}) {
        s->setSize(width, height);
    }
    for (int i = 0; i < 2; ++i) {
        w.Master[i].PaintImage(SamplePicture(i), 0, 0, width, height);
    }
}

void BM_Sequence(benchmark::State& state)
{
    const int ptn = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    // Keeps the 5:4 shape in whole pixels: 210 gives 168, 420 gives 336 and 840 gives 672.
    const int height = width * 4 / 5;
    const int maxstep = Effect(ptn)->maxstep;
    Workspace w;
    PictureMasters(w, width, height);
    // Steps run from 0 to maxstep inclusive, hence one picture more than maxstep.
    std::vector<Picture> sequence(static_cast<std::size_t>(maxstep + 1));
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // White masks at the start of each pass keep the last step of the previous one from
        // carrying over; the clearing is part of the measured time.
        for (Surface& m : w.Mask) {
            m.setBackColor(kWhite);
            m.Clear();
        }
        for (int ofset = 0; ofset <= maxstep; ++ofset) {
            DrawMask(w, ptn, ofset, maxstep);
            sequence[static_cast<std::size_t>(ofset)] = w.PicOut.Image();
        }
        // Makes the stored pictures count as used, so that the compiler cannot drop the work
        // behind them.
        benchmark::DoNotOptimize(sequence.data());
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(maxstep + 1);
    const double perSequence = totalMs / static_cast<double>(state.iterations());
    state.counters["frames"] = frames;
    state.counters["ms_per_sequence"] = perSequence;
    state.counters["ms_per_frame"] = perSequence / frames;
    // One millisecond is 1e6 ns: 10 frames of 420 x 336 are 1411200 pixels, so 14.112 ms gives 10
    // ns per pixel.
    state.counters["ns_per_pixel"] = perSequence * 1e6 / (frames * width * height);
    state.SetLabel(Effect(ptn)->label.toStdString());
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int ptn = 0; ptn < kEffectCount; ++ptn) {
        for (const int width : {210, 420, 840}) {
            b->Args({ptn, width});
        }
    }
}

BENCHMARK(BM_Sequence)->Apply(Sizes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Lets the benchmark run without a display unless a platform was chosen; it must come before
    // QGuiApplication, which reads the variable when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
