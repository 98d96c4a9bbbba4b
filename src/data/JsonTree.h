#pragma once
// A parsed JSON text as one flat array of nodes, the form the game-data rows are read from.
//
// Parsing gives exactly the tree cJSON gives for the same text (the same texts accepted,
// the same numbers, strings and member order), several times faster and safe on any
// thread: the text goes through RapidJSON's strict reader first; a text it refuses, or one
// using what the two read differently (\u escapes, a root that is a bare number, nesting
// near cJSON's limit, numbers longer than cJSON reads), is parsed by cJSON instead, one
// parse at a time (cJSON records its errors in one process-wide place).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct cJSON;

enum class JsonKind : std::uint8_t { Null, False, True, Number, String, Array, Object };

// One value. A container's children follow it in the array, each child's subtree before
// the next child, so a subtree is a contiguous run of `size` nodes. Kept small (40 bytes):
// the data files make thousands of nodes, and every page of them is faulted in fresh.
struct JsonNode {
    JsonKind kind = JsonKind::Null;
    bool distinctKeys = false;  // an object whose member names all differ (ignoring case)
    std::uint32_t size = 1;     // nodes in this subtree, this one included
    std::uint32_t children = 0; // members or elements
    std::uint32_t keyHash = 0;  // of `key` with ASCII letters folded to lower case

    bool is(JsonKind k) const { return kind == k; }
    // A number's value, as strtod reads it; 0 for other kinds.
    double number() const { return kind == JsonKind::Number ? value_.number : 0; }
    // A string's bytes, up to a first NUL as cJSON keeps them; empty for other kinds.
    std::string_view text() const {
        return kind == JsonKind::String ? std::string_view(value_.text, textLength_) : std::string_view();
    }
    // The member's name inside an object.
    std::string_view key() const { return {key_, keyLength_}; }
    void setNumber(double n) { value_.number = n; }
    void setText(std::string_view s) {
        value_.text = s.data();
        textLength_ = static_cast<std::uint32_t>(s.size());
    }
    void setKey(std::string_view s) {
        key_ = s.data();
        keyLength_ = static_cast<std::uint32_t>(s.size());
    }

    // Children in order: for (auto* c = n.begin(); c != n.end(); c = c->next()).
    const JsonNode* begin() const { return this + 1; }
    const JsonNode* end() const { return this + size; }
    const JsonNode* next() const { return this + size; }
    // The first member whose name equals `name` ignoring ASCII letter case (cJSON's
    // lookup rule); nullptr when there is none or this is not an object. With `position`,
    // the member at that position (counted from 0) is tried first, which is all it takes
    // when the names are all distinct and the members are plain values; the position it
    // was found at is written back.
    const JsonNode* member(std::string_view name, std::uint32_t* position = nullptr) const;
    // cJSON's integer view of a number: the value cut to int, held to the int range.
    int intValue() const;

private:
    std::uint32_t keyLength_ = 0;
    std::uint32_t textLength_ = 0;
    const char* key_ = nullptr;
    union Value {
        double number;     // a Number's
        const char* text;  // a String's bytes
    } value_{0.0};
};
static_assert(sizeof(JsonNode) <= 40, "JsonNode grew: the node arrays fault in more pages");

// The hash JsonNode::keyHash holds, for a name.
std::uint32_t foldedKeyHash(std::string_view name);

class JsonTree {
public:
    // Parses `text`; false when cJSON would refuse it (then the tree is empty). Text after
    // a complete root value is ignored, as cJSON ignores it.
    bool parse(std::string_view text);
    // The tree of a value cJSON has parsed. Its strings stay in `root`, which must
    // outlive this tree.
    static JsonTree fromCjson(const cJSON* root);

    // Makes this thread's next parse of a text up to `textBytes` long faster: its buffers
    // are allocated and touched now (on a thread that is waiting for a text anyway), so
    // that parse finds its memory mapped in. Touching stops early once `stop` returns
    // true. The next parse on this thread takes them (or frees them, for a longer text).
    static void prepareThread(std::size_t textBytes, const std::function<bool()>& stop = nullptr);

    // The root value, or nullptr when nothing was parsed.
    const JsonNode* root() const { return nodes_.empty() ? nullptr : nodes_.data(); }

private:
    bool parseStrict();
    bool parseWithCjson(std::string_view text);
    void addCjson(const cJSON* item, std::string_view key);

    std::vector<char> buffer_;       // the text, parsed in place; strings point into it
    std::vector<JsonNode> nodes_;
    struct CjsonDelete {
        void operator()(cJSON* root) const;
    };
    std::unique_ptr<cJSON, CjsonDelete> cjson_;  // the tree a cJSON parse made; strings point into it
};
