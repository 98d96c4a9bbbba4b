// Which gym member belongs to a chapter: drawn once from the chapter's weighted candidate
// lists, avoiding members earlier chapters already have.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "DataTestSupport.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using datatest::DataTest;
using datatest::parseText;

bw::KeyValueStore& store() { return *bw::KeyValueStore::getInstance(); }

class MemberDraw : public DataTest {
protected:
    void setRates(int chapter, float a, float b) {
        data().chapterRateA[chapter - 1] = a;
        data().chapterRateB[chapter - 1] = b;
    }
    void saveMember(int chapter, int index) {
        store().setIntegerForKey("SAVE_CHAPTER_MEMBER_" + std::to_string(chapter), index);
    }
};

TEST_F(MemberDraw, AChaptersMemberIsDrawnOnceAndKept) {
    ASSERT_TRUE(parseText("member_a", R"([{"idx":2,"member":4},{"idx":2,"member":5},{"idx":2,"member":6}])"));
    setRates(2, 1.0f, 0.0f);
    int first = data().getChapterMemberIndex(2);
    EXPECT_GE(first, 3);
    EXPECT_LE(first, 5);
    EXPECT_EQ(store().getIntegerForKey("SAVE_CHAPTER_MEMBER_2", -1), first);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data().getChapterMemberIndex(2), first);
}

TEST_F(MemberDraw, TheWeightsChooseTheList) {
    ASSERT_TRUE(parseText("member_a", R"([{"idx":1,"member":1}])"));
    ASSERT_TRUE(parseText("member_b", R"([{"idx":1,"member":2}])"));
    int fromA = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        bw::resetWorld(seed);
        ASSERT_TRUE(parseText("member_a", R"([{"idx":1,"member":1}])"));
        ASSERT_TRUE(parseText("member_b", R"([{"idx":1,"member":2}])"));
        setRates(1, 0.7f, 0.3f);
        store().erase("SAVE_CHAPTER_MEMBER_1");
        int index = data().getChapterMemberIndex(1);
        ASSERT_TRUE(index == 0 || index == 1);
        fromA += index == 0;
    }
    EXPECT_GT(fromA, 55);  // 70 expected of 100
    EXPECT_LT(fromA, 85);
}

TEST_F(MemberDraw, DamagedRatesStillDrawFromTheLists) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float a, b;
        std::set<int> allowed;  // member indices the draw may give
    } cases[] = {
        {1e30f, 0.0f, {0}},      // a weight far beyond int range
        {1e30f, 1e30f, {0, 1}},  // two of them, whose sum must not overflow
        {nan, 0.5f, {1}},        // NaN weighs nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        ASSERT_TRUE(parseText("member_a", R"([{"idx":1,"member":1}])"));
        ASSERT_TRUE(parseText("member_b", R"([{"idx":1,"member":2}])"));
        setRates(1, c.a, c.b);
        store().erase("SAVE_CHAPTER_MEMBER_1");
        EXPECT_EQ(c.allowed.count(data().getChapterMemberIndex(1)), 1u);
    }
}

TEST_F(MemberDraw, MembersOfEarlierChaptersAreAvoidedWhileOthersRemain) {
    ASSERT_TRUE(parseText("member_a", R"([{"idx":3,"member":1},{"idx":3,"member":2},{"idx":3,"member":3}])"));
    setRates(3, 1.0f, 0.0f);
    saveMember(1, 0);
    saveMember(2, 2);
    EXPECT_EQ(data().getChapterMemberIndex(3), 1);
}

TEST_F(MemberDraw, WhenTheWholeListIsTakenOneOfItIsStillDrawn) {
    ASSERT_TRUE(parseText("member_a", R"([{"idx":3,"member":1},{"idx":3,"member":2}])"));
    setRates(3, 1.0f, 0.0f);
    saveMember(1, 0);
    saveMember(2, 1);
    int index = data().getChapterMemberIndex(3);
    EXPECT_TRUE(index == 0 || index == 1);
}

// Chapters without lists, with zero weights or with an empty drawn list draw any member not
// met yet, so all sixteen chapters get sixteen different members.
TEST_F(MemberDraw, ChaptersWithoutAUsableListDrawAnUnusedMember) {
    ASSERT_TRUE(parseText("member_a", R"([{"idx":1,"member":1}])"));
    setRates(1, 1.0f, 0.0f);
    setRates(2, 0.0f, 0.0f);  // no weights at all
    setRates(3, 1.0f, 0.0f);  // list A of chapter 3 is empty
    std::set<int> seen;
    for (int chapter = 1; chapter <= 16; ++chapter) {
        int index = data().getChapterMemberIndex(chapter);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, DataManager::kMemberCapacity);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 16u);
}

TEST_F(MemberDraw, AChapterWithEveryMemberTakenDrawsAnyMember) {
    for (int chapter = 1; chapter <= 15; ++chapter) saveMember(chapter, chapter % 2);
    store().setIntegerForKey("SAVE_CHAPTER_MEMBER_16", -1);
    int index = data().getChapterMemberIndex(16);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, DataManager::kMemberCapacity);
}

TEST_F(MemberDraw, MemberQueriesUseTheChaptersMember) {
    ASSERT_TRUE(parseText("charani", R"([{"filename":"idle_1"},{"filename":"posing_1"},{"filename":"photo_1"}])"));
    ASSERT_TRUE(parseText("member", R"([
        {"name":"str_a","intro":"i","hobby":"h","desc":"d","thanks":"t","face_sns":"sns_a","face_album":"album_a","posing":0,"face_type":0,"body_type":1},
        {"name":"str_b","intro":"i","hobby":"h","desc":"d","thanks":"t","face_sns":"sns_b","face_album":"album_b","posing":1,"face_type":5,"body_type":2}])"));
    saveMember(1, 1);
    EXPECT_EQ(data().getMemberString(1, 0), "str_b");
    EXPECT_EQ(data().getMemberString(1, 6), "album_b");
    EXPECT_EQ(data().getMemberString(-1, 5), "sns_b");  // -1 = the current chapter
    EXPECT_EQ(data().getMemberPosing(1), "posing_1");
    EXPECT_EQ(data().getMemberBodyType(1), 2);
    EXPECT_EQ(data().getMemberFaceType(1), 5);
}

TEST_F(MemberDraw, AnImpossibleSavedMemberIsDrawnAgain) {
    saveMember(4, 40);
    bw::LogCapture log;
    int index = data().getChapterMemberIndex(4);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, DataManager::kMemberCapacity);
    EXPECT_EQ(store().getIntegerForKey("SAVE_CHAPTER_MEMBER_4"), index);
    EXPECT_TRUE(log.contains("SAVE_CHAPTER_MEMBER_4 = 40 is not a member"));
}

}  // namespace
