// Pictures placed by their share of the tall-screen offset.
#include "common/scene_picture.h"

#include "common/game_common.h"

kite::Sprite* placePicture(kite::Node* parent, const ScenePicture& picture, float offset, int depth) {
    return createSprite(parent, picture.file, placedAt(picture, offset), {.depth = depth});
}
