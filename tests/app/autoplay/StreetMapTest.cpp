#include <gtest/gtest.h>

#include "app/autoplay/LevelRange.h"
#include "app/autoplay/StreetMap.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// Two streets along z at x = 0 and x = 100 and two along x at z = 0 and
// z = 100, as road strips the minimap draws; one more strip that is not a
// road.
class StreetMapTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto strip = [](const std::string& name, const std::string& pos, const std::string& rot,
                        const std::string& pattern) {
            return R"({"name": ")" + name + R"(", "position": )" + pos + R"(, "rotation": )" + rot +
                   R"(, "components": [{"type": "MeshShape", "primitive": "plane", "size": [12, 1, 212], "pattern": ")" +
                   pattern + R"("}]})";
        };
        loadScene(R"({"objects": [)" + strip("NS0", "[0, 0, 50]", "[0, 0, 0]", "road") + "," +
                  strip("NS1", "[100, 0, 50]", "[0, 0, 0]", "road") + "," +
                  strip("EW0", "[50, 0, 0]", "[0, 90, 0]", "road") + "," +
                  strip("EW1", "[50, 0, 100]", "[0, 90, 0]", "road") + "," +
                  strip("Lawn", "[50, 0, 50]", "[0, 0, 0]", "grid") + "]}");
        map.read();
    }
    StreetMap map;
};

TEST_F(StreetMapTest, RouteRunsAlongTheStreetsInTheRightHandLane) {
    // From the middle of the west street to a spot off the east street.
    const auto r = map.route({0, 50}, {110, 20});
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r.front(), glm::vec2(0, 50));
    EXPECT_EQ(r.back(), glm::vec2(110, 20));
    // Every leg between the ends follows a street 3 m right of its middle.
    for (size_t k = 1; k + 2 < r.size(); ++k) {
        const glm::vec2 a = r[k], b = r[k + 1], d = glm::normalize(b - a);
        const glm::vec2 right{d.y, -d.x};
        const glm::vec2 mid = (a + b) * 0.5f - right * 3.0f;  // back onto the centre line
        const bool onStreet = std::abs(mid.x) < 0.01f || std::abs(mid.x - 100) < 0.01f ||
                              std::abs(mid.y) < 0.01f || std::abs(mid.y - 100) < 0.01f;
        EXPECT_TRUE(onStreet) << "leg " << k << " from (" << a.x << ", " << a.y << ") to (" << b.x
                              << ", " << b.y << ")";
        EXPECT_TRUE(std::abs(d.x) > 0.99f || std::abs(d.y) > 0.99f)
            << "leg " << k << " cuts across a block";
    }
    // The short way: down to the south street and along it, not round the north.
    for (const glm::vec2& p : r) EXPECT_LT(p.y, 60.0f);
}

TEST_F(StreetMapTest, NoStreetsMeansStraightThere) {
    engine->emptyScene();
    engine->frame(0.0);
    StreetMap none;
    none.read();
    EXPECT_TRUE(none.empty());
    const auto r = none.route({1, 2}, {30, 40});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], glm::vec2(30, 40));
}

// Ten levels, as the shipped level file defines them.
TEST(LevelRangeTest, ReadsALevelOrARangeFromOneToTheLast) {
    struct Case {
        const char* text;
        int first, last;  // 0: refused
    };
    const Case cases[] = {{"1-3", 1, 3},  {"2", 2, 2},     {"9", 9, 9},     {"1-9", 1, 9},
                          {"10", 10, 10}, {"1-10", 1, 10}, {"0-3", 0, 0},   {"3-1", 0, 0},
                          {"11", 0, 0},   {"9-11", 0, 0},  {"1-", 0, 0},    {"-2", 0, 0},
                          {"a", 0, 0},    {"", 0, 0},      {"1-3-5", 0, 0}, {"001", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto r = LevelRange::parse(c.text, error, 10);
        if (c.first == 0) {
            EXPECT_FALSE(r);
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        } else {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->first, c.first);
            EXPECT_EQ(r->last, c.last);
        }
    }
}

}  // namespace
}  // namespace ct
