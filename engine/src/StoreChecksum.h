#pragma once
// The checksum each stored row carries: a CRC32 of its key, type code and value, so that a value
// damaged on disk (SQLite keeps no checksums of its own) is found instead of read.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::checksum {

// One column's content as SQLite holds it: its storage class and its bytes.
class RowChecksum {
public:
    RowChecksum& integer(long long value);
    RowChecksum& real(double value);  // NaN counts as NULL: SQLite keeps it so
    RowChecksum& text(std::string_view value);
    RowChecksum& null();
    RowChecksum& column(sqlite3_value* value);
    uint32_t value() const;

private:
    RowChecksum& add(unsigned char storageClass, const void* bytes, size_t size);
    void append(const void* bytes, size_t size);
    // Rows are short: their bytes are gathered and summed in one call.
    unsigned long _crc = 0;
    unsigned char _buffer[256];
    size_t _used = 0;
};

// The checksum of a row read back: key, type and value in columns 0, 1 and 2.
uint32_t ofRow(sqlite3_stmt* row);

// Whether a row read back (key, type, value, crc) carries the checksum of its content.
bool matches(sqlite3_stmt* row);

// Registers entry_crc(key, type, value) on a connection, for migrations done in SQL.
bool registerFunction(sqlite3* db);

}  // namespace engine::checksum
