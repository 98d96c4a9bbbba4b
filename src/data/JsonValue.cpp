#include "data/JsonValue.h"

#include <cjson/cJSON.h>

#include <climits>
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

int toInt(const cJSON* item) {
    if (isPlainInteger(item)) return item->valueint;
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

RowReader::RowReader(const char* file, int row, const cJSON* object)
    : file_(file), row_(row), object_(object) {}

const cJSON* RowReader::item(const char* key) {
    const cJSON* found = cJSON_IsObject(object_) ? cJSON_GetObjectItem(object_, key) : nullptr;
    if (!found && ok_) {
        bw::log(bw::LogLevel::Error, "%s.json row %d: missing key \"%s\"; row skipped", file_, row_,
                key);
    }
    if (!found) ok_ = false;
    return found;
}

int RowReader::getInt(const char* key) {
    const cJSON* found = item(key);
    return found ? jsonvalue::toInt(found) : 0;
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
    if (ok_) {
        bw::log(bw::LogLevel::Error, "%s.json row %d: \"%s\" = %d is outside %d to %d; row skipped",
                file_, row_, key, value, low, high);
    }
    ok_ = false;
}
