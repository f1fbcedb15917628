// Template filling and rasterizing. A template is an SVG fragment in the template folder;
// "<!-- defaults: k=v ... -->" gives parameter defaults, "<!--#include NAME-->" pastes
// another template, "${key}" is replaced by a parameter. The picture's own parameters:
//   size=WxH        output pixels
//   at=X,Y          the picture covers the design-space box centred on (X, Y) (y up, in a
//                   768 x 1024 frame), so pictures drawn from one scene template line up
//   scale=S         the game shows the picture at scale S: the box is size * S
//   view=x,y,w,h    otherwise, the template box to show (default 0,0,W,H)
#include "picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

namespace artpack {
namespace {

// Turns a picture resource into SVG text and then into pixels. Both entry points go through
// buildDocument, which loads the recipe's template and the shared _defs template, merges their
// defaults with the resource's parameters, works out the frame and fills the placeholders.
// renderPicture then draws that text on a cairo surface of the frame's pixel size and saves it.
// The constant here flips a y-up design coordinate into SVG's y-down one.
constexpr double kDesignHeight = 1024.0;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read template " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the first defaults comment only; without one the map is empty. Tokens split at whitespace,
// so a value cannot hold a space, and at their first '=', so "a=b=c" gives a the value "b=c". A
// token without '=' is skipped.
std::map<std::string, std::string> parseDefaults(const std::string& text) {
    std::map<std::string, std::string> defaults;
    const std::string marker = "<!-- defaults:";
    size_t start = text.find(marker);
    if (start == std::string::npos) return defaults;
    size_t end = text.find("-->", start);
    std::istringstream in(text.substr(start + marker.size(), end - start - marker.size()));
    std::string token;
    while (in >> token) {
        size_t eq = token.find('=');
        if (eq != std::string::npos) defaults[token.substr(0, eq)] = token.substr(eq + 1);
    }
    return defaults;
}

// Loads a template with its includes pasted in; defaults of included templates apply
// unless the including one (or the resource) sets them.
std::string loadTemplate(const std::string& dir, const std::string& name,
                         std::map<std::string, std::string>& defaults, int depth = 0) {
    // The outermost template has depth 0, so nine levels may nest; a template that includes itself
    // ends here instead of recursing without end.
    if (depth > 8) throw std::runtime_error("template include loop at " + name);
    std::string text = readFile(dir + "/" + name + ".svg");
    // emplace keeps a key that is already there, and a template adds its defaults before its
    // includes load, so size=64x64 outside beats size=32x32 inside.
    for (const auto& [key, value] : parseDefaults(text)) defaults.emplace(key, value);
    const std::string marker = "<!--#include ";
    for (size_t p = text.find(marker); p != std::string::npos; p = text.find(marker, p)) {
        size_t end = text.find("-->", p);
        std::string inner = text.substr(p + marker.size(), end - p - marker.size());
        while (!inner.empty() && inner.back() == ' ') inner.pop_back();
        std::string included = loadTemplate(dir, inner, defaults, depth + 1);
        text.replace(p, end + 3 - p, included);
        // The recursive call has already resolved the includes of the pasted text, so the search
        // resumes after it.
        p += included.size();
    }
    return text;
}

// Copies the text between placeholders and looks each key up in params. A value goes in as it
// stands and is not scanned again, so a "${" inside it stays literal. An absent key throws, but an
// empty value is accepted.
std::string substitute(const std::string& text, const std::map<std::string, std::string>& params,
                       const std::string& file) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t p = text.find("${", i);
        if (p == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, p - i);
        size_t end = text.find('}', p);
        std::string key = text.substr(p + 2, end - p - 2);
        auto found = params.find(key);
        if (found == params.end()) throw std::runtime_error(file + ": template needs parameter " + key);
        out += found->second;
        i = end + 1;
    }
    return out;
}

// "64x32" split at 'x' gives 64 and 32. stod throws on a part that does not start with a number;
// callers catch a short list by reading it through at().
std::vector<double> numbers(const std::string& text, char separator) {
    std::vector<double> values;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) values.push_back(std::stod(part));
    return values;
}

struct Frame {
    int width = 0, height = 0;
    double viewX = 0, viewY = 0, viewW = 0, viewH = 0;
};

// A missing key and an empty value count the same here. For example, size=200x100, scale=0.5 and
// at=384,512 give a box of 100 by 50 with its left edge at 384 - 50 = 334 and its top at 1024 -
// 512 - 25 = 487. With neither at nor view the box starts at 0,0.
Frame pictureFrame(const Resource& r, const std::map<std::string, std::string>& params) {
    auto get = [&](const char* key) -> std::string {
        auto found = params.find(key);
        return found == params.end() ? std::string() : found->second;
    };
    Frame f;
    const std::string size = get("size");
    if (size.empty()) throw std::runtime_error(r.file + ": picture needs size=WxH");
    auto wh = numbers(size, 'x');
    f.width = static_cast<int>(wh.at(0));
    f.height = static_cast<int>(wh.at(1));
    const double scale = get("scale").empty() ? 1.0 : std::stod(get("scale"));
    f.viewW = f.width * scale;
    f.viewH = f.height * scale;
    if (!get("at").empty()) {
        auto at = numbers(get("at"), ',');
        f.viewX = at.at(0) - f.viewW / 2;
        f.viewY = kDesignHeight - at.at(1) - f.viewH / 2;
    } else if (!get("view").empty()) {
        // view replaces the whole box, so scale has no effect in this branch.
        auto v = numbers(get("view"), ',');
        f.viewX = v.at(0);
        f.viewY = v.at(1);
        f.viewW = v.at(2);
        f.viewH = v.at(3);
    }
    return f;
}

void writeJpeg(cairo_surface_t* surface, const std::string& path) {
    // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t px;
            // Cairo keeps a pixel as a native-endian 32-bit word with alpha on top, so the shifts
            // below work on either byte order. Rows are stride bytes apart, which can exceed w *
            // 4.
            std::memcpy(&px, data + y * stride + x * 4, 4);
            // Premultiplied ARGB over white.
            const unsigned a = px >> 24;
            const unsigned channel[3] = {(px >> 16) & 255u, (px >> 8) & 255u, px & 255u};
            // Colour is already multiplied by alpha, so only white's share, 255 - a, is added:
            // half-transparent red (alpha 128, red 128, green 0) becomes red 255, green 127. A
            // premultiplied channel does not exceed its alpha, which keeps the sum within 255.
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned char>(channel[c] + (255 - a));
        }
    }
    if (!stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 90))
        throw std::runtime_error("cannot write " + path);
}

struct Document {
    std::string svg;
    Frame frame;
};

// The resource's parameters over its template's defaults decide both the text and the frame.
Document buildDocument(const Resource& resource, const std::string& templateDir) {
    std::map<std::string, std::string> params;
    std::string body = loadTemplate(templateDir, resource.recipe, params);
    std::map<std::string, std::string> defs;
    std::string common = loadTemplate(templateDir, "_defs", defs);
    // Assignment overrides the recipe template's defaults, while emplace on the next line only
    // fills gaps, so precedence runs resource, recipe template, _defs.
    for (const auto& [key, value] : resource.params) params[key] = value;
    for (const auto& [key, value] : defs) params.emplace(key, value);
    const Frame f = pictureFrame(resource, params);
    std::ostringstream svg;
    // With preserveAspectRatio none the box is stretched to fill the output: a 100 by 100 view in
    // a 200x100 picture comes out twice as wide as high.
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        << " width=\"" << f.width << "\" height=\"" << f.height << "\" viewBox=\"" << f.viewX << ' '
        << f.viewY << ' ' << f.viewW << ' ' << f.viewH << "\" preserveAspectRatio=\"none\">\n"
        << substitute(common, params, resource.file) << substitute(body, params, resource.file) << "</svg>\n";
    return {svg.str(), f};
}

}  // namespace

std::string pictureSvg(const Resource& resource, const std::string& templateDir) {
    return buildDocument(resource, templateDir).svg;
}

void renderPicture(const Resource& resource, const std::string& templateDir, const std::string& outputPath) {
    const Document document = buildDocument(resource, templateDir);
    const std::string& svg = document.svg;
    const Frame& f = document.frame;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error(resource.file + ": bad SVG: " + message);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.width, f.height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(f.width), static_cast<double>(f.height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    // Failures from here on are kept as text and thrown after the surface is destroyed; an
    // exception leaving earlier, such as one from writeJpeg, would leak it.
    std::string failure;
    if (!drawn) {
        failure = resource.file + ": cannot render: " + (error ? error->message : "unknown error");
        if (error) g_error_free(error);
    } else if (resource.kind == Kind::Jpeg) {
        try {
            writeJpeg(surface, outputPath);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    } else if (cairo_surface_write_to_png(surface, outputPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        failure = "cannot write " + outputPath;
    }
    cairo_surface_destroy(surface);
    if (!failure.empty()) throw std::runtime_error(failure);
}

}  // namespace artpack
