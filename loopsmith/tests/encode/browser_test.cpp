// SPDX-License-Identifier: GPL-3.0-or-later
// The optimised GIF and the WebP played in headless Chromium: every picture it shows, and for how
// long, is the plain join's.
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <unistd.h>

#include <gtest/gtest.h>

#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/encoded_make.h"
#include "loopsmith/encode/timeline.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// Takes three bytes at a time as one 24-bit number and cuts it into four 6-bit digits: the single
// byte 0x4D becomes 0x4D0000, digits 19 and 16, and so the text TQ==. The alphabet holds no quote
// or backslash, which lets PlayerPage put the result between single quotes unescaped.
std::string Base64(const Bytes& bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes past the end count as 0, so a short last group still fills its 24 bits.
        const std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                (i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8 |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kDigits[n >> 18 & 63];
        out += kDigits[n >> 12 & 63];
        // A last group of one byte ends in two '=', a group of two bytes in one.
        out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// "WxH SUM:MS ...": each picture summed over its pixels, row by row, as sum * 31 + 0xAARRGGBB
// with transparent pixels 0, and how long it shows; equal neighbours joined.
std::string Summary(const Timeline& timeline)
{
    std::string out = std::to_string(timeline.width) + "x" + std::to_string(timeline.height);
    for (const Shown& frame : timeline.frames) {
        std::uint32_t sum = 0;
        for (const Argb pixel : frame.pixels) {
            // Wraps modulo 2^32, as Math.imul and >>> 0 do in the page. A red pixel 0xFFFF0000
            // followed by a transparent one gives 4292935680 on both sides.
            sum = sum * 31u + pixel;
        }
        // Nothing is joined here, while the page adds up the times of neighbours with equal sums,
        // so the two texts agree only for a timeline that is already joined.
        out += " " + std::to_string(sum) + ":" + std::to_string(frame.milliseconds);
    }
    return out;
}

// A page that decodes each file with the browser's ImageDecoder and writes its Summary, one line each.
std::string PlayerPage(const std::vector<std::pair<Bytes, std::string>>& files)
{
    // The list keeps the order of files, and the page writes its results in that order, so the
    // caller's expected summaries must follow it too.
    std::string list;
    for (const auto& [bytes, type] : files) {
        list += "['" + type + "', '" + Base64(bytes) + "'],\n";
    }
    // The pre element reads "pending" until every file is decoded, then holds the summaries
    // separated by '|', or "error" and the exception. Frame durations come in microseconds, hence
    // the division by 1000; a frame of 10 ms becomes 100, one of 50 ms stays. The sum is brought
    // back to an unsigned 32-bit value after each pixel, so that it prints as the C++ one does.
    return R"(<!DOCTYPE html><html><body><pre id="r">pending</pre><script>
const files = [)" +
           list + R"(];
async function summary(type, b64) {
  const d = new ImageDecoder({data: Uint8Array.from(atob(b64), c => c.charCodeAt(0)), type});
  await d.tracks.ready; await d.completed;
  const t = d.tracks.selectedTrack, out = [];
  let w = 0, h = 0;
  for (let k = 0; k < t.frameCount; ++k) {
    const f = (await d.decode({frameIndex: k})).image;
    w = f.displayWidth; h = f.displayHeight;
    // played as browsers play it: 10 ms or less as 100
    const ms = Math.round(f.duration / 1000) <= 10 ? 100 : Math.round(f.duration / 1000);
    const c = new OffscreenCanvas(w, h).getContext('2d', {willReadFrequently: true});
    c.drawImage(f, 0, 0); f.close();
    const p = c.getImageData(0, 0, w, h).data;
    let s = 0;
    for (let i = 0; i < p.length; i += 4) {
      const v = p[i + 3] === 0 ? 0 : p[i + 3] * 16777216 + p[i] * 65536 + p[i + 1] * 256 + p[i + 2];
      s = (Math.imul(s, 31) + v) >>> 0;
    }
    if (out.length > 0 && out[out.length - 1][0] === s) out[out.length - 1][1] += ms; else out.push([s, ms]);
  }
  return w + 'x' + h + out.map(f => ' ' + f[0] + ':' + f[1]).join('');
}
// headless Chromium's virtual time runs on while the decoder works in other threads: a ticking
// timer holds it back until the page is done
let done = false;
(function tick() { if (!done) setTimeout(tick, 1); })();
(async () => {
  const lines = [];
  for (const [type, b64] of files) lines.push(await summary(type, b64));
  document.getElementById('r').textContent = lines.join('|');
  done = true;
})().catch(e => { document.getElementById('r').textContent = 'error ' + e; done = true; });
</script></body></html>)";
}

// Runs the command in a shell and returns what it wrote to standard output. A pipe that cannot be
// opened and a command that prints nothing both give an empty string, and the exit status is
// dropped, so callers judge by the text alone.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        // Appended by count, because fread puts no terminating zero after what it read.
        out.append(buffer.data(), n);
    }
    ::pclose(pipe);
    return out;
}

// Two animations in three encodings each make six files, all played by one page in a single
// browser run. Both encoded forms must give the summary of their plain join.
TEST(Browser, ChromiumShowsTheJoinsFramesForTheirTimes)
{
    // The second lookup runs only when the first finds nothing. The path comes back with a
    // newline, cut off where the command is put together.
    const std::string chromium = Output("command -v chromium || command -v chromium-browser");
    if (chromium.empty()) {
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it)";
    }
    TempFolder folder;
    const std::vector<Rgb> warm = {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {128, 0, 0}};
    const std::vector<Rgb> cool = {{0, 0, 255}, {0, 255, 255}, {0, 128, 0}, {64, 0, 128}};
    ImageOptions base;
    base.width = 4;
    base.height = 4;
    base.pixels = Bytes(16, 3);
    ImageOptions spot;
    spot.left = 2;
    spot.top = 1;
    // Index 0 is the transparent one for this image, so its last pixel leaves the canvas as it
    // was.
    spot.pixels = {2, 2, 1, 0};
    ImageOptions local;
    local.width = 3;
    local.height = 3;
    local.localTable = cool;
    // Index 3 is transparent here, so the fourth and eighth pixels draw nothing, although the
    // local table has a colour for it.
    local.pixels = {0, 1, 2, 3, 0, 1, 2, 3, 0};
    const Bytes animated = GifBuilder()
                               .screen(4, 4, warm)
                               .control(0x00, 10, 0)
                               .image(base)
                               .control(0x0D, 30, 0) // disposal 3 and a transparent colour
                               .image(spot)
                               .control(0x09, 20, 3) // disposal 2
                               .image(local)
                               .trailer()
                               .bytes();
    // the disposals, transparency and local tables of an input, a short delay, a smaller frame
    const std::vector<FrameEntry> mixed = {
        {folder.write("a.gif", animated).string(), "7"},
        {folder.write("b.gif", PlainGif(warm, 1, {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 4, 4))
             .string(),
         "1"},
        {folder.write("c.gif", PlainGif(cool, std::nullopt, {0, 1, 2, 3}, 2, 2)).string(), "12"}};
    // a sprite over a transparent canvas: the WebP clears each frame for the next
    std::vector<FrameEntry> sprite;
    // The sprite is 6x4 and moves 8 pixels a frame: columns 2 to 7, then 10 to 15, up to 26 to 31.
    // No two positions overlap.
    for (int i = 0; i < 4; ++i) {
        Bytes pixels(48 * 8, 0);
        for (int y = 2; y < 6; ++y) {
            for (int x = 8 * i + 2; x < 8 * i + 8; ++x) {
                // Gives indices 1 to 3 only, since 0 is the transparent canvas.
                pixels[static_cast<std::size_t>(y) * 48 + x] = static_cast<std::uint8_t>(1 + (x + y) % 3);
            }
        }
        sprite.push_back(
            {folder.write("s" + std::to_string(i) + ".gif", PlainGif(warm, 0, pixels, 48, 8)).string(), "9"});
    }
    std::string expected;
    std::vector<std::pair<Bytes, std::string>> files;
    for (const auto& [frames, options] : {std::pair{mixed, AsDeclared()}, std::pair{sprite, Options(true)}}) {
        Bytes join;
        ASSERT_TRUE(BuildAnimation(frames, options, join).ok());
        const Result<Composites> composites = CompositeFrames(join);
        ASSERT_TRUE(composites.ok()) << composites.message;
        const std::string summary = Summary(TimelineOf(composites.value));
        // The same separator as the page's join('|'), left out before the very first summary.
        expected += (expected.empty() ? "" : "|") + summary;
        files.push_back({join, "image/gif"});
        for (const OutputKind kind : {OutputKind::OptimizedGif, OutputKind::WebP}) {
            Bytes out;
            ASSERT_TRUE(EncodeAnimation(frames, options, {kind}, out).ok());
            // Each file pushed needs one summary added to expected, in the same order.
            files.push_back({out, kind == OutputKind::WebP ? "image/webp" : "image/gif"});
            expected += "|" + summary;
        }
    }
    const auto page = folder.path() / "player.html";
    // The temporary stream is closed at the end of this statement, so the page is complete on disk
    // before the browser opens it.
    std::ofstream(page) << PlayerPage(files);
    // Chromium does not start as root with its sandbox on, hence the extra switch for user id 0.
    // The profile lies in the temporary folder, apart from the user's own.
    const std::string command =
        chromium.substr(0, chromium.find('\n')) + (::geteuid() == 0 ? " --no-sandbox" : "") +
        " --headless --disable-gpu --no-first-run --disable-background-networking"
        " --user-data-dir=" +
        (folder.path() / "profile").string() + " --virtual-time-budget=6000000 --dump-dom file://" +
        page.string() + " 2>/dev/null";
    std::smatch match;
    // Kept in a named string because match holds iterators into it.
    const std::string dom = Output(command);
    // A page that did not finish still matches, with "pending" or an error text, and then fails
    // the comparison below, which prints it.
    ASSERT_TRUE(std::regex_search(dom, match, std::regex("<pre id=\"r\">([^<]*)</pre>"))) << dom;
    // each plain join first: the browser composites it as the frames the encoders were checked against
    EXPECT_EQ(match[1].str(), expected);
}

} // namespace
} // namespace loopsmith::test
