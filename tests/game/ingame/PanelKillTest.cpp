// Nothing lost, nothing paid twice: a child process plays from the same state to a moment
// of the completion, count-up, upgrade, graduation or delivery and is killed there with
// SIGKILL; the save store it leaves must hold exactly what was saved before the kill, and
// starting the game again on it pays and grades nothing more.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "PanelTestSupport.h"
#include "engine/storage/KeyValueStore.h"

namespace {

struct Saved {
    int gold, level, chapterLevel, chapter, muscleUp, grade;
    bool groupOpen;
};

class PanelKillTest : public paneltest::PanelTest {
protected:
    // Level 1 pays 20 coins and grows muscle 2; the chapter has `levels` levels.
    void SetUp() override {
        PanelTest::SetUp();
        data().setOpenNewMember(1, true);
        data().levels[0].coin = 20;
        data().levels[0].muscleType = 2;
        data().levels[0].muscleUp = 1;
        data().setLevel(1);
        bw::KeyValueStore::getInstance()->setIntegerForKey("SAVE_ORIGINAL_LEVEL", 1);
        data().addGold(100 - data().getGold());
        group = data().chapterGymGroup[0];
    }

    Saved saved() {
        bw::KeyValueStore& store = *bw::KeyValueStore::getInstance();
        return {data().getGold(), data().getLevel(), data().getChapterLevel(),
                store.getIntegerForKey("SAVE_CHAPTER", 1), data().getMuscleUp(), data().getMuscleGrade(1, true),
                data().getOpenGymGroup(group)};
    }

    // Runs `reach` in a child that is killed once it got there; false when the child died
    // or hung before.
    bool killAt(const std::function<void()>& reach) {
        bw::KeyValueStore::destroyInstance();  // the child opens its own connection
        int ready[2];
        if (pipe(ready) != 0) return false;
        const pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) {
            close(ready[0]);
            reach();
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            for (;;) pause();
        }
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char byte = 0;
        const bool reached = poll(&wait, 1, 30000) == 1 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        return reached && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Starts the game again on what the store holds, in a second child that plays a few
    // seconds of a fresh scene and exits; false when it did not exit cleanly.
    bool restart() {
        bw::KeyValueStore::destroyInstance();
        const pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) {
            GameScene* again = startScene();
            if (!again) _exit(4);
            advance(3);
            bw::KeyValueStore::destroyInstance();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    int group = 0;
};

void expectSaved(const Saved& got, const Saved& want) {
    EXPECT_EQ(got.gold, want.gold);
    EXPECT_EQ(got.level, want.level);
    EXPECT_EQ(got.chapterLevel, want.chapterLevel);
    EXPECT_EQ(got.chapter, want.chapter);
    EXPECT_EQ(got.muscleUp, want.muscleUp);
    EXPECT_EQ(got.grade, want.grade);
    EXPECT_EQ(got.groupOpen, want.groupOpen);
}

TEST_F(PanelKillTest, AKillAtAnyMomentKeepsWhatWasSavedAndARestartAddsNothing) {
    const Saved start = saved();
    ASSERT_FALSE(start.groupOpen);
    const int lastLevels = data().getChapterTotalLevel(0);
    ASSERT_GE(lastLevels, 2);
    InGameLayer* play = layer;
    GameScene* game = scene;
    auto claimed = [&] {
        play->showCompleted(true);
        play->getCompletedCoin(0);
    };
    auto upgraded = [&] {
        claimed();
        advance(1.4);
        release("Button_Next_Level");
        advance(1.3);
        release("Button_Upgrade");
    };
    auto graduated = [&] {
        for (int i = 0; i < lastLevels - 1; ++i) data().addChaperLevel();
        upgraded();
    };

    Saved paid = start;
    paid.gold += 20;
    Saved grown = paid;
    grown.level += 1;
    grown.chapterLevel += 1;
    grown.muscleUp += 1;
    grown.grade += 1;
    Saved graduate = grown;
    graduate.chapterLevel = 0;
    graduate.muscleUp = 0;
    graduate.chapter = 2;
    Saved delivered = graduate;
    delivered.groupOpen = true;

    struct Moment {
        const char* what;
        std::function<void()> reach;
        Saved want;
    };
    const Moment moments[] = {
        {"completion shown, nothing claimed", [&] { play->showCompleted(true); advance(0.5); }, start},
        {"half way through the count-up", [&] { claimed(); advance(0.6); }, paid},
        {"upgrade screen filling, button not pressed",
         [&] {
             claimed();
             advance(1.4);
             release("Button_Next_Level");
             advance(0.6);
         },
         paid},
        {"upgrade saved, next level starting", [&] { upgraded(); advance(0.5); }, grown},
        {"graduation screen", [&] { graduated(); advance(1); }, graduate},
        {"delivery half way", [&] { graduated(); game->startLottery(); advance(2.5); }, delivered},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(killAt(m.reach));
        expectSaved(saved(), m.want);
        ASSERT_TRUE(restart());
        expectSaved(saved(), m.want);
        // The next moment starts from the same saved state as the first.
        bw::KeyValueStore& store = *bw::KeyValueStore::getInstance();
        data().addGold(start.gold - data().getGold());
        data().setLevel(start.level);
        store.setIntegerForKey("SAVE_ORIGINAL_LEVEL", start.level);
        data().resetChaperLevel();
        data().resetMuscleUp();
        data().resetMuscleGrade(1, start.grade, true);
        store.setIntegerForKey("SAVE_CHAPTER", start.chapter);
        data().setOpenGymGroup(group, false);
        bw::KeyValueStore::destroyInstance();
    }
}

}  // namespace
