#pragma once
// JSON text written by RapidJSON's writer (its quoting and escaping), for the trace, the
// driver's dumps and the analytics file:
//
//     JsonWriter w;
//     w.beginObject().key("t").number(1.5, "%.4f").key("kind").value("sound").endObject();
//     w.str();  // {"t":1.5000,"kind":"sound"}
#include <memory>
#include <string>
#include <string_view>

namespace bw {

class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int n) { return value(static_cast<long long>(n)); }
    JsonWriter& value(long long n);
    // A number printed with a printf format (our files keep "%.6g" or "%.4f" figures);
    // null when it is not finite.
    JsonWriter& number(double v, const char* format = "%.6g");
    // The text written so far.
    std::string str() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
