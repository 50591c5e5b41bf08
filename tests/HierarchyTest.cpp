// World poses and activity through the parent chain: what an object shows in the world and
// whether it takes part in frames, however deep it sits and however its ancestors change.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"

namespace df {
namespace {

struct HierarchyTest : ::testing::Test {
    Engine engine;
    // A line of `n` objects, each one unit to the right of its parent; the root first.
    std::vector<GameObject*> Line(int n) {
        std::vector<GameObject*> line;
        for (int i = 0; i < n; ++i) {
            GameObject& o = engine.CreateObject("link", line.empty() ? nullptr : line.back());
            if (!line.empty()) o.transform.localPosition = {1, 0, 0};
            line.push_back(&o);
        }
        return line;
    }
};

TEST_F(HierarchyTest, DeepLinesTurnAndScaleAsAWhole) {
    struct Case { int depth; float rootTurn; Vec3 rootScale; Vec3 leaf; };
    // Deeper than 32 takes the long way up; it must agree with the short one.
    for (const Case& c : {Case{5, 0, {1, 1, 1}, {4, 0, 0}}, Case{5, 90, {1, 1, 1}, {0, 4, 0}},
                          Case{40, 90, {1, 1, 1}, {0, 39, 0}}, Case{40, 0, {2, 0.5f, 1}, {78, 0, 0}}}) {
        std::vector<GameObject*> line = Line(c.depth);
        line.front()->transform.localRotation = c.rootTurn;
        line.front()->transform.localScale = c.rootScale;
        const Transform& leaf = line.back()->transform;
        Vec3 at = leaf.position();
        EXPECT_NEAR(at.x, c.leaf.x, 1e-3) << c.depth;
        EXPECT_NEAR(at.y, c.leaf.y, 1e-3) << c.depth;
        EXPECT_FLOAT_EQ(leaf.rotation(), c.rootTurn);
        EXPECT_FLOAT_EQ(leaf.lossyScale().x, c.rootScale.x);
        Transform::Pose pose = leaf.world();
        EXPECT_EQ(pose.position.x, at.x);
        EXPECT_EQ(pose.position.y, at.y);
        EXPECT_EQ(pose.rotation, leaf.rotation());
        // A point of the leaf's own lands where its pose says.
        Vec3 ahead = leaf.TransformPoint({1, 0, 0});
        float r = pose.rotation * 3.14159265f / 180;
        EXPECT_NEAR(ahead.x, at.x + std::cos(r) * pose.scale.x, 1e-3);
        EXPECT_NEAR(ahead.y, at.y + std::sin(r) * pose.scale.x, 1e-3);
        Vec3 back = leaf.InverseTransformPoint(ahead);
        EXPECT_NEAR(back.x, 1, 1e-3);
        EXPECT_NEAR(back.y, 0, 1e-3);
    }
}

TEST_F(HierarchyTest, UnderAMirroredParentATurnGoesTheOtherWay) {
    GameObject& parent = engine.CreateObject("mirror");
    parent.transform.localScale = {-1, 1, 1};
    parent.transform.localRotation = 30;
    GameObject& child = engine.CreateObject("child", &parent);
    child.transform.localRotation = 10;
    EXPECT_FLOAT_EQ(child.transform.rotation(), 20);
    EXPECT_FLOAT_EQ(child.transform.world().rotation, 20);
    EXPECT_FLOAT_EQ(child.transform.lossyScale().x, -1);
}

TEST_F(HierarchyTest, ActivityFollowsEveryChangeOfFlagsAndParents) {
    std::vector<GameObject*> line = Line(3);
    GameObject& top = *line[0];
    GameObject& leaf = *line[2];
    GameObject& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    ASSERT_TRUE(leaf.activeInHierarchy());  // asked once: the answer is remembered
    struct Step { const char* what; void (*change)(GameObject& top, GameObject& mid, GameObject& hidden, GameObject& leaf); bool active; };
    const Step steps[] = {
        {"top hidden", [](GameObject& t, GameObject&, GameObject&, GameObject&) { t.SetActive(false); }, false},
        {"top shown", [](GameObject& t, GameObject&, GameObject&, GameObject&) { t.SetActive(true); }, true},
        {"middle hidden", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.SetActive(false); }, false},
        {"moved to the top", [](GameObject& t, GameObject&, GameObject&, GameObject& l) { l.SetParent(&t); }, true},
        {"moved under a hidden one", [](GameObject&, GameObject&, GameObject& h, GameObject& l) { l.SetParent(&h); }, false},
        {"made a root", [](GameObject&, GameObject&, GameObject&, GameObject& l) { l.SetParent(nullptr); }, true},
        {"itself hidden", [](GameObject&, GameObject&, GameObject&, GameObject& l) { l.SetActive(false); }, false},
    };
    for (const Step& s : steps) {
        s.change(top, *line[1], hidden, leaf);
        EXPECT_EQ(leaf.activeInHierarchy(), s.active) << s.what;
    }
}

}  // namespace
}  // namespace df
