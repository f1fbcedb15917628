// Draw lists: every call a renderer gets, written as text so that a session's drawing can
// be replayed later through any renderer (the benchmarks time them against pixman).
//
// Recording wraps the renderer in use; each call is written, then passed on:
//
//     std::ofstream file("haldi.draws");
//     desc.renderer = createRecordingRenderer(createSoftwareRenderer(), file);
//
// One line per call or picture, words separated by spaces (see README, "Draw lists"):
//
//     picture ID file NAME            a picture of the assets folder
//     picture ID blank W H            a surface first seen empty (a render target, the frame)
//     picture ID pixels W H HEX       any other picture, its premultiplied RGBA bytes
//     begin ID [frame]                drawing into picture ID starts ("frame": the window's frame)
//     clear R G B A                   straight colour
//     quad ID|- X0 Y0 .. X3 Y3 U0 V0 .. U3 V3 R G B A SRC DST
//     end
//
// Replaying: read the list, then let a DrawListPlayer draw any range of it. Pictures are
// loaded from the assets folder once; surfaces are made blank.
#pragma once

#include "core/renderer.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kite {

class TextureCache;

std::unique_ptr<Renderer> createRecordingRenderer(std::unique_ptr<Renderer> inner, std::ostream& out);

struct DrawOp {
    enum class Kind { Begin, Clear, Quad, End };
    Kind kind = Kind::Quad;
    int picture = -1;   // Begin: the surface; Quad: the texture (-1: solid colour)
    Color4B color;      // Clear: the colour
    Quad quad;          // Quad: texture pointer left null, `picture` says which
};

struct DrawList {
    struct Picture {
        enum class Source { File, Blank, Pixels };
        Source source = Source::Blank;
        std::string file;   // Source::File
        Image image;        // Blank: the size; Pixels: the pixels
    };
    std::vector<Picture> pictures;   // indexed by ID
    std::vector<DrawOp> ops;
    int frameSurface = -1;   // the picture that holds the window's frames
    // Each frame as the range [first, last) of `ops`, from its begin to its end inclusive.
    struct Range { size_t first = 0, last = 0; };
    std::vector<Range> frames;
};

// Reads a list written by the recording renderer. On failure returns false and sets
// `error` to the line number and what was wrong there.
bool readDrawList(std::istream& in, DrawList& out, std::string& error);

// Holds the pictures of a list and draws its ops through a renderer. The frame surface can
// be made larger than it was recorded: quads drawn into it are stretched by the same ratio.
class DrawListPlayer {
public:
    DrawListPlayer(const DrawList& list, TextureCache& files, int frameWidth = 0, int frameHeight = 0);
    // Draws ops [first, last) in order.
    void play(Renderer& renderer, size_t first, size_t last);
    Texture& picture(int id) { return *pictures_[static_cast<size_t>(id)]; }
    Texture& frame() { return picture(list_.frameSurface); }

private:
    const DrawList& list_;
    std::vector<std::shared_ptr<Texture>> pictures_;
    float frameScaleX_ = 1, frameScaleY_ = 1;
};

} // namespace kite
