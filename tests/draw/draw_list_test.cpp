// Draw lists: what the recording renderer writes reads back as the pictures it was given.
#include "draw/draw_list.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <sstream>

namespace kite {
namespace {

using testing::Rgba;

// Records frames through a renderer that wraps the software one, then parses the text back and
// looks at the picture each quad refers to.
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
    // Built in place so both pictures share one address for certain. A recorder that knew pictures
    // by address alone would record the green quad as red.
    auto* red = new (place) Texture;
    red->image = testing::solidImage(4, 4, {255, 0, 0, 255});
    drawFrame(red);
    // Ends the object without freeing memory, as the storage is a local buffer.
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
    // One pixel is enough because each picture is a single colour, and at() throws if a quad names
    // a picture the list does not hold.
    for (const DrawOp& op : list.ops)
        if (op.kind == DrawOp::Kind::Quad) drawn.push_back(testing::pixelAt(list.pictures.at(op.picture).image, 0, 0));
    EXPECT_EQ(drawn, (std::vector<Rgba>{{255, 0, 0, 255}, {0, 255, 0, 255}}));
}

} // namespace
} // namespace kite
