/*
 * Turns script lines into touches, keys, clock steps and checks on the running scene. execute()
 * splits a line into words, checks their number and ranges, then calls the matching command
 * method; these resolve node paths through find() and send events through the Director's
 * dispatcher. Time moves only in advance(), so a script must advance before it can see the effect
 * of anything that takes frames. A failure leaves its text in error_, and misused_ separates a
 * malformed command from a failed one for runScript()'s exit code.
 */
#include "engine/driver/Driver.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sceneio/NodeKinds.h"

namespace bw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Empty parts are dropped, so "/menu//play/" gives "menu" and "play", and "/" gives no parts at
// all.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Every descendant of `from` named `name`, in drawing order.
void collectNamed(const Node& from, const std::string& name, std::vector<Node*>& out) {
    // Only children are tested, so the node the search starts from is never a match itself. A
    // parent is added before its own descendants.
    size_t count = from.getChildrenCount();
    for (size_t i = 0; i < count; ++i) {
        Node* c = from.getChildAt(i);
        if (c->getName() == name) out.push_back(c);
        collectNamed(*c, name, out);
    }
}

// Tries each hit for the current part and continues below it, so a dead end does not stop the
// search: with two "menu" nodes, "menu/play" is found even if only the second holds "play".
// `index` must be below parts.size(), which find() ensures by refusing an empty path.
void matchPath(const Node& from, const std::vector<std::string>& parts, size_t index, std::vector<Node*>& out) {
    std::vector<Node*> hits;
    collectNamed(from, parts[index], hits);
    for (Node* h : hits) {
        if (index + 1 == parts.size()) {
            out.push_back(h);
        } else {
            matchPath(*h, parts, index + 1, out);
        }
    }
}

// Works on the raw line rather than on the split words, so spacing inside the text survives:
// skipping two words of "expect-text title Big  win" gives "Big  win" with both spaces.
std::string restOfLine(const std::string& line, size_t wordsToSkip) {
    size_t pos = 0;
    for (size_t w = 0; w < wordsToSkip; ++w) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return {};
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return {};
    size_t end = line.find_last_not_of(" \t\r\n");
    return line.substr(pos, end - pos + 1);
}

// Rounding residue and negative zero become plain 0, so -1e-12 does not make two dumps differ.
double shown(double v) { return std::abs(v) < 1e-9 ? 0.0 : v; }

void dumpNode(const Node& node, JsonWriter& json) {
    NodeDescription info = describeNode(node);
    // A position is given in the parent's space, so the parent converts it; the root has no parent
    // and keeps its own. Scale and rotation below stay local to the node.
    Vec2 world = node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
    json.beginObject().key("name").value(node.getName()).key("kind").value(node.kind());
    json.key("visible").value(node.isVisible());
    json.key("x").number(shown(world.x)).key("y").number(shown(world.y));
    json.key("scaleX").number(shown(node.getScaleX())).key("scaleY").number(shown(node.getScaleY()));
    json.key("rotation").number(shown(node.getRotation())).key("opacity").value(static_cast<int>(node.getOpacity()));
    if (!info.text.empty()) json.key("text").value(info.text);
    if (!info.texture.empty()) json.key("texture").value(info.texture);
    if (!info.animation.empty()) json.key("animation").value(info.animation);
    size_t count = node.getChildrenCount();
    if (count > 0) {
        json.key("children").beginArray();
        for (size_t i = 0; i < count; ++i) dumpNode(*node.getChildAt(i), json);
        json.endArray();
    }
    json.endObject();
}

}  // namespace

// The flag holds for one command: execute() clears it, and runScript() reads it right after a
// false result.
bool Driver::misuse(const std::string& message) {
    misused_ = true;
    return fail(message);
}

bool Driver::fail(const std::string& message) {
    error_ = (lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " : std::string()) + "'" + command_ +
             "': " + message;
    return false;
}

Node* Driver::find(const std::string& path) const {
    Scene* scene = Director::getInstance()->getRunningScene();
    std::vector<std::string> parts = splitPath(path);
    if (!scene || parts.empty()) return nullptr;
    std::vector<Node*> matches;
    matchPath(*scene, parts, 0, matches);
    // A hidden match is still returned when no visible one exists, so callers can tell hidden from
    // missing.
    for (Node* m : matches) {
        if (m->isVisibleInTree()) return m;
    }
    return matches.empty() ? nullptr : matches.front();
}

bool Driver::isShown(const std::string& path) const {
    Node* n = find(path);
    return n && n->isVisibleInTree();
}

std::string Driver::textOf(const Node& node) const { return describeNode(node).text; }

Vec2 Driver::centreOf(const Node& node) const {
    // The centre is taken in the node's own space, (50, 20) for a 100 by 40 node, and then
    // converted, so touches follow the node's place on screen.
    Size s = node.getContentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

void Driver::advance(double seconds) {
    // Rounds to whole frames: 1 second runs 60, 0.01 runs 1 and 0.005 runs none.
    long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) {
        HttpClient::awaitTransfers(kFrame);
        Director::getInstance()->mainLoop(kFrame);
    }
}

bool Driver::press(const std::string& path) {
    Node* n = find(path);
    if (!n) return fail("no node at path " + path);
    // The point is kept so that release() can tell whether the finger has to move first.
    pressPoint_ = centreOf(*n);
    pressed_ = true;
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Began, 0, pressPoint_);
    return true;
}

bool Driver::release(const std::string& path) {
    Node* n = find(path);
    if (!n) return fail("no node at path " + path);
    // The path is looked up again, so a node that has moved since the press also causes a Moved
    // event before Ended.
    Vec2 at = centreOf(*n);
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    if (pressed_ && !(at == pressPoint_)) dispatcher.dispatchTouch(TouchPhase::Moved, 0, at);
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, at);
    pressed_ = false;
    return true;
}

bool Driver::tap(const std::string& path) {
    Node* n = find(path);
    if (!n) return fail("no node at path " + path);
    // press(), release() and drag() accept a hidden node; a tap does not.
    if (!n->isVisibleInTree()) return fail("node " + path + " is hidden");
    Vec2 at = centreOf(*n);
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher.dispatchTouch(TouchPhase::Began, 0, at);
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, at);
    return true;
}

bool Driver::drag(const std::string& path, float dx, float dy) {
    Node* n = find(path);
    if (!n) return fail("no node at path " + path);
    Vec2 from = centreOf(*n);
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher.dispatchTouch(TouchPhase::Began, 0, from);
    // Several small moves, as a finger gives them.
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // With dx 50 the moves land at 5, 10 and so on up to 50, so the last one is already at the
        // end point.
        dispatcher.dispatchTouch(TouchPhase::Moved, 0, from + Vec2(dx * i / steps, dy * i / steps));
    }
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, from + Vec2(dx, dy));
    return true;
}

bool Driver::key(const std::string& name) {
    Director::getInstance()->getEventDispatcher().dispatchKey(name);
    return true;
}

std::string Driver::dumpJson() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return "null\n";
    JsonWriter json;
    dumpNode(*scene, json);
    return json.str() + "\n";
}

namespace {

// A script line cannot hold a line break: expected texts write it as \n (and a
// backslash as \\).
std::string unescapeLineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Other backslashes stay as written, also one at the end of the text. Skipping the second
        // character keeps an escaped backslash followed by n from turning into a line break.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The reverse of unescapeLineBreaks(), so a failure message shows text in the notation a script
// uses and keeps to one line.
std::string escapeLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

// Output files of a run may name a folder that does not exist yet (out/shot.png).
void makeParentFolder(const std::string& file) {
    std::error_code ec;
    // A bare file name has no parent and needs no folder. An error here is not reported, since the
    // write that follows fails and says so.
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

}  // namespace

bool Driver::dump(const std::string& file) {
    makeParentFolder(file);
    if (!writeFile(file, dumpJson())) return fail("cannot write " + file);
    return true;
}

bool Driver::screenshot(const std::string& file) {
    Director* d = Director::getInstance();
    if (!d->getRenderer()) return fail("no renderer to take a screenshot with");
    // The capture has to be asked for before the frame is drawn and saved after it. mainLoop() is
    // not called, so game time stands still.
    d->getRenderer()->captureNextFrame();
    d->drawScene();
    makeParentFolder(file);
    if (!d->getRenderer()->saveScreenshot(file)) return fail("cannot write screenshot " + file);
    return true;
}

bool Driver::execute(const std::string& rawLine, int lineNumber) {
    lineNumber_ = lineNumber;
    misused_ = false;
    std::string line = rawLine;
    // Only a # that comes first makes a comment; in "expect-text score #1" it belongs to the text.
    if (size_t hash = line.find('#'); hash != std::string::npos && line.find_first_not_of(" \t") == hash) line.clear();
    std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    command_ = restOfLine(line, 0);
    const std::string& cmd = words[0];
    // Each command takes exactly its words (expect-text: the rest of the line); a stray
    // extra word is a typo, never silently ignored.
    auto takes = [&](size_t n) { return words.size() == n + 1; };
    auto decimal = [](const std::string& s, double min, double max, double& out) {
        auto v = parseDecimal(s, min, max);
        if (v) out = *v;
        return v.has_value();
    };
    trace("driver", TraceFields().add("line", lineNumber).add("command", command_));

    if (cmd == "seed") {
        // takes() comes first because words[1] exists only when it holds. The upper limit is the
        // largest uint32_t, so the cast below loses nothing.
        auto n = takes(1) ? parseInteger(words[1], 0, 4294967295LL) : std::nullopt;
        if (!n) return misuse("seed needs a whole number from 0 to 4294967295");
        seedRandom(static_cast<uint32_t>(*n));
        return true;
    }
    if (cmd == "advance") {
        double s = 0;
        constexpr double kLongestAdvance = 24 * 3600;  // a day of game time in one command
        if (!takes(1) || !decimal(words[1], 0, kLongestAdvance, s)) {
            return misuse("advance needs seconds, from 0 to 86400");
        }
        advance(s);
        return true;
    }
    if (cmd == "tap") return takes(1) ? tap(words[1]) : misuse("tap needs a path");
    if (cmd == "press") return takes(1) ? press(words[1]) : misuse("press needs a path");
    if (cmd == "release") return takes(1) ? release(words[1]) : misuse("release needs a path");
    if (cmd == "drag") {
        double dx = 0, dy = 0;
        constexpr double kFarthest = 100000;  // design pixels
        if (!takes(3) || !decimal(words[2], -kFarthest, kFarthest, dx) || !decimal(words[3], -kFarthest, kFarthest, dy)) {
            return misuse("drag needs PATH DX DY (pixels from -100000 to 100000)");
        }
        return drag(words[1], static_cast<float>(dx), static_cast<float>(dy));
    }
    if (cmd == "key") return takes(1) ? key(words[1]) : misuse("key needs a name");
    if (cmd == "expect-visible" || cmd == "expect-hidden") {
        if (!takes(1)) return misuse(cmd + " needs a path");
        Node* n = find(words[1]);
        // A missing node counts as not shown, so expect-hidden passes for it while expect-visible
        // fails with its own message.
        bool shown = n && n->isVisibleInTree();
        if (cmd == "expect-visible" && !shown) return fail(n ? "found it, but hidden" : "no node at that path");
        if (cmd == "expect-hidden" && shown) return fail("found it visible");
        return true;
    }
    if (cmd == "expect-text") {
        // More words are allowed, as the text may hold spaces; a path alone expects an empty text.
        if (words.size() < 2) return misuse("expect-text needs a path");
        Node* n = find(words[1]);
        if (!n) return fail("no node at that path");
        std::string want = unescapeLineBreaks(restOfLine(line, 2));
        std::string got = textOf(*n);
        if (got != want) return fail("found text \"" + escapeLineBreaks(got) + "\"");
        return true;
    }
    if (cmd == "expect-anim") {
        if (!takes(2)) return misuse("expect-anim needs PATH NAME");
        Node* n = find(words[1]);
        if (!n) return fail("no node at that path");
        std::string got = describeNode(*n).animation;
        if (got != words[2]) return fail("found animation \"" + got + "\"");
        return true;
    }
    if (cmd == "dump") return takes(1) ? dump(words[1]) : misuse("dump needs a file");
    if (cmd == "screenshot") return takes(1) ? screenshot(words[1]) : misuse("screenshot needs a file");
    if (cmd == "echo") {
        // A line for whoever runs the script, at once: a benchmark times the start-up to it.
        std::printf("%s\n", restOfLine(line, 1).c_str());
        std::fflush(stdout);
        return true;
    }
    if (cmd == "quit") {
        if (!takes(0)) return misuse("quit takes nothing more");
        // Only marks the end; runScript() stops before it reads the next line.
        quit_ = true;
        return true;
    }
    return misuse("unknown command " + cmd);
}

int Driver::runScript(std::istream& in, const std::string& scriptName) {
    int lineNumber = 0;
    // quit_ is tested before getline(), so nothing more is taken from the input after quit. It is
    // never cleared here, so a Driver that has quit runs no further script.
    for (std::string line; !quit_ && std::getline(in, line);) {
        ++lineNumber;
        if (!execute(line, lineNumber)) {
            std::fprintf(stderr, "%s: %s\n", scriptName.c_str(), error_.c_str());
            return misused_ ? 2 : 1;
        }
    }
    return 0;
}

int runDriverScript(const std::string& file) {
    Driver driver;
    if (file == "-") return driver.runScript(std::cin, "stdin");
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(file, ec)) in.open(file);
    if (!in) {
        log(LogLevel::Error, "cannot open script %s", file.c_str());
        return 2;
    }
    return driver.runScript(in, file);
}

}  // namespace bw
