#pragma once
// The store's last good generation: a checked copy of the committed file kept beside it, replaced
// whole (written aside, checked, synced, renamed), so a crash leaves the old copy or the new one.
#include <sqlite3.h>

#include <optional>
#include <string>

namespace engine::backup {

// "<store>.backup"
std::string pathFor(const std::string& storePath);

// Copies the committed state of `db` as the store's last good generation, once the copy passes
// SQLite's quick check, every row's checksum and names `generation`. False, with the reason, when
// it does not: the previous copy is then kept.
bool keep(sqlite3* db, const std::string& storePath, long long generation, std::string* why);

// Removes a copy a crash left half made.
void removeLeftovers(const std::string& storePath);

// Opens the copy read only, without locks or logs (it is never written in place); null when there is none.
sqlite3* openCopy(const std::string& storePath);
// Opens any store file so: what its log holds is not seen. Null when it cannot be read.
sqlite3* openImmutable(const std::string& path);

// The generation a store file names (its user version).
std::optional<long long> generationOf(sqlite3* db);

// The lineage a store file names (its application id): its copies name the same, another file another.
std::optional<long long> lineageOf(sqlite3* db);
// A new lineage, never 0.
long long newLineage();
// The lineage also kept in a table of its own, where a damaged header cannot take it along.
constexpr const char* kCreateLineage =
    "CREATE TABLE IF NOT EXISTS store_lineage(id INTEGER PRIMARY KEY CHECK (id = 1), lineage INTEGER NOT NULL)";
std::string recordLineage(long long lineage);  // the SQL that keeps it there
std::optional<long long> recordedLineage(sqlite3* db);

// The rows of its table.
std::optional<long long> rowCount(sqlite3* db);

}  // namespace engine::backup
