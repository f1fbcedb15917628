// The vector spans (SSE2, NEON) against the scalar arithmetic they stand for: every byte
// the same, for random premultiplied pixels, with and without a colour, under one colour, at lengths that
// leave every remainder after the groups of four, for steps that shrink, stretch and run
// backwards past the row's ends, for enlarged rows mixed from two in one pass, and for rows
// that cross a picture turned.
#include "draw/pixel_math.h"
#include "draw/spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kite {
namespace {

using pixel::Packed;

// Random premultiplied pixels, a share of them transparent and a share opaque.
std::vector<Packed> pixels(std::mt19937& random, int count) {
    std::vector<Packed> out(static_cast<size_t>(count));
    for (Packed& p : out) {
        const int kind = static_cast<int>(random() % 4);
        const int a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(random() % 256);
        std::uint8_t b[4];
        for (int c = 0; c < 3; ++c) b[c] = static_cast<std::uint8_t>(a == 0 ? 0 : random() % (a + 1));
        b[3] = static_cast<std::uint8_t>(a);
        p = pixel::load(b);
    }
    return out;
}

Packed modulated(Packed t, const std::uint8_t* color) {
    if (!color) return t;
    std::uint8_t b[4];
    pixel::store(b, t);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(pixel::mul255(b[i], color[i]));
    return pixel::load(b);
}

Packed over(Packed d, Packed s) {
    return s == 0 ? d : pixel::blendPacked<pixel::BlendMode::Normal>(d, s, BlendFunc::normal());
}

TEST(Spans, VectorPathsGiveTheScalarBytes) {
    std::mt19937 random(7);
    const std::uint8_t tint[4] = {200, 120, 30, 200};
    const struct { int count, fx, dfx; } rows[] = {
        {1, 0, 65536}, {3, 1000, 40000}, {4, -32768, 52428}, {7, 5000, 90000}, {33, 123456, 26214},
        {64, -20000, 65536}, {17, 900000, -30000},
    };
    for (const auto& r : rows)
        for (const std::uint8_t* color : {static_cast<const std::uint8_t*>(nullptr), tint}) {
            SCOPED_TRACE(testing::Message() << r.count << " pixels, step " << r.dfx << (color ? ", tinted" : ""));
            const std::vector<Packed> dst = pixels(random, r.count), in = pixels(random, r.count);
            std::vector<Packed> want, got;
            // Columns of noise, and of flat art: runs of one colour, some longer than a step reaches.
            std::vector<Packed> runs;
            for (const Packed p : pixels(random, 6)) runs.insert(runs.end(), 3 + runs.size() % 5, p);
            for (const std::vector<Packed>& columns : {pixels(random, 24), runs}) {
                const int last = static_cast<int>(columns.size()) - 1;
                want = dst;
                got = dst;
                for (int i = 0, fx = r.fx; i < r.count; ++i, fx += r.dfx) {
                    const int c = fx >> 16;
                    const Packed a = columns[static_cast<size_t>(std::clamp(c, 0, last))];
                    const Packed b = columns[static_cast<size_t>(std::clamp(c + 1, 0, last))];
                    want[i] = over(want[i], modulated(pixel::lerp(a, b, static_cast<Packed>((fx >> 8) & 255)), color));
                }
                // The columns the row reaches, those beyond the ends as copies of the ends.
                const int fxEnd = r.fx + r.dfx * (r.count - 1);
                const int lo = std::min(r.fx, fxEnd) >> 16, hi = (std::max(r.fx, fxEnd) >> 16) + 1;
                std::vector<Packed> reached;
                for (int c = lo; c <= hi; ++c) reached.push_back(columns[static_cast<size_t>(std::clamp(c, 0, last))]);
                reached.resize(reached.size() + spans::kScaledRowSlack, 0x12345678u);
                spans::blendScaledRow(got.data(), reached.data(), r.fx - lo * 65536, r.dfx, r.count, color);
                EXPECT_EQ(got, want) << "scaled row";
            }

            // Two rows mixed downwards, some groups of four the same in both (flat art).
            std::vector<Packed> below = pixels(random, r.count);
            for (int i = 0; i < r.count; i += 3) below[static_cast<size_t>(i)] = in[static_cast<size_t>(i)];
            for (int w : {0, 1, 100, 255}) {
                want = dst;
                got = dst;
                for (int i = 0; i < r.count; ++i)
                    want[i] = over(want[i], modulated(pixel::lerp(in[i], below[i], static_cast<Packed>(w)), color));
                spans::blendMixedRow(got.data(), in.data(), below.data(), w, r.count, color);
                EXPECT_EQ(got, want) << "rows mixed downwards by " << w;
            }

            want = dst;
            got = dst;
            for (int i = 0; i < r.count; ++i) want[i] = over(want[i], modulated(in[i], color));
            spans::blendRow(got.data(), in.data(), r.count, color);
            EXPECT_EQ(got, want) << "row";

            // One colour over the row: transparent, opaque and between, as a fade's veil.
            for (const Packed veil : {in[0], in[r.count - 1], Packed{0x80000000u}, Packed{0x30102040u}}) {
                want = dst;
                got = dst;
                for (Packed& p : want) p = over(p, veil);
                spans::blendSolidRow(got.data(), got.data(), r.count, veil);
                EXPECT_EQ(got, want) << "solid " << std::hex << veil;
                std::vector<Packed> apart(dst.size(), 0x01020304u);
                spans::blendSolidRow(apart.data(), dst.data(), r.count, veil);
                EXPECT_EQ(apart, want) << "solid " << std::hex << veil << " from another row";
            }
        }
    // Enlarged rows mixed from two picture rows in one pass: steps from one texel a pixel to
    // under a quarter, starting left of the picture and running off its right end, over noise
    // and over flat art (runs of one colour longer than four pixels reach, the same in both
    // rows, or broken in one).
    const struct { int count, fx, dfx; } enlarged[] = {
        {1, 0, 65536}, {6, -100000, 47000}, {13, 5000, 65536}, {29, 30000, 34500}, {40, -2000, 20000},
        {61, 70000, 24000}, {90, 0, 16000},
    };
    std::vector<Packed> runs;
    constexpr std::size_t kRunLengths[] = {2, 4, 14, 7, 11};
    const std::vector<Packed> colours = pixels(random, 5);
    for (size_t k = 0; k < colours.size(); ++k) runs.insert(runs.end(), kRunLengths[k], colours[k]);
    const int width = static_cast<int>(runs.size());
    // Broken a few columns past where a run's first four pixels reach.
    std::vector<Packed> runsBroken = runs;
    for (size_t i : {16u, 25u, 33u}) runsBroken[i] = pixels(random, 1)[0];
    const std::vector<Packed> noise = pixels(random, width);
    const std::pair<const std::vector<Packed>*, const std::vector<Packed>*> pairs[] = {
        {&noise, &runs}, {&runs, &runs}, {&runs, &runsBroken}, {&noise, &noise}};
    for (const auto& r : enlarged)
        for (const auto& [top, bottom] : pairs)
            for (int w : {0, 1, 128, 255})
                for (const std::uint8_t* color : {static_cast<const std::uint8_t*>(nullptr), tint}) {
                    SCOPED_TRACE(testing::Message() << r.count << " enlarged pixels from " << r.fx << ", step " << r.dfx
                                                    << ", down " << w << (color ? ", tinted" : ""));
                    const std::vector<Packed> dst = pixels(random, r.count);
                    std::vector<Packed> want = dst, got = dst;
                    const auto mixed = [&](int c) {
                        const size_t k = static_cast<size_t>(std::clamp(c, 0, width - 1));
                        return pixel::lerp((*top)[k], (*bottom)[k], static_cast<Packed>(w));
                    };
                    for (int i = 0, fx = r.fx; i < r.count; ++i, fx += r.dfx) {
                        const Packed s = pixel::lerp(mixed(fx >> 16), mixed((fx >> 16) + 1), static_cast<Packed>((fx >> 8) & 255));
                        want[static_cast<size_t>(i)] = over(want[static_cast<size_t>(i)], modulated(s, color));
                    }
                    spans::blendBilinearRow(got.data(), {.top = top->data(), .bottom = bottom->data(), .width = width, .w = w},
                                            r.fx, r.dfx, r.count, color);
                    EXPECT_EQ(got, want);
                }
    // Rotated rows over a small picture: steps both ways on both axes, inside it, along its
    // edges and running off them (clamped), over noise and over flat art.
    const struct { int count, fx, fy, dfx, dfy; } turned[] = {
        {1, 70000, 70000, 60000, 20000}, {5, 0, 0, 45000, 45000}, {9, 300000, 20000, -40000, 30000},
        {16, -50000, 400000, 70000, -50000}, {23, 450000, 450000, -52000, -13000}, {12, 100000, -90000, 10, 65000},
    };
    std::vector<Packed> flat;
    for (const Packed p : pixels(random, 6)) flat.insert(flat.end(), 8, p);
    for (const auto& r : turned)
        for (const std::vector<Packed>& picture : {pixels(random, 48), flat})
            for (const std::uint8_t* color : {static_cast<const std::uint8_t*>(nullptr), tint}) {
                SCOPED_TRACE(testing::Message() << r.count << " turned pixels from " << r.fx << "," << r.fy
                                                << (color ? ", tinted" : ""));
                const spans::Texels tex{picture.data(), 8, 6};
                const std::vector<Packed> dst = pixels(random, r.count);
                std::vector<Packed> want = dst, got = dst;
                const auto texel = [&](int x, int y) {
                    return picture[static_cast<size_t>(std::clamp(y, 0, 5) * 8 + std::clamp(x, 0, 7))];
                };
                for (int i = 0, fx = r.fx, fy = r.fy; i < r.count; ++i, fx += r.dfx, fy += r.dfy) {
                    const int x = fx >> 16, y = fy >> 16;
                    const Packed wx = (fx >> 8) & 255, wy = (fy >> 8) & 255;
                    const Packed top = pixel::lerp(texel(x, y), texel(x + 1, y), wx);
                    const Packed bottom = pixel::lerp(texel(x, y + 1), texel(x + 1, y + 1), wx);
                    want[i] = over(want[i], modulated(pixel::lerp(top, bottom, wy), color));
                }
                spans::blendAffineRow(got.data(), tex, r.fx, r.fy, r.dfx, r.dfy, r.count, color);
                EXPECT_EQ(got, want);
            }
    for (int w : {0, 1, 128, 255}) {
        // The second row the first but for a few pixels, so some groups of four are flat.
        const std::vector<Packed> a = pixels(random, 13);
        std::vector<Packed> b = a;
        for (size_t i : {1u, 6u, 12u}) b[i] = pixels(random, 1)[0];
        std::vector<Packed> want(13), got(13);
        for (size_t i = 0; i < a.size(); ++i) want[i] = pixel::lerp(a[i], b[i], static_cast<Packed>(w));
        spans::mixRows(got.data(), a.data(), b.data(), 13, w);
        EXPECT_EQ(got, want) << "rows mixed by " << w;
    }
}

} // namespace
} // namespace kite
