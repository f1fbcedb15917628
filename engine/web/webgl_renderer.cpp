// The WebGL renderer: quads gathered into batches of one picture and one blend, drawn as
// indexed triangles by one small shader that multiplies the picture by the quad's colour
// (premultiplied throughout, as in memory). Render targets are framebuffers with a texture;
// the frame is the canvas's own drawing buffer, y flipped.
#include "web/webgl_renderer.h"

#include "draw/held_drawing.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace kite {
namespace {

// toClip holds the scale in xy and the offset in zw, both set by bindFramebuffer for the surface
// being drawn. On a surface 200 pixels wide the scale is 0.01 and the offset -1, so x = 50 lands
// at -0.5.
constexpr const char* kVertexShader = R"(
attribute vec2 place;
attribute vec2 texel;
attribute vec4 tint;
uniform vec4 toClip;
varying vec2 uv;
varying vec4 colour;
void main() {
    uv = texel;
    colour = tint;
    gl_Position = vec4(place * toClip.xy + toClip.zw, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D picture;
varying vec2 uv;
varying vec4 colour;
void main() { gl_FragColor = texture2D(picture, uv) * colour; })";

// The numbers are fixed here and bound by name before the link, so setUp can describe the vertex
// layout without asking the program for locations.
enum Attribute : GLuint { kPlace = 0, kTexel = 1, kTint = 2 };

// The layout is read by byte offset in setUp: place at 0, texel at 8, tint at 16, 20 bytes in all.
// A field added or moved here needs the glVertexAttribPointer calls changed with it.
struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

// The last quad's highest index is 4095 * 4 + 3 = 16383. Both GPU buffers are sized from this
// number and drawNow flushes on reaching it, so a batch can't outgrow them.
constexpr int kBatchQuads = 4096;   // indices stay within 16 bits

GLenum glFactor(BlendFactor f, bool alphaChannel) {
    // For the alpha channel a colour factor is the alpha one, as the software renderer does.
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return alphaChannel ? GL_SRC_ALPHA : GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return alphaChannel ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DstColor: return alphaChannel ? GL_DST_ALPHA : GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return alphaChannel ? GL_ONE_MINUS_DST_ALPHA : GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

// Returns 0 after printing the compiler's log when the source is refused; setUp takes 0 as
// failure.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "webgl: a shader does not compile: %s\n", log);
    glDeleteShader(shader);
    return 0;
}

// The bound*_ fields mirror what GL has bound so that repeated binds can be skipped; code that
// binds a texture or framebuffer must keep them true. Quads wait in batch_ until flush(), which
// has to run before a change to anything they depend on: target, scissor, or the pixels of their
// texture.
class WebGlRenderer final : public Renderer {
public:
    WebGlRenderer(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, int version) : context_(context), version_(version) {}

    // The order matters: deletes act on the current context, and release() may still flush waiting
    // quads, which needs the program and buffers, so the held pictures go first and the context
    // last.
    ~WebGlRenderer() override {
        emscripten_webgl_make_context_current(context_);
        held_.releaseAll([this](Held& held) { release(held); });
        if (white_) glDeleteTextures(1, &white_);
        if (vertices_) glDeleteBuffers(1, &vertices_);
        if (indices_) glDeleteBuffers(1, &indices_);
        if (program_) glDeleteProgram(program_);
        emscripten_webgl_destroy_context(context_);
    }

    bool setUp() {
        const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
        if (!vs || !fs) return false;
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        // Attribute locations take effect only at the link, so these calls must stay ahead of
        // glLinkProgram.
        glBindAttribLocation(program_, kPlace, "place");
        glBindAttribLocation(program_, kTexel, "texel");
        glBindAttribLocation(program_, kTint, "tint");
        glLinkProgram(program_);
        // GL keeps a shader flagged for deletion while it is attached, so the program stays whole
        // and frees them with itself.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) return false;
        glUseProgram(program_);
        // A uniform is set on the program in use, hence after glUseProgram. Unit 0 is the only
        // texture unit used; glActiveTexture is never called.
        glUniform1i(glGetUniformLocation(program_, "picture"), 0);
        toClip_ = glGetUniformLocation(program_, "toClip");

        // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 has base 4 and gives
        // 4, 5, 6, 4, 6, 7. The pattern never changes, so it is uploaded once.
        std::vector<std::uint16_t> order;
        order.reserve(kBatchQuads * 6);
        for (int q = 0; q < kBatchQuads; ++q) {
            const auto base = static_cast<std::uint16_t>(q * 4);
            for (const int corner : {0, 1, 2, 0, 2, 3}) order.push_back(static_cast<std::uint16_t>(base + corner));
        }
        glGenBuffers(1, &indices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(order.size() * sizeof(std::uint16_t)),
                     order.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vertices_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        // Only reserves room for a full batch; flush() writes the vertices. This buffer and the
        // index buffer stay bound from here on, and flush() relies on it.
        glBufferData(GL_ARRAY_BUFFER, kBatchQuads * 4 * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(kPlace);
        glEnableVertexAttribArray(kTexel);
        glEnableVertexAttribArray(kTint);
        glVertexAttribPointer(kPlace, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(kTexel, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        // Normalized, so a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(kTint, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));

        // Solid quads sample one white texel, so every quad goes through the same shader.
        const std::uint8_t white[4] = {255, 255, 255, 255};
        white_ = makeTexture(1, 1, white);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        return white_ != 0;
    }

    int version() const { return version_; }
    // The frame is known by its identity, not its address or size, so it stays the screen when its
    // image is resized.
    void setScreen(const Texture& frame) { screen_ = frame.identity.id(); }

    void begin(Texture& surface) override {
        emscripten_webgl_make_context_current(context_);
        // Quads held for another surface see the pictures as they are now: drawn first.
        for (Open& open : open_)
            if (open.holding) replay(open, nullptr);
        if (surface.image.empty()) return;
        open_.push_back({&surface});
        // The target is made before anything is drawn, so a surface that gets no quads still has a
        // texture holding its pixels from memory.
        if (!isScreen(surface)) targetOf(surface);
    }

    // A surface drawn anew from a clear (the window's frame) is held to its end, and drawn
    // only when it differs from its last drawing.
    void clear(Color4B c) override {
        if (open_.empty() || open_.back().hold(HeldOp::clearing(c))) return;
        Open& open = open_.back();
        bindSurface(*open.surface);
        drawClear(c);
        open.drawn = true;
    }

    void drawQuad(const Quad& q) override {
        // Quads that draw nothing are dropped before they can be held, so they play no part in the
        // comparison with the last drawing.
        if (open_.empty() || drawsNothing(q) || open_.back().hold(HeldOp::drawing(q))) return;
        Open& open = open_.back();
        bindSurface(*open.surface);
        drawNow(q);
        open.drawn = true;
    }

    // A surface still holding its drawing is replayed in full, in part or not at all. One that was
    // drawn directly has no list to compare with next time, so its last drawing is forgotten.
    void end() override {
        if (open_.empty()) return;
        Open& open = open_.back();
        Texture* done = open.surface;
        Held& held = heldOf(*done);
        if (open.holding) {
            const Image& image = done->image;
            // A full replay is needed when the surface's pixels may not be those of the last
            // drawing: its revision moved elsewhere or its size changed. The drawn size starts at
            // 0 by 0, so a first drawing lands here too.
            if (held.revision != done->revision || held.drawnWidth != image.width || held.drawnHeight != image.height) {
                replay(open, nullptr);
            } else {
                // The surface keeps its pixels: only where the drawing changed is drawn again.
                const PixelRect area = changedArea(held.lastDrawing, open.held, image.width, image.height);
                if (!area.empty()) replay(open, &area);
            }
            held.drawnWidth = image.width;
            held.drawnHeight = image.height;
            // Must follow replay(), which reads open.held and clears lastDrawing.
            held.lastDrawing = std::move(open.held);
        } else {
            held.lastDrawing.clear();
        }
        flush();
        // The revision moves only if something was drawn, so an unchanged surface still counts as
        // unchanged. Recording it in held marks the GPU's pixels as current.
        if (open.drawn) ++done->revision;
        held.revision = done->revision;
        open_.pop_back();
        // Waits for the outermost surface to end; the batch has just been flushed, so no waiting
        // quad uses a texture freed here.
        if (open_.empty()) freeReleased();
    }

    // Does nothing for a surface the GPU has never held, or for a plain picture, whose pixels came
    // from memory. The revision is left alone, as the pixels copied are the ones the GPU already
    // has.
    void readBack(Texture& surface) override {
        Held* found = held_.find(surface);
        if (!found) return;
        Held& held = *found;
        Image& image = surface.image;
        const bool screen = isScreen(surface);
        if (image.empty() || (!screen && !held.framebuffer)) return;
        emscripten_webgl_make_context_current(context_);
        flush();
        bindFramebuffer(screen ? 0 : held.framebuffer, image.width, image.height, screen);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        if (!screen) return;
        // The drawing buffer's rows run bottom up.
        const size_t row = static_cast<size_t>(image.width) * 4;
        std::vector<std::uint8_t> swap(row);
        // Swaps rows from the outside in. With a height of 5, rows 0 and 4 then 1 and 3 change
        // places, and row 2 stays.
        for (int y = 0; y < image.height / 2; ++y) {
            std::uint8_t* top = image.pixels.data() + row * static_cast<size_t>(y);
            std::uint8_t* bottom = image.pixels.data() + row * static_cast<size_t>(image.height - 1 - y);
            std::copy(top, top + row, swap.data());
            std::copy(bottom, bottom + row, top);
            std::copy(swap.begin(), swap.end(), bottom);
        }
    }

private:
    using Open = OpenSurface;

    // What the GPU holds for a picture or a surface. The size and the pixels' address tell
    // a picture whose image was replaced.
    struct Held {
        GLuint texture = 0;
        GLuint framebuffer = 0;            // a render target's
        const void* pixels = nullptr;
        // Starts at the largest unsigned value, so that a new entry does not pass for an
        // up-to-date one.
        unsigned revision = ~0u;           // of the pixels uploaded or drawn
        int width = 0, height = 0;
        HeldDrawing lastDrawing;           // a held surface's last drawing
        int drawnWidth = 0, drawnHeight = 0;   // and its size then
    };

    // The far edges are exclusive: rectangles that only touch, such as x 0 to 10 and x 10 to 20,
    // do not overlap.
    static bool overlap(const PixelRect& a, const PixelRect& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    }

    bool isScreen(const Texture& surface) const { return screen_ != 0 && surface.identity.id() == screen_; }

    // Draws the held operations, all of the surface or only `within` it.
    void replay(Open& open, const PixelRect* within) {
        // Bound before the scissor goes on, because binding may flush quads meant for another
        // surface, which must not be clipped.
        bindSurface(*open.surface);
        if (within) {
            glEnable(GL_SCISSOR_TEST);
            // Scissor rows count from the bottom of the canvas, while a target's texture has its
            // top at row 0. On a canvas 100 high, an area from y 10 to 30 starts at 100 - 30 = 70.
            glScissor(within->x0, isScreen(*open.surface) ? open.surface->image.height - within->y1 : within->y0,
                      within->x1 - within->x0, within->y1 - within->y0);
        }
        const Image& image = open.surface->image;
        for (const HeldOp& op : open.held) {
            // Operations that miss the area are skipped; the rest run in their old order, clipped
            // by the scissor, which limits glClear as well. Blending over the area thus gives what
            // a full replay would.
            if (within && !overlap(*within, reachOf(op, image.width, image.height))) continue;
            if (op.clear) drawClear(op.color);
            else drawNow(op.quad);
        }
        if (within) {
            // The last quads are still waiting in the batch and must be drawn while the scissor
            // holds.
            flush();
            glDisable(GL_SCISSOR_TEST);
        }
        open.drawn = true;
        // When begin() calls this in the middle of a drawing, later quads go straight to the
        // surface, and end() then keeps no list for it.
        open.holding = false;
        heldOf(*open.surface).lastDrawing.clear();
    }

    void bindSurface(Texture& surface) {
        const Image& image = surface.image;
        if (isScreen(surface)) {
            bindFramebuffer(0, image.width, image.height, true);
        } else {
            bindFramebuffer(targetOf(surface), image.width, image.height, false);
        }
    }

    void bindFramebuffer(GLuint framebuffer, int width, int height, bool flipped) {
        // `flipped` needs no comparing: framebuffer 0 is always passed with true and the others
        // with false.
        if (framebuffer == boundFramebuffer_ && width == boundWidth_ && height == boundHeight_) return;
        // Waiting quads belong to the old target and its toClip, so they are drawn before either
        // changes.
        flush();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        // Surface pixels (y down) to clip space; a texture's row 0 is its top, the canvas's
        // is its bottom.
        const float sy = flipped ? -2.0f / static_cast<float>(height) : 2.0f / static_cast<float>(height);
        // With a height of 100, y = 0 maps to 1 and y = 100 to -1 on the canvas; in a texture y =
        // 0 maps to -1 and y = 100 to 1.
        glUniform4f(toClip_, 2.0f / static_cast<float>(width), sy, -1.0f, flipped ? 1.0f : -1.0f);
        boundFramebuffer_ = framebuffer;
        boundWidth_ = width;
        boundHeight_ = height;
    }

    void drawClear(Color4B c) {
        // Quads drawn before the clear must reach the surface first, or they would show on top of
        // it.
        flush();
        // Multiplies by alpha in whole bytes, rounding to nearest: 100 at alpha 130 gives (13000 +
        // 127) / 255 = 51, where plain division would give 50.
        const auto pm = [&](std::uint8_t v) { return static_cast<float>((v * c.a + 127) / 255) / 255.0f; };
        glClearColor(pm(c.r), pm(c.g), pm(c.b), static_cast<float>(c.a) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void drawNow(const Quad& q) {
        GLuint texture = white_;
        if (q.texture && !q.texture->image.empty()) {
            // Looked up before the batch is compared, since an upload or remake in there flushes
            // the quads already waiting under their own texture and blend.
            texture = pictureOf(*q.texture);
            if (!texture) return;
        }
        // batch_ counts vertices, four to a quad, so it is full at 16384.
        if (texture != batchTexture_ || !(q.blend == batchBlend_) || batch_.size() == kBatchQuads * 4) {
            flush();
            batchTexture_ = texture;
            batchBlend_ = q.blend;
        }
        for (int i = 0; i < 4; ++i)
            batch_.push_back({q.corners[i].x, q.corners[i].y, q.uv[i].x, q.uv[i].y, q.color.r, q.color.g,
                              q.color.b, q.color.a});
    }

    void flush() {
        if (batch_.empty()) return;
        if (batchTexture_ != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, batchTexture_);
            boundTexture_ = batchTexture_;
        }
        // blendSet_ forces the first call through: until then boundBlend_ is only a default value,
        // not what GL has set.
        if (!blendSet_ || !(batchBlend_ == boundBlend_)) {
            const BlendFunc f = batchBlend_;
            glBlendFuncSeparate(glFactor(f.src, false), glFactor(f.dst, false), glFactor(f.src, true),
                                glFactor(f.dst, true));
            boundBlend_ = f;
            blendSet_ = true;
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data());
        // Six indices for every four vertices: 3 quads are 12 vertices and 18 indices. The null
        // pointer is offset 0 in the bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
        batch_.clear();
    }

    GLuint makeTexture(int width, int height, const std::uint8_t* pixels) {
        flush();
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
        // There are no mipmaps, so the filter must not ask for them. WebGL 1 also samples a
        // texture whose sides are not powers of two only with clamped edges and such a filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        return texture;
    }

    void upload(Held& held, const Image& image) {
        // Waiting quads may sample this texture and must see its old pixels. The size has to match
        // the texture's, which pictureOf checks through same().
        flush();
        glBindTexture(GL_TEXTURE_2D, held.texture);
        boundTexture_ = held.texture;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
    }

    void remake(Held& held, const Image& image) {
        // Drops the framebuffer along with the texture it was attached to; targetOf makes a new
        // one afterwards.
        release(held);
        held.texture = makeTexture(image.width, image.height, image.pixels.data());
        held.width = image.width;
        held.height = image.height;
        held.pixels = image.pixels.data();
    }

    void release(Held& held) {
        flush();
        if (held.framebuffer) glDeleteFramebuffers(1, &held.framebuffer);
        if (held.texture) glDeleteTextures(1, &held.texture);
        // GL falls back to framebuffer 0 when the bound one is deleted, and it may hand out the
        // same name again. The impossible value ~0u makes the next bindFramebuffer go through.
        if (boundFramebuffer_ == held.framebuffer && held.framebuffer) boundFramebuffer_ = ~0u;
        if (boundTexture_ == held.texture) boundTexture_ = 0;
        held.framebuffer = 0;
        held.texture = 0;
    }

    // A render target's framebuffer, its texture made from its pixels in memory the first time.
    GLuint targetOf(Texture& surface) {
        const Image& image = surface.image;
        Held& held = heldOf(surface);
        if (held.framebuffer && same(held, surface)) return held.framebuffer;
        remake(held, image);
        held.revision = surface.revision;
        glGenFramebuffers(1, &held.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, held.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, held.texture, 0);
        // Puts back the framebuffer that boundFramebuffer_ says is bound, so the mirror stays
        // true; ~0u means none is known, and 0 is bound instead.
        glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer_ == ~0u ? 0 : boundFramebuffer_);
        return held.framebuffer;
    }

    // A picture's texture, uploaded again when its revision moved (unless the GPU drew it).
    GLuint pictureOf(const Texture& picture) {
        Held& held = heldOf(picture);
        const bool known = held.texture && same(held, picture);
        // A texture with a framebuffer was drawn by the GPU and can be newer than the pixels in
        // memory, so uploading those would wipe the drawing.
        if (known && (held.framebuffer || held.revision == picture.revision)) return held.texture;
        held.revision = picture.revision;
        if (known) {
            upload(held, picture.image);
        } else {
            remake(held, picture.image);
        }
        return held.texture;
    }

    Held& heldOf(const Texture& picture) { return held_.of(picture); }

    // Frees what the GPU holds for pictures that are gone (a scene left with its targets).
    void freeReleased() { held_.releaseGone([this](Held& held) { release(held); }); }

    // The address is only compared, never read through. It catches an image replaced by another of
    // equal size; pixels changed in place are told by the revision.
    static bool same(const Held& held, const Texture& picture) {
        return held.width == picture.image.width && held.height == picture.image.height &&
               held.pixels == picture.image.pixels.data();
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    int version_;
    GLuint program_ = 0, vertices_ = 0, indices_ = 0, white_ = 0;
    GLint toClip_ = -1;
    std::uint64_t screen_ = 0;
    // Surfaces begun and not yet ended, the innermost last; drawing goes to the last one.
    std::vector<Open> open_;
    HeldPictures<Held> held_;
    std::vector<Vertex> batch_;
    // What the waiting quads need, as against boundTexture_ and boundBlend_, which are what GL has
    // now; flush() brings the two together.
    GLuint batchTexture_ = 0;
    BlendFunc batchBlend_;
    GLuint boundTexture_ = 0;
    GLuint boundFramebuffer_ = ~0u;
    int boundWidth_ = 0, boundHeight_ = 0;
    BlendFunc boundBlend_;
    bool blendSet_ = false;
};

} // namespace

std::unique_ptr<Renderer> createWebGlRenderer(const WebGlRendererDesc& desc) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;   // the frame is opaque
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    // The canvas keeps its pixels once shown, so a frame that changed in one place is drawn
    // again only there.
    attributes.preserveDrawingBuffer = EM_TRUE;
    // With newestVersion 2 this tries 2, then 1; a number below 1 tries nothing and gives null.
    for (int version = desc.newestVersion; version >= 1; --version) {
        attributes.majorVersion = version;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(desc.canvas.c_str(), &attributes);
        if (context <= 0) continue;
        emscripten_webgl_make_context_current(context);
        auto renderer = std::make_unique<WebGlRenderer>(context, version);
        // If setUp() fails no lower version is tried, and the renderer's destructor destroys the
        // context on the way out.
        if (renderer->setUp()) return renderer;
        return nullptr;
    }
    return nullptr;
}

int webGlVersion(const Renderer& renderer) {
    const auto* gl = dynamic_cast<const WebGlRenderer*>(&renderer);
    return gl ? gl->version() : 0;
}

// Has no effect on a renderer of another kind.
void drawOnCanvas(Renderer& renderer, const Texture& frame) {
    if (auto* gl = dynamic_cast<WebGlRenderer*>(&renderer)) gl->setScreen(frame);
}

} // namespace kite
