/*
 * Starts a game scene on a level made of chosen patterns and plays it through dispatched touches
 * and stepped frames. The calls run in order: makeLevel, enterPlay, watchDemonstration,
 * enterAnswer. makeLevel rewrites the data tables before the scene starts, then puts skeletons
 * with known animation names into the tree; the lookups rely on the scene_, layer_ and patterns_
 * it leaves behind. Results are read back from a skeleton's track or from the trace. press,
 * release and dragOffAndLift share touchId_, which changes once the finger lifts.
 */
#include "game/ingame/PlayTestSupport.h"

#include <set>

#include "character/CharacterLayer.h"
#include "engine/base/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Widget.h"
#include "engine/skeleton/SkeletonJson.h"
#include "outgame/OutGameLayer.h"

namespace playtest {

namespace {

// A skeleton with a bone "wrong" and an empty animation of every given name, so the
// animation each call plays can be read back from the track.
std::unique_ptr<bw::SkeletonNode> standIn(const std::string& name, const std::set<std::string>& animations) {
    // The names go into the JSON as they are, so they must hold no quotes or backslashes. The set
    // {a, b} becomes "a":{"duration":0.5},"b":{"duration":0.5}, with the comma written ahead of
    // each name but the first.
    std::string json = R"({"bones":[{"name":"root"},{"name":"wrong","parent":"root","y":300}],"slots":[],"animations":{)";
    bool first = true;
    for (const std::string& a : animations) {
        json += (first ? "\"" : ",\"") + a + "\":{\"duration\":0.5}";
        first = false;
    }
    json += "}}";
    auto data = bw::parseSkeletonData(json, bw::Atlas{}, name + ".json");
    auto node = std::make_unique<bw::SkeletonNode>(data, 1.0f);
    node->setName(name);
    return node;
}

// Puts `child` under `holder` in place of a node of the same name.
bw::Node* replaceChild(bw::Node* holder, std::unique_ptr<bw::Node> child) {
    // The old node leaves first; with two children of one name, a later lookup could return the
    // one that was meant to go.
    if (bw::Node* old = holder->getChildByName(child->getName())) old->removeFromParent();
    return holder->addChild(std::move(child));
}

// Reuses a child the scene file already provides and adds an empty node just when there is none,
// so calling it twice does not make a second one.
bw::Node* ensureChild(bw::Node* parent, const std::string& name) {
    if (bw::Node* found = parent->getChildByName(name)) return found;
    auto node = bw::Node::create();
    node->setName(name);
    return parent->addChild(std::move(node));
}

// Half the content size is a point in the widget's own space; converting it to world space takes
// in the position and scale of its parents. A 100 by 40 widget is touched at its local (50, 20).
bw::Vec2 centreOf(bw::Node* widget) {
    const bw::Size size = widget->getContentSize();
    return widget->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

}  // namespace

// Builds 31 names: the 2 fixed ones, 5 for each of the five backgrounds (such as blue_bg1_left_go
// and the plain blue_bg1), and 4 for the judgment moves.
std::set<std::string> stageAnimations() {
    std::set<std::string> names = {"blue_bg5_bg2", "blue_judgment"};
    for (int i = 1; i <= 5; ++i) {
        for (const char* side : {"left", "right"}) {
            for (const char* way : {"go", "back"}) {
                names.insert("blue_bg" + std::to_string(i) + "_" + side + "_" + way);
            }
        }
        names.insert("blue_bg" + std::to_string(i));
    }
    for (const char* side : {"left", "right"}) {
        for (const char* way : {"go", "back"}) names.insert(std::string("blue_judgment_") + side + "_" + way);
    }
    return names;
}

void PlayTest::SetUp() {
    SceneTest::SetUp();
    // Cleared after the base set-up, so events recorded during it do not count in traced().
    bw::Trace::getInstance()->clear();
}

// A failed ASSERT here returns from this method alone and the calling test runs on, so scene_ or
// layer_ may then still be null.
void PlayTest::makeLevel(const std::vector<Pattern>& patterns) {
    patterns_ = patterns;
    auto& dm = data();
    LevelRow& row = dm.levels[0];
    row.setNum = 0;
    row.patternQuan = static_cast<int>(patterns.size());
    // There are three pattern columns, so more than three patterns would index past this array.
    int* slots[] = {&row.pattern1, &row.pattern2, &row.pattern3};
    for (size_t p = 0; p < patterns.size(); ++p) {
        const int index = static_cast<int>(p);
        *slots[p] = index;
        dm.patternNoteNum[index] = static_cast<int>(patterns[p].notes.size());
        // Fills the whole row, not just the given notes, so nothing of the bundled pattern stays
        // behind. Notes {3, 1} are stored as 3, 1 and then zeros up to kPatternLength; a short or
        // empty hide list is padded the same way.
        for (int i = 0; i < DataManager::kPatternLength; ++i) {
            const size_t at = static_cast<size_t>(i);
            dm.patternAnswer[index][i] = at < patterns[p].notes.size() ? patterns[p].notes[at] : 0;
            dm.patternHide[index][i] = at < patterns[p].hide.size() ? patterns[p].hide[at] : 0;
        }
    }
    // The tables must be filled before this point, because the scene started below plays the level
    // chosen here.
    dm.setLevel(1);
    bw::Trace::getInstance()->clear();

    scene_ = startScene();
    ASSERT_NE(scene_, nullptr);
    layer_ = scene_->getInGame();
    ASSERT_NE(layer_, nullptr);

    // The stage holders and characters, with skeletons that answer every animation name.
    bw::Node* tree = scene_->getChildByName("GameScene");
    ASSERT_NE(tree, nullptr);
    bw::Node* down = tree->findDescendant("BG_Down");
    if (!down) down = ensureChild(tree, "BG_Down");
    bw::Node* holder = ensureChild(down, "Node_Character");
    for (const char* name : {"Node_BG_Back", "Node_BG_Front", "Node_BG_Judge"}) {
        if (!tree->findDescendant(name)) ensureChild(tree, name);
    }
    replaceChild(tree->findDescendant("Node_BG_Back"), standIn("BG_BACK", stageAnimations()));
    replaceChild(tree->findDescendant("Node_BG_Judge"), standIn("BG_JUDGE", stageAnimations()))->setVisible(false);
    // Taken from the same table that goName and backName read, so the names they return can be
    // played. The set drops duplicates, and the empty entry is erased because it would become an
    // animation without a name.
    std::set<std::string> moves(dm.charAniFiles.begin(), dm.charAniFiles.end());
    moves.erase("");
    moves.insert({"cheerup_1", "idle_5"});
    replaceChild(holder, standIn("SPINE", moves));
    replaceChild(holder, standIn("SPINE_TRAINER", moves));
    ensureChild(holder, "blue_on")->setVisible(false);
    // Points the character layer at the holder filled above, so that it works on these skeletons.
    if (CharacterLayer* characters = scene_->getCharacter()) characters->characterNode = holder;
    // The menu's play button hides the menu before play starts; tests enter play directly.
    if (OutGameLayer* menu = scene_->getOutGame(); menu && menu->outGameNode) menu->outGameNode->setVisible(false);
    runFrames(1);
}

void PlayTest::enterPlay() {
    scene_->setStart();
    advance(2.6);
}

void PlayTest::watchDemonstration() {
    tap(node("Button_Start"));
    // patternStep counts from 1 and patterns_ from 0. A step outside the list counts as zero notes
    // instead of reading past the end.
    const size_t n = layer().patternStep >= 1 && layer().patternStep <= static_cast<int>(patterns_.size())
                         ? patterns_[static_cast<size_t>(layer().patternStep - 1)].notes.size()
                         : 0;
    // The wait grows with the pattern: two notes take 1.0 + 1.6 + 0.05 = 2.65 seconds plus the
    // notice time. The last 0.05 carries the clock just past the final moment.
    advance(1.0 + 0.8 * static_cast<double>(n) + noticeSeconds() + 0.05);
}

void PlayTest::enterAnswer(const std::vector<int>& notes) {
    for (int k : notes) {
        // Note 3 is looked up as Node_Down/bg_note_3/Button_Note_3. A wrong number gives a null
        // widget, which press and release each report as a failure.
        tap(button("Node_Down/bg_note_" + std::to_string(k) + "/Button_Note_" + std::to_string(k)));
        runFrames(2);
    }
    advance(0.9);
}

bw::Node* PlayTest::node(const std::string& path) const {
    return layer_ && layer_->nodeInGame ? layer_->nodeInGame->getChildByPath(path) : nullptr;
}

// Null both when the path is missing and when the node there is not a widget.
bw::Widget* PlayTest::button(const std::string& path) const { return dynamic_cast<bw::Widget*>(node(path)); }

// Uses layer_ without a check, unlike node(), so makeLevel must have succeeded first.
bw::Node* PlayTest::slot(int i) const {
    bw::Node* notes = layer_->getNoteLayout();
    return notes ? notes->getChildByName("note_" + std::to_string(i)) : nullptr;
}

bw::SkeletonNode* PlayTest::skeleton(const std::string& name) const {
    bw::Node* tree = scene_->getChildByName("GameScene");
    return dynamic_cast<bw::SkeletonNode*>(tree ? tree->findDescendant(name) : nullptr);
}

std::string PlayTest::animationOf(const std::string& name) const {
    bw::SkeletonNode* s = skeleton(name);
    // A missing skeleton yields text such as "(no SPINE)", so a comparison fails with the name in
    // its message.
    return s ? s->getCurrentAnimationName(0) : "(no " + name + ")";
}

std::string PlayTest::goName(int note) const {
    const AniSetRow& row = DataManager::getInstance()->aniSets[0];
    // The leading 0 is filler that lets notes 1 to 4 index the array directly. The row holds
    // positions in charAniFiles, not names.
    const int index[] = {0, row.goBtn1, row.goBtn2, row.goBtn3, row.goBtn4};
    return DataManager::getInstance()->charAniFiles[static_cast<size_t>(index[note])];
}

std::string PlayTest::backName(int note) const {
    const AniSetRow& row = DataManager::getInstance()->aniSets[0];
    const int index[] = {0, row.backBtn1, row.backBtn2, row.backBtn3, row.backBtn4};
    return DataManager::getInstance()->charAniFiles[static_cast<size_t>(index[note])];
}


void PlayTest::press(bw::Node* widget) {
    ASSERT_NE(widget, nullptr);
    // touchId_ stays as it is here, so that release or dragOffAndLift ends this same touch.
    bw::Director::getInstance()->getEventDispatcher().dispatchTouch(bw::TouchPhase::Began, touchId_, centreOf(widget));
}

void PlayTest::release(bw::Node* widget) {
    ASSERT_NE(widget, nullptr);
    bw::Director::getInstance()->getEventDispatcher().dispatchTouch(bw::TouchPhase::Ended, touchId_, centreOf(widget));
    // The next press then counts as a new finger.
    ++touchId_;
}

void PlayTest::dragOffAndLift() {
    auto& touches = bw::Director::getInstance()->getEventDispatcher();
    // The move comes before the lift, so the widget sees the finger leave it while still down.
    touches.dispatchTouch(bw::TouchPhase::Moved, touchId_, {5, 5});
    touches.dispatchTouch(bw::TouchPhase::Ended, touchId_, {5, 5});
    ++touchId_;
}

void PlayTest::tap(bw::Node* widget) {
    press(widget);
    release(widget);
}

void PlayTest::markTime() { mark_ = bw::Director::getInstance()->getTotalTime(); }

// The small tolerance keeps rounding in the summed frame times from costing one extra frame.
// Without a markTime call, mark_ is 0 and the seconds count from the director's start.
void PlayTest::runUntil(double seconds) {
    while (bw::Director::getInstance()->getTotalTime() < mark_ + seconds - 1e-6) runFrames(1);
}

// Counts events, not matches: a line that holds the needle twice adds one.
int PlayTest::traced(const std::string& kind, const std::string& needle) const {
    int count = 0;
    for (const bw::TraceEvent& e : bw::Trace::getInstance()->events(kind)) {
        if (e.line.find(needle) != std::string::npos) ++count;
    }
    return count;
}

float PlayTest::noticeSeconds() const { return DataManager::getInstance()->timeStartNotice; }

}  // namespace playtest
