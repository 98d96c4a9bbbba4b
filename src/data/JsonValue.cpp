#include "data/JsonValue.h"

#include <cjson/cJSON.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace jsonvalue {

std::string printed(const cJSON* item) {
    if (!item) return {};
    char* text = cJSON_PrintUnformatted(item);
    if (!text) return {};
    std::string out(text);
    cJSON_free(text);
    return out;
}

namespace {

// A whole number in int range prints as its plain decimal digits, so converting the printed
// text gives the number itself; the load skips printing such values (most of the data).
bool isPlainInteger(const cJSON* item) {
    return cJSON_IsNumber(item) && item->valuedouble >= INT_MIN && item->valuedouble <= INT_MAX &&
           item->valuedouble == static_cast<double>(item->valueint);
}

// A string with nothing to escape prints as itself between quotes.
bool printsVerbatim(const cJSON* item) {
    if (!cJSON_IsString(item) || !item->valuestring) return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(item->valuestring); *p; ++p) {
        if (*p < 0x20 || *p == '"' || *p == '\\') return false;
    }
    return true;
}

}  // namespace

bool fitsInt(const cJSON* item) {
    if (!cJSON_IsNumber(item)) return true;
    double whole = std::trunc(item->valuedouble);
    return whole >= INT_MIN && whole <= INT_MAX;
}

int toInt(const cJSON* item) {
    if (isPlainInteger(item)) return item->valueint;
    if (!fitsInt(item)) return 0;
    return std::atoi(printed(item).c_str());
}

float toFloat(const cJSON* item) {
    if (isPlainInteger(item)) return static_cast<float>(item->valueint);
    return static_cast<float>(std::atof(printed(item).c_str()));
}

std::string toText(const cJSON* item) {
    if (printsVerbatim(item)) return item->valuestring;
    std::string text = printed(item);
    if (text.size() < 2) return {};
    return text.substr(1, text.size() - 2);
}

}  // namespace jsonvalue

RowReader::RowReader(const char* file, int row, const cJSON* object, std::vector<RowProblem>* sink)
    : file_(file), row_(row), object_(object), sink_(sink) {}

void RowReader::fail(const char* key, const std::string& message) {
    if (sink_) {
        sink_->push_back({key ? key : "", message});
    } else if (ok_) {
        if (key && *key) {
            bw::log(bw::LogLevel::Error, "%s.json row %d \"%s\": %s", file_, row_, key, message.c_str());
        } else {
            bw::log(bw::LogLevel::Error, "%s.json row %d: %s", file_, row_, message.c_str());
        }
    }
    ok_ = false;
}

namespace {

// cJSON_GetObjectItem's rule (the first member whose name equals `key` ignoring ASCII case)
// without a library call and two tolower calls per character: rows are read key by key.
const cJSON* memberNamed(const cJSON* object, const char* key) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (const cJSON* member = object->child; member; member = member->next) {
        const auto* a = reinterpret_cast<const unsigned char*>(key);
        const auto* b = reinterpret_cast<const unsigned char*>(member->string);
        if (!b) continue;
        while (*a && lower(*a) == lower(*b)) ++a, ++b;
        if (*a == '\0' && *b == '\0') return member;
    }
    return nullptr;
}

}  // namespace

const cJSON* RowReader::item(const char* key) {
    if (!cJSON_IsObject(object_)) {
        if (ok_) fail("", "the row is not a JSON object");
        ok_ = false;
        return nullptr;
    }
    const cJSON* found = memberNamed(object_, key);
    if (!found) fail(key, "missing");
    return found;
}

int RowReader::getInt(const char* key) {
    const cJSON* found = item(key);
    if (!found) return 0;
    if (!jsonvalue::fitsInt(found)) {
        fail(key, jsonvalue::printed(found) + " is outside the int range");
        return 0;
    }
    return jsonvalue::toInt(found);
}

float RowReader::getFloat(const char* key) {
    const cJSON* found = item(key);
    return found ? jsonvalue::toFloat(found) : 0.0f;
}

std::string RowReader::getText(const char* key) {
    const cJSON* found = item(key);
    return found ? jsonvalue::toText(found) : std::string();
}

void RowReader::checkRange(const char* key, int value, int low, int high) {
    if (value >= low && value <= high) return;
    fail(key, std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
}
