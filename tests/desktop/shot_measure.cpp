// Measures what a player would judge in a screenshot of the window (a binary PPM, as
// netpbm writes it), for the window tests:
//
//   shot_measure round FILE X Y            the picture around (X, Y) bounded by a gold ring:
//                                          "width height ratio" of its inside, from its
//                                          second moments (to a fraction of a pixel)
//   shot_measure band FILE X0 Y0 X1 Y1     a band [X0, X1) x [Y0, Y1): "darkest mean step"
//                                          (its darkest pixel's brightness, 0 to 255, and
//                                          the mean difference between neighbouring pixels)
//
// Exits 1 with a message when the file cannot be read or the ring is not found.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {bytes[i], bytes[i + 1], bytes[i + 2]};
    }
};

int fail(const std::string& why) {
    std::cerr << "shot_measure: " << why << "\n";
    return 1;
}

bool readPpm(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> out.width >> out.height >> maxValue) || magic != "P6" || maxValue != 255 ||
        out.width <= 0 || out.height <= 0)
        return false;
    in.get();
    out.bytes.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size())));
}

// The play button's rim and the petals around it: warm and saturated.
bool gold(Rgb c) { return c.r > 120 && c.g > 90 && c.g - c.b > 40 && c.r - c.b > 60; }

int brightness(Rgb c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

// The inside of the ring, filled outwards from (x, y); its moments give an ellipse's axes.
int round(const Picture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height || gold(p.at(x, y))) return fail("the start is not inside a ring");
    std::vector<char> seen(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    std::vector<std::pair<int, int>> todo{{x, y}};
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
    const double most = static_cast<double>(p.width) * p.height / 8;   // a ring with a gap lets the fill out
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        if (px < 0 || py < 0 || px >= p.width || py >= p.height) return fail("the fill reached the picture's edge");
        char& s = seen[static_cast<size_t>(py) * static_cast<size_t>(p.width) + static_cast<size_t>(px)];
        if (s || gold(p.at(px, py))) continue;
        s = 1;
        n += 1;
        sx += px;
        sy += py;
        sxx += static_cast<double>(px) * px;
        syy += static_cast<double>(py) * py;
        if (n > most) return fail("no closed ring around the start");
        todo.push_back({px + 1, py});
        todo.push_back({px - 1, py});
        todo.push_back({px, py + 1});
        todo.push_back({px, py - 1});
    }
    // A filled ellipse of axes w and h has variances w^2/16 and h^2/16.
    const double w = 4 * std::sqrt(sxx / n - (sx / n) * (sx / n));
    const double h = 4 * std::sqrt(syy / n - (sy / n) * (sy / n));
    std::printf("%.2f %.2f %.4f\n", w, h, w / h);
    return 0;
}

int band(const Picture& p, int x0, int y0, int x1, int y1) {
    if (x0 < 0 || y0 < 0 || x1 > p.width || y1 > p.height || x0 + 1 >= x1 || y0 + 1 >= y1)
        return fail("the band is not inside the picture");
    int darkest = 255;
    double steps = 0, count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb c = p.at(x, y);
            darkest = std::min(darkest, brightness(c));
            for (const Rgb n : {x + 1 < x1 ? p.at(x + 1, y) : c, y + 1 < y1 ? p.at(x, y + 1) : c}) {
                steps += (std::abs(c.r - n.r) + std::abs(c.g - n.g) + std::abs(c.b - n.b)) / 3.0;
                count += 1;
            }
        }
    }
    std::printf("%d %.2f\n", darkest, steps / count);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return fail("usage: shot_measure round FILE X Y | band FILE X0 Y0 X1 Y1");
    Picture picture;
    if (!readPpm(args[1], picture)) return fail("cannot read " + args[1] + " as a binary PPM");
    std::vector<int> n;
    for (size_t i = 2; i < args.size(); ++i) n.push_back(std::atoi(args[i].c_str()));
    if (args[0] == "round" && n.size() == 2) return round(picture, n[0], n[1]);
    if (args[0] == "band" && n.size() == 4) return band(picture, n[0], n[1], n[2], n[3]);
    return fail("usage: shot_measure round FILE X Y | band FILE X0 Y0 X1 Y1");
}
