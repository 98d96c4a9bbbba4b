/*
 * Forwards each call to a RapidJSON writer that appends to a string buffer, returning the object
 * itself so that calls chain. Commas and colons come from the writer's own nesting state, so keys,
 * values and begin/end pairs must arrive in valid JSON order.
 */
#include "engine/base/JsonWriter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace bw {

// The buffer must be declared before the writer, which is constructed on it and holds on to it.
struct JsonWriter::Impl {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer{buffer};
};

JsonWriter::JsonWriter() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
JsonWriter::~JsonWriter() = default;

JsonWriter& JsonWriter::beginObject() {
    impl_->writer.StartObject();
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    impl_->writer.EndObject();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    impl_->writer.StartArray();
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    impl_->writer.EndArray();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    impl_->writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()), true);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    impl_->writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()), true);
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    impl_->writer.Bool(b);
    return *this;
}

JsonWriter& JsonWriter::value(long long n) {
    impl_->writer.Int64(n);
    return *this;
}

JsonWriter& JsonWriter::number(double v, const char* format) {
    if (!std::isfinite(v)) {
        impl_->writer.Null();
        return *this;
    }
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    // The text goes out unquoted and unchecked, so `format` must print a valid JSON number.
    impl_->writer.RawValue(text, std::strlen(text), rapidjson::kNumberType);
    return *this;
}

std::string JsonWriter::str() const { return {impl_->buffer.GetString(), impl_->buffer.GetSize()}; }

}  // namespace bw
