#pragma once
// Reading what is left of a damaged store file, for the store's open.
#include <sqlite3.h>

#include <functional>
#include <string>

namespace engine::salvage {

// Called with a statement standing on one readable row (key, type, value, crc). `newer`: the row is
// newer than any row of its key read before; otherwise a key's first row read is the one to keep.
using RowSink = std::function<void(sqlite3_stmt* row, bool newer)>;

// Whether "entries" has rows in the order written (a table with a rowid).
bool hasRowid(sqlite3* db);

// Whether "entries" keeps a checksum in each row (a crc column).
bool hasChecksums(sqlite3* db);

// Every row of "entries" in one scan; false when an error stopped it.
bool readAll(sqlite3* db, const RowSink& sink);

// Every row of the "entries" table that SQLite can still reach, key by key: the scans skip each
// damaged page by seeking past it, so only the rows on damaged pages are lost.
void readRows(sqlite3* db, const RowSink& sink);

// For a file whose header is unreadable: writes a copy at `copyPath` with a sound header in place
// of the first 100 bytes, choosing the page size that makes its table readable. False (and no copy
// left) when none does.
bool copyWithSoundHeader(const std::string& path, const std::string& copyPath);

}  // namespace engine::salvage
