// Draw lists: what the recording renderer writes reads back as the pictures it was given.
#include "draw/draw_list.h"
#include "fixtures/draw_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <sstream>

namespace kite {
namespace {

using testing::Rgba;

// Draw lists are checked here from both ends. One test sends two frames through a recording
// renderer wrapped round the software one, parses the recorded text back and looks at the picture
// each quad refers to. The other hands written-out lists straight to the reader and checks which
// quads it refuses and what it says about them.
class DrawLists : public testing::EngineTest {};

TEST_F(DrawLists, APictureMadeWhereAFreedOneLivedIsRecordedAsItself) {
    start({64, 64});
    std::ostringstream out;
    auto recorder = createRecordingRenderer(createSoftwareRenderer(), out);
    Texture frame;
    frame.name = "frame";
    frame.image = testing::solidImage(8, 8, {0, 0, 0, 0});
    const auto drawFrame = [&](const Texture* picture) {
        recorder->begin(frame);
        recorder->clear({0, 0, 0, 255});
        Quad q;
        q.texture = picture;
        q.corners[0] = {0, 8}, q.corners[1] = {8, 8}, q.corners[2] = {8, 0}, q.corners[3] = {0, 0};
        recorder->drawQuad(q);
        recorder->end();
    };
    // The second picture takes the first one's address once it is freed.
    alignas(Texture) unsigned char place[sizeof(Texture)];
    // Both pictures are built in this one buffer, so their pointers are equal. A recorder that
    // told pictures apart by address alone would take the second for the red one it already knew.
    auto* red = new (place) Texture;
    red->image = testing::solidImage(4, 4, {255, 0, 0, 255});
    drawFrame(red);
    std::destroy_at(red);
    auto* green = new (place) Texture;
    green->image = testing::solidImage(4, 4, {0, 255, 0, 255});
    drawFrame(green);
    std::destroy_at(green);

    std::istringstream in(out.str());
    DrawList list;
    std::string error;
    ASSERT_TRUE(readDrawList(in, list, error)) << error;
    std::vector<Rgba> drawn;
    // Each picture is a single colour, so its first pixel identifies it. The ops are read in
    // drawing order, hence red and then green; a mix-up of the two would give red twice.
    for (const DrawOp& op : list.ops)
        if (op.kind == DrawOp::Kind::Quad) drawn.push_back(testing::pixelAt(list.pictures.at(op.picture).image, 0, 0));
    EXPECT_EQ(drawn, (std::vector<Rgba>{{255, 0, 0, 255}, {0, 255, 0, 255}}));
}

// Lines the reader refuses, each with the line number and what the line should have held.
TEST(DrawListReader, RefusesQuadsBeyondWhatTheRendererDraws) {
    const std::string picture = "picture 0 blank 4 4\nbegin 0 frame\n";
    const std::string uv = " 0 1 1 1 1 0 0 0 255 255 255 255 1 771\n";
    const struct {
        const char* name;
        std::string quad;
        const char* why;
    } cases[] = {
        {"far corner", "quad - 0 4 4 4 4 0 2e7 0" + uv, "corners within 1e7"},
        {"corner not a number", "quad - 0 4 4 4 4 0 nan 0" + uv, "corners within 1e7"},
        {"endless corner", "quad - 0 4 4 4 4 0 -inf 0" + uv, "corners within 1e7"},
        {"far texture point", "quad 0 0 4 4 4 4 0 0 0 0 1 1e9 1 1 0 0 0 255 255 255 255 1 771\n", "texture points within 1000"},
        {"texture point not a number", "quad 0 0 4 4 4 4 0 0 0 0 1 1 1 1 0 nan 0 255 255 255 255 1 771\n", "texture points within 1000"},
    };
    for (const auto& c : cases) {
        std::istringstream in(picture + c.quad + "end\n");
        DrawList list;
        std::string error;
        EXPECT_FALSE(readDrawList(in, list, error)) << c.name;
        EXPECT_NE(error.find("line 3: "), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
    // Values exactly at the limits, -1e7 for a corner and -1000 and 1000 for texture points, must
    // still be read: the bounds are inclusive.
    std::istringstream in(picture + "quad 0 -1e7 4 4 4 4 0 0 0 -1000 1 1 1 1 0 1000 0" + " 255 255 255 255 1 771\nend\n");
    DrawList list;
    std::string error;
    EXPECT_TRUE(readDrawList(in, list, error)) << "the limits themselves: " << error;
}

} // namespace
} // namespace kite
