#pragma once
// How values of the game-data files are read: a value is printed back to unformatted JSON
// text and that text converted, so numbers read in full, integer members drop a fraction,
// strings keep their escapes, and a value of the wrong kind reads as 0.
#include <string>

struct cJSON;

namespace jsonvalue {

// The value printed back as unformatted JSON text; empty for nullptr.
std::string printed(const cJSON* item);
// atoi of the printed value (2.5 reads 2, "5" reads 0).
int toInt(const cJSON* item);
// atof of the printed value, narrowed to float.
float toFloat(const cJSON* item);
// The printed value without its first and last characters (a string's quotes); escape
// sequences stay as written. Empty when the printed text is shorter than two characters.
std::string toText(const cJSON* item);

}  // namespace jsonvalue

// Reads the keys of one row of a data file, remembering the first problem. Lookups are
// case-insensitive. A missing key or a value outside its table marks the row bad and logs
// one line naming the file, the row and the key.
class RowReader {
public:
    RowReader(const char* file, int row, const cJSON* object);

    // The converted value of `key`; 0 (or empty) and the row marked bad when it is missing.
    int getInt(const char* key);
    float getFloat(const char* key);
    std::string getText(const char* key);
    // Marks the row bad unless low <= value <= high.
    void checkRange(const char* key, int value, int low, int high);

    // True while no key was missing and no value out of range.
    bool ok() const { return ok_; }

private:
    const cJSON* item(const char* key);

    const char* file_;
    int row_;
    const cJSON* object_;
    bool ok_ = true;
};
