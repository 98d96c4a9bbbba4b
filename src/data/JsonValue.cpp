/*
 * Converts parsed JSON nodes to int, float and text, and reads the fields of one table row with
 * error reporting. Conversions are defined by the value's printed JSON text, which atoi, atof or a
 * cut of the quotes then reads; plain integers and strings without escapes take shortcuts with the
 * same result. RowReader finds a key, converts its value and passes problems to fail(), which
 * writes to a log or a list and clears ok_. Getters return 0 or empty text on failure, so callers
 * must ask ok().
 */
#include "data/JsonValue.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/DataLog.h"

namespace jsonvalue {
namespace {

void printNumber(const JsonNode& item, std::string& out) {
    const double d = item.number();
    char text[32];
    if (std::isnan(d) || std::isinf(d)) {
        out += "null";
        return;
    }
    // 15 significant digits when they read back as the value (within an epsilon), else 17.
    std::snprintf(text, sizeof text, "%1.15g", d);
    // 0.1 survives 15 digits and stays "0.1". One third comes back about 3e-16 off, more than the
    // 7e-17 allowed, and is printed again with 17 digits, enough to restore any double.
    const double back = std::strtod(text, nullptr);
    const double largest = std::fmax(std::fabs(back), std::fabs(d));
    if (!(std::fabs(back - d) <= largest * DBL_EPSILON)) std::snprintf(text, sizeof text, "%1.17g", d);
    out += text;
}

void printString(std::string_view s, std::string& out) {
    out += '"';
    for (char ch : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the c < 32
        // test below, so they would be escaped as control characters.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 32) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    out += escape;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void print(const JsonNode& item, std::string& out) {
    switch (item.kind) {
        case JsonKind::Null: out += "null"; break;
        case JsonKind::False: out += "false"; break;
        case JsonKind::True: out += "true"; break;
        case JsonKind::Number: printNumber(item, out); break;
        case JsonKind::String: printString(item.text(), out); break;
        case JsonKind::Array:
        case JsonKind::Object: {
            const bool object = item.kind == JsonKind::Object;
            out += object ? '{' : '[';
            // next() steps over a child's whole subtree, so nested values are printed by the
            // recursion alone. An empty container has begin() equal to end() and prints as {} or
            // [].
            for (const JsonNode* child = item.begin(); child != item.end(); child = child->next()) {
                if (child != item.begin()) out += ',';
                if (object) {
                    printString(child->key(), out);
                    out += ':';
                }
                print(*child, out);
            }
            out += object ? '}' : ']';
            break;
        }
    }
}

// A whole number in int range prints as its plain decimal digits, so converting the printed
// text gives the number itself; the load skips printing such values (most of the data).
bool isPlainInteger(const JsonNode* item) {
    // 2.5 is cut to 2 by intValue and so differs. A null item gives false.
    return item && item->is(JsonKind::Number) && item->number() >= INT_MIN && item->number() <= INT_MAX &&
           item->number() == static_cast<double>(item->intValue());
}

// A string with nothing to escape prints as itself between quotes.
bool printsVerbatim(const JsonNode* item) {
    if (!item || !item->is(JsonKind::String)) return false;
    for (char ch : item->text()) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == '"' || c == '\\') return false;
    }
    return true;
}

}  // namespace

std::string printed(const JsonNode* item) {
    std::string out;
    if (item) print(*item, out);
    return out;
}

bool fitsInt(const JsonNode* item) {
    // A null item or another kind counts as fitting, because toInt can convert its text without
    // overflow.
    if (!item || !item->is(JsonKind::Number)) return true;
    double whole = std::trunc(item->number());
    return whole >= INT_MIN && whole <= INT_MAX;
}

int toInt(const JsonNode* item) {
    if (isPlainInteger(item)) return item->intValue();
    // atoi is undefined for values beyond int, so these give 0; getInt tests fitsInt itself first
    // in order to report them.
    if (!fitsInt(item)) return 0;
    return std::atoi(printed(item).c_str());
}

float toFloat(const JsonNode* item) {
    if (isPlainInteger(item)) return static_cast<float>(item->intValue());
    return static_cast<float>(std::atof(printed(item).c_str()));
}

// The slow path keeps escapes as printed: a line break inside the string comes back as a backslash
// and an n. The size test covers a null item, whose empty text would make substr throw.
std::string toText(const JsonNode* item) {
    if (printsVerbatim(item)) return std::string(item->text());
    std::string text = printed(item);
    if (text.size() < 2) return {};
    return text.substr(1, text.size() - 2);
}

}  // namespace jsonvalue

RowReader::RowReader(const char* file, int row, const JsonNode* object, DataLog& log, KeyPositions* positions)
    : file_(file), row_(row), object_(object), positions_(positions), log_(&log) {}

RowReader::RowReader(const char* file, int row, const JsonNode* object, std::vector<RowProblem>* sink)
    : file_(file), row_(row), object_(object), sink_(sink) {}

void RowReader::fail(const char* key, const std::string& message) {
    // A list receives every problem, the log just the first, which is why ok_ is cleared last.
    if (sink_) {
        sink_->push_back({key ? key : "", message});
    } else if (ok_ && log_) {
        if (key && *key) {
            log_->add(bw::LogLevel::Error, "%s.json row %d \"%s\": %s", file_, row_, key, message.c_str());
        } else {
            log_->add(bw::LogLevel::Error, "%s.json row %d: %s", file_, row_, message.c_str());
        }
    }
    ok_ = false;
}

const JsonNode* RowReader::item(const char* key) {
    if (!object_ || !object_->is(JsonKind::Object)) {
        if (ok_) fail("", "the row is not a JSON object");
        ok_ = false;
        return nullptr;
    }
    std::uint32_t* position = nullptr;
    if (positions_) {
        // Slot n remembers where lookup n last found its key: if "member" was second, the next row
        // tries position 1 first. A wrong guess costs a search, not a wrong value, since member()
        // compares the name.
        if (positions_->size() <= lookups_) positions_->resize(lookups_ + 1, 0);
        position = &(*positions_)[lookups_++];
    }
    const JsonNode* found = object_->member(key, position);
    if (!found) fail(key, "missing");
    return found;
}

int RowReader::getInt(const char* key) {
    const JsonNode* found = item(key);
    if (!found) return 0;
    // Most values are plain integers: nothing to check or print.
    if (jsonvalue::isPlainInteger(found)) return found->intValue();
    if (!jsonvalue::fitsInt(found)) {
        fail(key, jsonvalue::printed(found) + " is outside the int range");
        return 0;
    }
    return jsonvalue::toInt(found);
}

float RowReader::getFloat(const char* key) {
    const JsonNode* found = item(key);
    return found ? jsonvalue::toFloat(found) : 0.0f;
}

std::string RowReader::getText(const char* key) {
    const JsonNode* found = item(key);
    return found ? jsonvalue::toText(found) : std::string();
}

void RowReader::checkRange(const char* key, int value, int low, int high) {
    // Both bounds are allowed. The value is not clamped, so the caller still holds the bad number
    // after a failure.
    if (value >= low && value <= high) return;
    fail(key, std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
}
