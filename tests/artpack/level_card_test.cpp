// The level cards: each shows its own level's moment, so a child who cannot read tells them
// apart by their pictures, not only by the number and colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "placed_picture.h"

namespace {

// The card's picture window, without its rim and the number badge in its top left corner.
bool inPicture(int x, int y) {
    const bool window = x >= 48 && x < 492 && y >= 48 && y < 432;
    const bool badge = std::hypot(x - 94.0, y - 94.0) < 70;
    return window && !badge;
}

// Mean difference per colour channel (0 to 255) between two cards' pictures, in grey scale
// so that the level's colour alone counts for little.
double pictureDifference(const fit::Placed& a, const fit::Placed& b) {
    double sum = 0;
    long pixels = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!inPicture(x, y)) continue;
            sum += std::fabs(a.greyAtPixel(x, y) - b.greyAtPixel(x, y));
            ++pixels;
        }
    }
    return pixels ? sum / static_cast<double>(pixels) : 0;
}

}  // namespace

TEST(LevelCards, EachCardsPictureDiffersFromEveryOther) {
    std::vector<fit::Placed> cards;
    for (int n = 1; n <= 11; ++n) {
        cards.emplace_back("Level" + std::to_string(n) + ".png", fit::Point{0, 0});
        ASSERT_TRUE(cards.back().loaded()) << "Level" << n << ".png";
        ASSERT_EQ(cards.back().width(), 540);
        ASSERT_EQ(cards.back().height(), 620);
    }
    for (size_t i = 0; i < cards.size(); ++i)
        for (size_t j = i + 1; j < cards.size(); ++j)
            EXPECT_GT(pictureDifference(cards[i], cards[j]), 25.0)
                << "Level" << i + 1 << ".png and Level" << j + 1 << ".png show nearly the same picture";
}

TEST(LevelCards, ThePictureIsNotAPlainPanel) {
    // A picture of a moment has detail: its grey levels spread well beyond a gradient's.
    for (int n = 1; n <= 11; ++n) {
        const fit::Placed card("Level" + std::to_string(n) + ".png", fit::Point{0, 0});
        ASSERT_TRUE(card.loaded());
        double sum = 0, squares = 0;
        long pixels = 0;
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x)
                if (inPicture(x, y)) {
                    const double g = card.greyAtPixel(x, y);
                    sum += g;
                    squares += g * g;
                    ++pixels;
                }
        const double mean = sum / static_cast<double>(pixels);
        EXPECT_GT(std::sqrt(squares / static_cast<double>(pixels) - mean * mean), 25.0) << "Level" << n << ".png";
    }
}
