// Draw lists: the recording renderer that writes each call before passing it on, the
// reader, and the player that draws a list through another renderer.
#include "draw/draw_list.h"

#include "core/engine.h"
#include "draw/texture_cache.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace kite {
namespace {

// Stops at the first byte that isn't zero. A picture that passes is announced as `blank` with its
// size alone, and readPicture fills it with zeros again.
bool allZero(const Image& image) {
    for (std::uint8_t b : image.pixels)
        if (b != 0) return false;
    return true;
}

// Owns the renderer it wraps but only refers to the stream, so the stream must outlive it.
// Announcing a picture asks the engine's texture cache, so an Engine must exist while it records.
class RecordingRenderer final : public Renderer {
public:
    RecordingRenderer(std::unique_ptr<Renderer> inner, std::ostream& out) : inner_(std::move(inner)), out_(out) {}

    void begin(Texture& surface) override {
        // Taken before the `begin` line is started, because idOf may write a `picture` line of its
        // own, and the reader accepts only pictures already announced.
        const int id = idOf(surface);
        out_ << "begin " << id << (surface.name == "frame" ? " frame" : "") << '\n';
        inner_->begin(surface);
    }

    void clear(Color4B c) override {
        // The int casts matter: a std::uint8_t put into a stream comes out as a character, not as
        // a number.
        out_ << "clear " << int{c.r} << ' ' << int{c.g} << ' ' << int{c.b} << ' ' << int{c.a} << '\n';
        inner_->clear(c);
    }

    void drawQuad(const Quad& q) override {
        // The line is gathered in a string first: idOf may write a whole `picture` line to the
        // stream meanwhile, which would otherwise land in the middle of this one.
        std::string line = "quad ";
        line += q.texture ? std::to_string(idOf(*q.texture)) : std::string("-");
        char number[32];
        const auto put = [&](float v) {
            // Nine significant digits are enough for a float to read back as exactly the same
            // value.
            std::snprintf(number, sizeof number, " %.9g", static_cast<double>(v));
            line += number;
        };
        for (const Vec2& c : q.corners) { put(c.x); put(c.y); }
        for (const Vec2& uv : q.uv) { put(uv.x); put(uv.y); }
        // Blend factors go out as their GL numbers, which blendFactorFromGL turns back when read.
        // An opaque white quad with the normal blend ends in "255 255 255 255 1 771" (771 is
        // 0x0303).
        for (int v : {int{q.color.r}, int{q.color.g}, int{q.color.b}, int{q.color.a},
                      static_cast<int>(q.blend.src), static_cast<int>(q.blend.dst)})
            line += ' ' + std::to_string(v);
        out_ << line << '\n';
        inner_->drawQuad(q);
    }

    void end() override {
        out_ << "end\n";
        inner_->end();
    }

private:
    // The picture's number, announced with a `picture` line the first time it is seen.
    int idOf(const Texture& tex) {
        if (auto found = ids_.find(tex.identity.id()); found != ids_.end()) return found->second;
        // The count so far is the next number, which gives 0, 1, 2 and so on in order of first
        // sight. readPicture insists on that order.
        const int id = static_cast<int>(ids_.size());
        ids_.emplace(tex.identity.id(), id);
        const Image& img = tex.image;
        TextureCache& cache = Engine::current().textures();
        // A picture goes out by name only if loading that name gives this very object; another
        // texture may bear the same name. contains() comes first so that load() is asked only for
        // names the cache holds. A name with a space or tab would read back as two words, so such
        // a picture is written by its contents.
        if (!tex.name.empty() && cache.contains(tex.name) && cache.load(tex.name).get() == &tex &&
            tex.name.find_first_of(" \t") == std::string::npos) {
            out_ << "picture " << id << " file " << tex.name << '\n';
        } else if (allZero(img)) {
            out_ << "picture " << id << " blank " << img.width << ' ' << img.height << '\n';
        } else {
            static const char* kHex = "0123456789abcdef";
            std::string hex;
            hex.reserve(img.pixels.size() * 2);
            // High half first, two digits a byte: 200 becomes "c8".
            for (std::uint8_t b : img.pixels) { hex += kHex[b >> 4]; hex += kHex[b & 15]; }
            out_ << "picture " << id << " pixels " << img.width << ' ' << img.height << ' ' << hex << '\n';
        }
        return id;
    }

    std::unique_ptr<Renderer> inner_;
    std::ostream& out_;
    std::map<std::uint64_t, int> ids_;   // by the picture's identity: addresses are reused
};

// Reads whole numbers and floats off one line.
class Words {
public:
    explicit Words(const std::string& line) : in_(line) {}
    bool word(std::string& w) { return static_cast<bool>(in_ >> w); }
    // The word must be used up to its last character, so "12x" fails, as does a whole number too
    // big for T. The float branch lets "nan" and "inf" through; quads refuse those with within().
    // After a failure `v` may have changed.
    template <class T> bool number(T& v) {
        std::string w;
        if (!(in_ >> w)) return false;
        if constexpr (std::is_floating_point_v<T>) {
            // Some standard libraries (emscripten's) have from_chars for integers only.
            char* end = nullptr;
            if constexpr (std::is_same_v<T, float>) v = std::strtof(w.c_str(), &end);
            else v = static_cast<T>(std::strtod(w.c_str(), &end));
            return !w.empty() && end == w.c_str() + w.size();
        } else {
            const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
            return ec == std::errc() && end == w.data() + w.size();
        }
    }
    // Goes through an int so that 256 or -1 is refused rather than wrapped; `v` changes only on
    // success.
    bool byte(std::uint8_t& v) {
        int i = 0;
        if (!number(i) || i < 0 || i > 255) return false;
        v = static_cast<std::uint8_t>(i);
        return true;
    }
    // Uses up a word if one is left, so it belongs after all other reads of the line.
    bool done() {
        std::string rest;
        return !(in_ >> rest);
    }

private:
    std::istringstream in_;
};

// Checked before any pixels are allocated: the largest picture takes 16384 * 16384 * 4 bytes,
// which is 1 GiB.
constexpr int kLargestPicture = 16384;

// `return why = "...", false` sets the reason and then returns false, by the comma operator. The
// picture joins the list only at the end, so a refused line adds none.
bool readPicture(Words& w, DrawList& list, std::string& why) {
    int id = 0;
    std::string source;
    // Demanding the next free number makes a picture's id its index in list.pictures, which
    // knownPicture and the player rely on.
    if (!w.number(id) || id != static_cast<int>(list.pictures.size())) return why = "pictures are numbered 0, 1, 2 ...", false;
    if (!w.word(source)) return why = "a picture needs a source", false;
    DrawList::Picture pic;
    if (source == "file") {
        pic.source = DrawList::Picture::Source::File;
        if (!w.word(pic.file)) return why = "a file picture needs a name", false;
    } else if (source == "blank" || source == "pixels") {
        Image& img = pic.image;
        if (!w.number(img.width) || !w.number(img.height) || img.width < 1 || img.height < 1 ||
            img.width > kLargestPicture || img.height > kLargestPicture)
            return why = "a picture needs a size from 1x1 to 16384x16384", false;
        img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
        pic.source = DrawList::Picture::Source::Blank;
        if (source == "pixels") {
            pic.source = DrawList::Picture::Source::Pixels;
            std::string hex;
            // A 2x1 picture has 8 bytes and needs exactly 16 digits; the loop below relies on this
            // length.
            if (!w.word(hex) || hex.size() != img.pixels.size() * 2) return why = "the pixels do not fill the picture", false;
            for (size_t i = 0; i < img.pixels.size(); ++i) {
                unsigned v = 0;
                const auto [end, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, v, 16);
                // from_chars stops quietly at a character it can't use: "1g" gives 1 with one
                // character left over, which only the test of `end` catches.
                if (ec != std::errc() || end != hex.data() + 2 * i + 2) return why = "the pixels are not hexadecimal", false;
                img.pixels[i] = static_cast<std::uint8_t>(v);
            }
        }
    } else {
        return why = "a picture's source is file, blank or pixels", false;
    }
    list.pictures.push_back(std::move(pic));
    return true;
}

// What a quad may hold: corners no farther than the renderer draws, texture points within a
// thousand pictures' widths (the game's lie in [0, 1]). Not a number is never within.
constexpr float kFarthestCorner = 1e7f;
constexpr float kFarthestTexturePoint = 1000.0f;

bool within(Vec2 p, float limit) { return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit; }

bool knownPicture(const DrawList& list, int id) { return id >= 0 && id < static_cast<int>(list.pictures.size()); }

// Fills a local op and appends it only once the whole line has been read, so each accepted line
// adds exactly one op. readDrawList counts on that to find the index of a `begin`.
bool readOp(const std::string& kind, Words& w, DrawList& list, std::string& why) {
    DrawOp op;
    if (kind == "begin") {
        op.kind = DrawOp::Kind::Begin;
        if (!w.number(op.picture) || !knownPicture(list, op.picture)) return why = "begin needs a known picture", false;
        std::string frame;
        if (w.word(frame)) {
            if (frame != "frame") return why = "begin ends with \"frame\" or nothing", false;
            // A later `begin ... frame` replaces an earlier one. This is set before the line is
            // fully checked, but a refused line makes readDrawList drop the whole list.
            list.frameSurface = op.picture;
        }
    } else if (kind == "clear") {
        op.kind = DrawOp::Kind::Clear;
        if (!w.byte(op.color.r) || !w.byte(op.color.g) || !w.byte(op.color.b) || !w.byte(op.color.a))
            return why = "clear needs four numbers from 0 to 255", false;
    } else if (kind == "quad") {
        op.kind = DrawOp::Kind::Quad;
        std::string tex;
        if (!w.word(tex)) return why = "quad needs a picture or -", false;
        // For "-" op.picture keeps its default; the player draws solid colour when the number is
        // negative.
        if (tex != "-") {
            const auto [end, ec] = std::from_chars(tex.data(), tex.data() + tex.size(), op.picture);
            if (ec != std::errc() || end != tex.data() + tex.size() || !knownPicture(list, op.picture))
                return why = "quad needs a known picture or -", false;
        }
        for (Vec2& c : op.quad.corners)
            if (!w.number(c.x) || !w.number(c.y) || !within(c, kFarthestCorner))
                return why = "quad needs four corners within 1e7 pixels", false;
        for (Vec2& uv : op.quad.uv)
            if (!w.number(uv.x) || !w.number(uv.y) || !within(uv, kFarthestTexturePoint))
                return why = "quad needs four texture points within 1000", false;
        Color4B& c = op.quad.color;
        int src = 0, dst = 0;
        if (!w.byte(c.r) || !w.byte(c.g) || !w.byte(c.b) || !w.byte(c.a)) return why = "quad needs a colour", false;
        if (!w.number(src) || !w.number(dst) || !blendFactorFromGL(src, op.quad.blend.src) ||
            !blendFactorFromGL(dst, op.quad.blend.dst))
            return why = "quad needs two blend factors", false;
    } else if (kind == "end") {
        op.kind = DrawOp::Kind::End;
    } else {
        return why = "unknown line \"" + kind + "\"", false;
    }
    if (!w.done()) return why = "more words than " + kind + " takes", false;
    list.ops.push_back(op);
    return true;
}

} // namespace

std::unique_ptr<Renderer> createRecordingRenderer(std::unique_ptr<Renderer> inner, std::ostream& out) {
    return std::make_unique<RecordingRenderer>(std::move(inner), out);
}

// Builds a local list and moves it out at the end, so `out` is untouched on failure. Reading stops
// at the first bad line. Blank lines are skipped but still counted, so the number in `error`
// matches the text.
bool readDrawList(std::istream& in, DrawList& out, std::string& error) {
    DrawList list;
    std::string line, why;
    std::vector<size_t> open;   // ops index of each begin not yet ended
    for (int number = 1; std::getline(in, line); ++number) {
        Words w(line);
        std::string kind;
        if (!w.word(kind)) continue;
        const bool ok = kind == "picture" ? readPicture(w, list, why) : readOp(kind, w, list, why);
        if (ok && kind == "begin") open.push_back(list.ops.size() - 1);
        if (ok && kind == "end") {
            if (open.empty()) { why = "end without begin"; }
            else {
                const size_t first = open.back();
                open.pop_back();
                // The pair is a half-open range of ops, as play() takes it. The `end` is already
                // in the list: begin, clear, quad, end at 0 to 3 give {0, 4}.
                if (list.ops[first].picture == list.frameSurface) list.frames.push_back({first, list.ops.size()});
            }
        }
        // `ok` alone isn't enough: an `end` without a `begin` reads well as a line and shows only
        // in `why`.
        if (!ok || !why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    out = std::move(list);
    return true;
}

DrawListPlayer::DrawListPlayer(const DrawList& list, TextureCache& files, int frameWidth, int frameHeight)
    : list_(list) {
    // Each turn adds exactly one entry, so a picture's id is also its index in pictures_.
    for (size_t id = 0; id < list.pictures.size(); ++id) {
        const DrawList::Picture& pic = list.pictures[id];
        if (pic.source == DrawList::Picture::Source::File) {
            pictures_.push_back(files.load(pic.file));
            continue;
        }
        auto tex = std::make_shared<Texture>();
        tex->name = "picture " + std::to_string(id);
        // A copy, so drawing into a surface during play leaves the list's own picture as it was
        // read.
        tex->image = pic.image;
        // A frame size above zero replaces the recorded one, and the scales make up for it: a
        // frame recorded 1280 wide and played at 640 gives 0.5. The frame then starts as zeros,
        // whatever pixels were recorded.
        if (static_cast<int>(id) == list.frameSurface && frameWidth > 0 && frameHeight > 0) {
            frameScaleX_ = static_cast<float>(frameWidth) / static_cast<float>(pic.image.width);
            frameScaleY_ = static_cast<float>(frameHeight) / static_cast<float>(pic.image.height);
            tex->image.width = frameWidth;
            tex->image.height = frameHeight;
            tex->image.pixels.assign(static_cast<size_t>(frameWidth) * frameHeight * 4, 0);
        }
        pictures_.push_back(std::move(tex));
    }
}

void DrawListPlayer::play(Renderer& renderer, size_t first, size_t last) {
    // Kept per thread so that its memory is reused from call to call. It is cleared first because
    // an earlier range may have ended between a begin and its end.
    thread_local std::vector<int> surfaces;
    surfaces.clear();
    for (size_t i = first; i < last && i < list_.ops.size(); ++i) {
        const DrawOp& op = list_.ops[i];
        switch (op.kind) {
        case DrawOp::Kind::Begin:
            surfaces.push_back(op.picture);
            renderer.begin(picture(op.picture));
            break;
        case DrawOp::Kind::Clear: renderer.clear(op.color); break;
        case DrawOp::Kind::Quad: {
            Quad q = op.quad;
            q.texture = op.picture >= 0 ? &picture(op.picture) : nullptr;
            // Only quads drawn straight onto the frame are scaled. Those drawn into another
            // surface nested inside it keep their corners, since that picture keeps its recorded
            // size. Texture points are fractions of a picture and need no scaling.
            if (!surfaces.empty() && surfaces.back() == list_.frameSurface)
                for (Vec2& c : q.corners) c = {c.x * frameScaleX_, c.y * frameScaleY_};
            renderer.drawQuad(q);
            break;
        }
        case DrawOp::Kind::End:
            if (!surfaces.empty()) surfaces.pop_back();
            renderer.end();
            break;
        }
    }
}

} // namespace kite
