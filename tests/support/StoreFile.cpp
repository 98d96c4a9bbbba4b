/*
 * Looks up one integer in a store's kv table over a separate read-only SQLite connection; a failed
 * open, a failed query and a missing key all give nullopt.
 */
#include "support/StoreFile.h"

#include <sqlite3.h>

namespace bw::test {

std::optional<long long> storedValue(const std::string& path, const std::string& key, bool fileOnly) {
    const std::string name = fileOnly ? "file:" + path + "?immutable=1" : path;
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // Also needed after a failed open, which can still leave a handle to free.
    sqlite3_close_v2(db);
    return value;
}

}  // namespace bw::test
