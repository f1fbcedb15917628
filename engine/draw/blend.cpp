// Blend factors from the GL numbers that particle definitions carry.
#include "core/render_types.h"

namespace kite {

// Turns a GL blend number into a BlendFactor. The enumerators have the GL numbers as their values,
// so a plain cast does once the number is known to be listed. Any other number returns false and
// leaves `out` unchanged.
bool blendFactorFromGL(int glValue, BlendFactor& out) {
    switch (glValue) {
    case static_cast<int>(BlendFactor::Zero):
    case static_cast<int>(BlendFactor::One):
    case static_cast<int>(BlendFactor::SrcColor):
    case static_cast<int>(BlendFactor::OneMinusSrcColor):
    case static_cast<int>(BlendFactor::SrcAlpha):
    case static_cast<int>(BlendFactor::OneMinusSrcAlpha):
    case static_cast<int>(BlendFactor::DstAlpha):
    case static_cast<int>(BlendFactor::OneMinusDstAlpha):
    case static_cast<int>(BlendFactor::DstColor):
    case static_cast<int>(BlendFactor::OneMinusDstColor):
        out = static_cast<BlendFactor>(glValue);
        return true;
    default:
        return false;
    }
}

} // namespace kite
