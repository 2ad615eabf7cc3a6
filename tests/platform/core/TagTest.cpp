#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/ObjectMembers.h"
#include "platform/core/Tag.h"
#include "support/EngineFixture.h"

using namespace ct;
using namespace ct::test;

namespace {

class Tags : public EngineFixture {};

// Tags as scene files, templates and the member by name give them, renamed on the
// way: each object matches exactly the tag it carries now, by name and by
// its interned number, and a name no object ever carried stays unknown.
TEST_F(Tags, ObjectsMatchTheTagTheyCarryNowHoweverItCame) {
    loadScene(R"({"templates": {"Cone": {"name": "Cone", "tag": "roadworks-7f"}},
      "objects": [
        {"name": "Car", "tag": "Traffic"},
        {"name": "Odd", "tag": "never-seen-tag-3c"},
        {"name": "Plain"}]})");
    // As the console and scene files write it: the object's member by name.
    const ObjectMember& tag = *objectMember("tag");
    tag.set(obj("/Car"), "Player");
    tag.set(obj("/Plain"), "fresh-by-name-9a");
    ASSERT_EQ(tag.get(obj("/Plain")), "fresh-by-name-9a");
    GameObject* cone = engine->instantiate(Prefab{"Cone"});
    ASSERT_NE(cone, nullptr);
    struct Case {
        const char* path;
        const char* tag;
        std::vector<const char*> notTags;
    } cases[] = {
        {"/Car", "Player", {"Traffic", "Untagged"}},
        {"/Odd", "never-seen-tag-3c", {"Untagged", "never-seen-tag-3"}},
        {"/Plain", "fresh-by-name-9a", {"Untagged"}},
        {"/Cone", "roadworks-7f", {"Untagged", "Traffic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject& o = obj(c.path);
        EXPECT_EQ(o.tag(), c.tag);
        EXPECT_TRUE(o.compareTag(Tag(c.tag)));
        EXPECT_TRUE(o.compareTag(c.tag));
        EXPECT_EQ(o.tagId(), Tag(c.tag));
        EXPECT_EQ(Tag(c.tag).name(), c.tag);
        for (const char* n : c.notTags) {
            EXPECT_FALSE(o.compareTag(Tag(n))) << n;
            EXPECT_FALSE(o.compareTag(n)) << n;
        }
        EXPECT_EQ(engine->findWithTag(c.tag), &o);
    }
    // Renamed back, the first tag is found again, the second no longer.
    obj("/Car").setTag("Traffic");
    EXPECT_EQ(engine->findWithTag("Traffic"), &obj("/Car"));
    EXPECT_EQ(engine->findWithTag("Player"), nullptr);
    EXPECT_EQ(engine->findAllWithTag("Traffic"), std::vector<GameObject*>{&obj("/Car")});

    // Searching for a name nobody carries finds nothing and adds no tag.
    EXPECT_EQ(engine->findWithTag("no-such-tag-5e"), nullptr);
    EXPECT_TRUE(engine->findAllWithTag("no-such-tag-5e").empty());
    EXPECT_FALSE(Tag::existing("no-such-tag-5e").has_value());
    EXPECT_TRUE(Tag::existing("never-seen-tag-3c").has_value());
    EXPECT_EQ(Tag().name(), "Untagged");
    EXPECT_EQ(Tag("Untagged"), Tag());
}

}  // namespace
