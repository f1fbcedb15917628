// Pictures scaled into equal cells on a checkerboard (so white and transparent show),
// labelled with their names and pixel sizes.
#include "contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace artpack {
namespace {

// Draws the pictures of one manifest sheet onto a single PNG page, six to a row, and returns how
// many entries it placed. Each cell gets a checkerboard, the picture centred on it and a label
// strip underneath. A picture that cannot be loaded keeps its cell and is labelled as missing,
// while an empty sheet or a failed write throws.
constexpr int kCell = 220;
constexpr int kLabel = 30;
constexpr int kColumns = 6;

// Squares are laid while their near edge is inside the area, so the last ones may stick out; the
// clip trims them. Save and restore keep the clip and the colour from leaking into later drawing.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int cy = 0; cy * 10 < h; ++cy) {
        for (int cx = 0; cx * 10 < w; ++cx) {
            const double shade = (cx + cy) % 2 ? 0.80 : 0.62;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, x + cx * 10, y + cy * 10, 10, 10);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace

int writeContactSheet(const Manifest& manifest, const std::string& sheet, const std::string& assetsDir,
                      const std::string& outputPath) {
    std::vector<const Resource*> pictures;
    for (const Resource& r : manifest.resources) {
        if (r.sheet == sheet && r.kind == Kind::Picture) pictures.push_back(&r);
    }
    if (pictures.empty()) throw std::runtime_error("no pictures in sheet " + sheet);
    // Rounds up so a part-filled row still gets space: 13 pictures give (13 + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCell, rows * (kCell + kLabel));
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Index 7 falls in column 1 of row 1, so its cell starts at (220, 250).
        const double x = static_cast<double>(i % kColumns) * kCell;
        const double y = static_cast<double>(i / kColumns) * (kCell + kLabel);
        checkerboard(cr, x + 5, y + 5, kCell - 10, kCell - 10);
        cairo_surface_t* picture = cairo_image_surface_create_from_png((assetsDir + "/" + pictures[i]->file).c_str());
        std::string label = pictures[i]->file;
        // Cairo returns a surface in an error state instead of null when loading fails, so the
        // status decides, and the destroy below suits both cases.
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(picture);
            const int h = cairo_image_surface_get_height(picture);
            // The 1.0 keeps small pictures at their real size. A 420 x 210 picture gets min(1,
            // 0.5, 1) = 0.5 and is drawn 210 x 105, offset by 5 and 57.5 in its cell.
            const double s = std::min({1.0, (kCell - 10.0) / w, (kCell - 10.0) / h});
            cairo_save(cr);
            cairo_translate(cr, x + (kCell - w * s) / 2, y + (kCell - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            label += "  " + std::to_string(w) + "x" + std::to_string(h);
        } else {
            label += "  (missing)";
        }
        cairo_surface_destroy(picture);
        // The restores above bring back the earlier source colour, which is the page's white for
        // the first cell, so black is set again for the label.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x + 6, y + kCell + 14);
        cairo_show_text(cr, label.c_str());
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(page, outputPath.c_str());
    // Released before the status is tested, so the throw does not leak the page.
    cairo_surface_destroy(page);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + outputPath);
    return static_cast<int>(pictures.size());
}

}  // namespace artpack
