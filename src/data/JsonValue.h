#pragma once
// How values of the game-data files are read: a value is printed back to unformatted JSON
// text (as cJSON prints it) and that text converted, so numbers read in full, integer
// members drop a fraction, strings keep their escapes, and a value of the wrong kind reads
// as 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/JsonTree.h"

class DataLog;

namespace jsonvalue {

// The value printed back as unformatted JSON text, exactly as cJSON_PrintUnformatted
// prints it; empty for nullptr.
std::string printed(const JsonNode* item);
// atoi of the printed value (2.5 reads 2, "5" reads 0); a number beyond the int range
// reads as 0 (see fitsInt).
int toInt(const JsonNode* item);
// False for a JSON number whose whole part lies outside the int range: converting it would
// wrap into a valid-looking value (4294967297 into 1), so its row is unusable. Anything
// else (other kinds read as 0) fits.
bool fitsInt(const JsonNode* item);
// atof of the printed value, narrowed to float.
float toFloat(const JsonNode* item);
// The printed value without its first and last characters (a string's quotes); escape
// sequences stay as written. Empty when the printed text is shorter than two characters.
std::string toText(const JsonNode* item);

}  // namespace jsonvalue

// One thing wrong with a row: the key (empty for the whole row) and what is wrong.
struct RowProblem {
    std::string key;
    std::string message;
};

// Reads the keys of one row of a data file, remembering the first problem. Lookups are
// case-insensitive. A missing key, an integer beyond the int range or a value outside its
// table marks the row bad. With a log, the first problem becomes one line naming the file,
// the row and the key; with a sink, every problem goes to the sink instead.
class RowReader {
public:
    // Where the keys of one file's rows were found, by the order they were asked for: rows
    // of a file list their keys alike, so the next row is looked up there first.
    using KeyPositions = std::vector<std::uint32_t>;

    RowReader(const char* file, int row, const JsonNode* object, DataLog& log, KeyPositions* positions = nullptr);
    RowReader(const char* file, int row, const JsonNode* object, std::vector<RowProblem>* sink);

    const char* file() const { return file_; }
    int row() const { return row_; }
    const JsonNode* object() const { return object_; }

    // The converted value of `key`; 0 (or empty) and the row marked bad when it is missing
    // or, for integers, beyond the int range.
    int getInt(const char* key);
    float getFloat(const char* key);
    std::string getText(const char* key);
    // Marks the row bad unless low <= value <= high.
    void checkRange(const char* key, int value, int low, int high);

    // Marks the row bad with a problem of the caller's own.
    void fail(const char* key, const std::string& message);

    // True while no key was missing and no value out of range.
    bool ok() const { return ok_; }

private:
    const JsonNode* item(const char* key);

    const char* file_;
    int row_;
    const JsonNode* object_;
    KeyPositions* positions_ = nullptr;
    std::size_t lookups_ = 0;  // keys asked for so far
    DataLog* log_ = nullptr;
    std::vector<RowProblem>* sink_ = nullptr;
    bool ok_ = true;
};
