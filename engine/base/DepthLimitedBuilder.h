#pragma once
// Builds a RapidJSON document from a reader's events and stops the reader once the text
// nests deeper than a limit, so the recursive reader (faster than the iterative one) never
// goes deeper than that, whatever the text.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>

namespace bw {

template <class Document>
class DepthLimitedBuilder {
public:
    DepthLimitedBuilder(Document& document, int limit) : document_(document), limit_(limit) {}

    // True once the text went past the limit (the document is then incomplete).
    bool stopped() const { return stopped_; }
    // The deepest nesting seen (objects and arrays).
    int deepest() const { return deepest_; }

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return document_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return document_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return document_.Key(s, n, copy); }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    bool enter() {
        if (++depth_ > limit_) {
            stopped_ = true;
            return false;
        }
        deepest_ = std::max(deepest_, depth_);
        return true;
    }

    Document& document_;
    const int limit_;
    int depth_ = 0;
    int deepest_ = 0;
    bool stopped_ = false;
};

}  // namespace bw
