/*
 * Builds the common ground for the panel tests: a running game scene whose play layer has its
 * panels and a small two-note pattern, written out here as scene text. Set-up starts the scene,
 * adds whatever panels are absent and points the layer's fields at that pattern before the hint
 * controls are initialised. The helpers then find nodes by name, read their texts and press
 * buttons by calling the layer's touch handler directly. Tear-down reads the log collected during
 * the test and fails it when a panel's node or animation was reported missing.
 */
#include "PanelTestSupport.h"

#include "engine/sceneio/SceneReader.h"

namespace paneltest {

namespace {

// The parts of "Node_InGame" the hint and skip panels use: a two-note pattern whose notes
// carry their cover and guide overlay, the hint control and both pop-ups.
constexpr const char* kPlayTree = R"({"format": "brawnly-scene", "version": 1, "root":
{"kind": "Node", "name": "Node_InGame", "children": [
  {"kind": "Node", "name": "Node_Center", "children": [
    {"kind": "Node", "name": "Node_2", "children": [
      {"kind": "Sprite", "name": "note_0", "size": [120, 120], "children": [
        {"kind": "Sprite", "name": "note_q"}, {"kind": "Sprite", "name": "note_off", "visible": false}]},
      {"kind": "Sprite", "name": "note_1", "size": [120, 120], "children": [
        {"kind": "Sprite", "name": "note_q"}, {"kind": "Sprite", "name": "note_off", "visible": false}]}]}]},
  {"kind": "Node", "name": "Node_Hint", "visible": false, "children": [
    {"kind": "Button", "name": "Button_Hint", "size": [177, 167], "children": [{"kind": "Text", "name": "Text"}]}]},
  {"kind": "Node", "name": "Node_HintPop", "visible": false, "children": [
    {"kind": "Panel", "name": "Panel_BG"},
    {"kind": "Panel", "name": "Panel_Hint", "children": [
      {"kind": "Text", "name": "Text"}, {"kind": "Button", "name": "Button_HintPop_Close"},
      {"kind": "Button", "name": "Button_FreeHint_0", "children": [{"kind": "Text", "name": "Text"}]}]}]},
  {"kind": "Node", "name": "Node_SkipPop", "visible": false, "children": [
    {"kind": "Panel", "name": "Panel_BG"},
    {"kind": "Panel", "name": "Panel_Skip", "children": [
      {"kind": "Text", "name": "Text"}, {"kind": "Text", "name": "Text_Sub"},
      {"kind": "Button", "name": "Button_SkipPop_Close"},
      {"kind": "Button", "name": "Button_FreeHint_1", "children": [{"kind": "Text", "name": "Text"}]},
      {"kind": "Button", "name": "Button_Skip_OK", "children": [{"kind": "Text", "name": "Text"}]}]}]}
]}})";

}  // namespace

// A fatal assertion here ends only this function; GoogleTest then skips the test body but still
// runs TearDown.
void PanelTest::SetUp() {
    SceneTest::SetUp();
    scene = startScene();
    ASSERT_NE(scene, nullptr);
    layer = scene->getInGame();
    ASSERT_NE(layer, nullptr);
    // The layer's own set-up builds the panels once it does; until then the test does.
    if (!layer->getChildByName("Completed")) {
        // "Completed" stands for the whole group: if it is absent, all seven panels are built
        // here, and if it is there, none are, so no panel exists twice.
        layer->initPause();
        layer->initContinue();
        layer->initCompleted();
        layer->initUpgrade();
        layer->initGraduation();
        layer->initSNS();
        layer->initNewMember();
    }
    std::unique_ptr<bw::Node> tree = bw::loadSceneFromString(kPlayTree, "panel test play tree");
    ASSERT_NE(tree, nullptr);
    // Renamed so that a search for "Node_InGame" does not land on this stand-alone tree.
    tree->setName("Node_InGame_Fixture");
    // The layer takes ownership; nodeInGame and nodeCenter are plain pointers into the tree.
    layer->nodeInGame = layer->addChild(std::move(tree));
    layer->nodeCenter = layer->nodeInGame->getChildByName("Node_Center");
    // These values have to fit the tree: two notes under "Node_2", and row 1 of patternHide,
    // chosen by patternIndex, with its first two entries set and the other four zero.
    layer->noteCount = 2;
    layer->patternIndex = 1;
    data().patternHide[1] = {1, 1, 0, 0, 0, 0};
    // Runs last, when the tree, the note count and the hidden notes are in place.
    layer->initHint();
    runFrames(1);
}

void PanelTest::TearDown() {
    // Lines about the panels' own files and animations (other screens' content is theirs).
    const char* files[] = {"Pause.csb", "Continue.csb", "Completed.csb", "Upgrade.csb", "Graduation.csb",
                           "Sns.csb", "NewMember.csb", "play screen", "lottery", "coin_get"};
    // An entry with only an opening quote matches every name that begins with it, so "hint_ covers
    // all hint animations; one with both quotes matches that name alone.
    const char* animations[] = {"\"hint_", "\"effect_light_1\"", "\"effect_swag_", "\"graduation", "\"textup\"",
                                "\"new_door\"", "\"new_think\"", "\"tap\"", "\"lottery_", "\"coin_",
                                "\"idle_5\"", "\"hurray_"};
    // `words` is taken by reference to keep its array type, which lets the loop run over lists of
    // different lengths.
    auto mentions = [](const std::string& line, auto& words) {
        for (const char* word : words) {
            if (line.find(word) != std::string::npos) return true;
        }
        return false;
    };
    for (const std::string& line : logs.lines()) {
        const bool missingNode = line.find("not found") != std::string::npos || line.find(" is a ") != std::string::npos;
        const bool missingAnimation = line.find("no animation") != std::string::npos;
        // A line counts only if the kind of complaint and the list agree: missing or mistyped
        // nodes go with files, missing animations with animation names. The failure is not fatal,
        // so every such line is reported and the base tear-down still runs.
        if ((missingNode && mentions(line, files)) || (missingAnimation && mentions(line, animations))) {
            ADD_FAILURE() << "content line: " << line;
        }
    }
    SceneTest::TearDown();
}

// The layer is searched before the scene, so its node wins when a name occurs in both.
bw::Node* PanelTest::node(const std::string& name) const {
    if (bw::Node* found = layer->findDescendant(name)) return found;
    return scene->findDescendant(name);
}

// Looks for the text below the parent, or takes the parent itself when both names are equal. A
// miss returns a marker such as "<no Button_Play/Text>", so a failed comparison names what was not
// found.
std::string PanelTest::textOf(const std::string& parentName, const std::string& name) const {
    bw::Node* parent = node(parentName);
    auto* text = parent ? dynamic_cast<bw::Text*>(parent->findDescendant(name)) : nullptr;
    if (!text && parent && parentName == name) text = dynamic_cast<bw::Text*>(parent);
    return text ? text->getString() : "<no " + parentName + "/" + name + ">";
}

// A node that does not exist counts as not visible, so a mistyped name also gives false.
bool PanelTest::visible(const std::string& name) const {
    bw::Node* n = node(name);
    return n && n->isVisibleInTree();
}

// Sends Began and Ended straight to the layer, without a hit test or a look at visibility. True
// means that the widget was found, not that the press had an effect.
bool PanelTest::release(const std::string& name) {
    auto* button = get<bw::Widget>(name);
    if (!button) return false;
    layer->onTouch(button, bw::TouchEventType::Began);
    layer->onTouch(button, bw::TouchEventType::Ended);
    return true;
}

// Works on the two-note pattern from set-up, so `i` is 0 or 1; showing "note_q" covers the note.
void PanelTest::setCovered(int i, bool covered) {
    bw::Node* note = layer->nodeCenter->getChildByName("Node_2")->getChildByName("note_" + std::to_string(i));
    note->getChildByName("note_q")->setVisible(covered);
}

}  // namespace paneltest
