#include "data/JsonTree.h"

#include <cjson/cJSON.h>
#include <locale.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// cJSON refuses containers nested deeper than this.
constexpr std::size_t kCjsonNestingLimit = 1000;
// cJSON reads at most this many characters of one number.
constexpr std::size_t kCjsonNumberLength = 63;

unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool equalFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(static_cast<unsigned char>(a[i])) != folded(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The value strtod gives for a number token, whatever the process's locale.
double numberValue(const char* token, std::size_t length) {
    // Whole numbers of up to 15 digits are exact in a double: no need for strtod.
    const bool minus = token[0] == '-';
    std::size_t i = minus ? 1 : 0;
    if (length - i <= 15) {
        std::int64_t whole = 0;
        std::size_t j = i;
        for (; j < length && token[j] >= '0' && token[j] <= '9'; ++j) whole = whole * 10 + (token[j] - '0');
        if (j == length) {
            double value = static_cast<double>(whole);
            return minus ? -value : value;
        }
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char copy[kCjsonNumberLength + 1];
    std::memcpy(copy, token, length);
    copy[length] = '\0';
    return strtod_l(copy, nullptr, cLocale);
}

// Counts a container's children and, for an object, whether their names all differ.
void finishContainer(JsonNode& node) {
    std::uint32_t hashes[32];
    std::uint32_t n = 0;
    bool distinct = node.kind == JsonKind::Object;
    for (const JsonNode* a = node.begin(); a != node.end(); a = a->next(), ++n) {
        if (!distinct) continue;
        if (n == 32) {
            distinct = false;  // long objects are simply searched
            continue;
        }
        for (std::uint32_t k = 0; k < n && distinct; ++k) {
            if (hashes[k] == a->keyHash) distinct = false;  // a collision only costs the fast path
        }
        hashes[n] = a->keyHash;
    }
    node.children = n;
    node.distinctKeys = distinct;
}

// Builds the node array from RapidJSON's reader events. Returning false stops the reader;
// the text then goes to cJSON, which has the last word.
struct TreeBuilder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
    std::vector<JsonNode>& nodes;
    std::vector<std::uint32_t> open;  // the containers not yet closed
    std::string_view key;
    std::uint32_t keyHash = 0;

    explicit TreeBuilder(std::vector<JsonNode>& out) : nodes(out) {}

    JsonNode& add(JsonKind kind) {
        JsonNode& node = nodes.emplace_back();
        node.kind = kind;
        node.setKey(key);
        node.keyHash = keyHash;
        key = {};
        keyHash = 0;
        return node;
    }
    bool Null() { return add(JsonKind::Null), true; }
    bool Bool(bool b) { return add(b ? JsonKind::True : JsonKind::False), true; }
    bool RawNumber(const char* token, rapidjson::SizeType length, bool) {
        if (length > kCjsonNumberLength || open.empty()) return false;
        add(JsonKind::Number).setNumber(numberValue(token, length));
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        add(JsonKind::String).setText(std::string_view(text, length));
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        key = std::string_view(text, length);
        keyHash = foldedKeyHash(key);
        return true;
    }
    bool startContainer(JsonKind kind) {
        if (open.size() + 1 >= kCjsonNestingLimit) return false;
        open.push_back(static_cast<std::uint32_t>(nodes.size()));
        add(kind);
        return true;
    }
    bool endContainer() {
        JsonNode& node = nodes[open.back()];
        node.size = static_cast<std::uint32_t>(nodes.size() - open.back());
        open.pop_back();
        finishContainer(node);
        return true;
    }
    bool StartObject() { return startContainer(JsonKind::Object); }
    bool EndObject(rapidjson::SizeType) { return endContainer(); }
    bool StartArray() { return startContainer(JsonKind::Array); }
    bool EndArray(rapidjson::SizeType) { return endContainer(); }
};

std::mutex& cjsonMutex() {
    static std::mutex mutex;
    return mutex;
}

// About one value per dozen bytes in the data files: one allocation, no regrowth.
std::size_t nodesFor(std::size_t textBytes) { return textBytes / 12 + 16; }

// Buffers JsonTree::prepareThread allocated and touched for this thread's next parse.
struct Scratch {
    std::vector<char> buffer;
    std::vector<JsonNode> nodes;
};
thread_local Scratch scratch;

}  // namespace

void JsonTree::prepareThread(std::size_t textBytes, const std::function<bool()>& stop) {
    // Both allocated first, so an early stop still leaves the parse one allocation each;
    // then touched a few pages at a time, the text first (it is written first).
    Scratch& s = scratch;
    s.buffer.reserve(textBytes + 1);
    s.nodes.reserve(nodesFor(textBytes));
    constexpr std::size_t kStep = 16 * 4096;
    const auto touch = [&stop](auto& v, std::size_t count, std::size_t step) {
        while (v.size() < count && !(stop && stop())) v.resize(std::min(count, v.size() + step));
        v.clear();
    };
    touch(s.buffer, s.buffer.capacity(), kStep);
    touch(s.nodes, s.nodes.capacity(), kStep / sizeof(JsonNode));
}

std::uint32_t foldedKeyHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ folded(static_cast<unsigned char>(c))) * 16777619u;
    return hash;
}

const JsonNode* JsonNode::member(std::string_view name, std::uint32_t* position) const {
    if (kind != JsonKind::Object) return nullptr;
    if (position && *position < children && distinctKeys && size == children + 1) {
        const JsonNode* guess = begin() + *position;
        if (equalFolded(guess->key(), name)) return guess;
    }
    const std::uint32_t hash = foldedKeyHash(name);
    std::uint32_t at = 0;
    for (const JsonNode* child = begin(); child != end(); child = child->next(), ++at) {
        if (child->keyHash == hash && equalFolded(child->key(), name)) {
            if (position) *position = at;
            return child;
        }
    }
    return nullptr;
}

int JsonNode::intValue() const {
    if (kind != JsonKind::Number) return 0;
    const double n = value_.number;
    if (n >= INT_MAX) return INT_MAX;
    if (n <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(n);
}

void JsonTree::CjsonDelete::operator()(cJSON* root) const { cJSON_Delete(root); }

bool JsonTree::parse(std::string_view text) {
    nodes_.clear();
    cjson_.reset();
    // A \u escape is the one spelling the two parsers decode differently (a lone low
    // surrogate, \u0000); such texts are rare, and cJSON reads them.
    Scratch prepared = std::exchange(scratch, Scratch{});
    if (text.find("\\u") == std::string_view::npos) {
        if (prepared.buffer.capacity() > text.size() && prepared.nodes.capacity() >= nodesFor(text.size())) {
            buffer_.swap(prepared.buffer);
            nodes_.swap(prepared.nodes);
        }
        buffer_.reserve(text.size() + 1);
        buffer_.assign(text.begin(), text.end());
        buffer_.push_back('\0');
        nodes_.reserve(nodesFor(text.size()));
        if (parseStrict()) return true;
    }
    buffer_.clear();
    return parseWithCjson(text);
}

bool JsonTree::parseStrict() {
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag |
                                rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag;
    TreeBuilder builder(nodes_);
    rapidjson::InsituStringStream stream(buffer_.data());
    rapidjson::Reader reader;
    if (reader.Parse<kFlags>(stream, builder).IsError()) {
        nodes_.clear();
        return false;
    }
    return true;
}

bool JsonTree::parseWithCjson(std::string_view text) {
    cJSON* root = nullptr;
    {
        std::lock_guard<std::mutex> lock(cjsonMutex());
        root = cJSON_ParseWithLength(text.data(), text.size());
    }
    if (!root) return false;
    cjson_.reset(root);
    addCjson(root, {});
    return true;
}

JsonTree JsonTree::fromCjson(const cJSON* root) {
    JsonTree tree;
    if (root) tree.addCjson(root, {});
    return tree;
}

void JsonTree::addCjson(const cJSON* item, std::string_view key) {
    const std::size_t index = nodes_.size();
    JsonNode& node = nodes_.emplace_back();
    node.setKey(key);
    node.keyHash = key.data() ? foldedKeyHash(key) : 0;
    if (cJSON_IsNull(item)) {
        node.kind = JsonKind::Null;
    } else if (cJSON_IsFalse(item)) {
        node.kind = JsonKind::False;
    } else if (cJSON_IsTrue(item)) {
        node.kind = JsonKind::True;
    } else if (cJSON_IsNumber(item)) {
        node.kind = JsonKind::Number;
        node.setNumber(item->valuedouble);
    } else if (cJSON_IsString(item)) {
        node.kind = JsonKind::String;
        node.setText(item->valuestring ? std::string_view(item->valuestring) : std::string_view());
    } else if (cJSON_IsArray(item) || cJSON_IsObject(item)) {
        node.kind = cJSON_IsArray(item) ? JsonKind::Array : JsonKind::Object;
        const bool object = node.kind == JsonKind::Object;
        for (const cJSON* child = item->child; child; child = child->next) {
            if (object && !child->string) continue;  // only a hand-built tree lacks a name
            addCjson(child, object ? std::string_view(child->string) : std::string_view());
        }
        nodes_[index].size = static_cast<std::uint32_t>(nodes_.size() - index);
        finishContainer(nodes_[index]);
    }
}
