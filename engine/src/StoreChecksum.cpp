/*
 * Computes a CRC32 over three values of a row, both from C++ and inside SQL, through the same
 * RowChecksum, so the two agree on the same values in the same order. Each value goes through add,
 * which puts its storage class and length ahead of its bytes; append gathers these in a buffer and
 * passes them to crc32 in larger stretches. value can be read at any point, as it includes the
 * pending bytes without changing the state.
 */
#include "StoreChecksum.h"

#include <array>
#include <cmath>
#include <cstring>

namespace engine::checksum {
namespace {

// Little-endian whatever the machine, so a file moved between machines keeps its checksums.
void littleEndian(uint64_t bits, unsigned char out[8]) {
    // The lowest byte goes first: 258 becomes 02 01 followed by six zero bytes.
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void entryCrc(sqlite3_context* context, int argc, sqlite3_value** argv) {
    RowChecksum crc;
    for (int i = 0; i < argc; ++i) crc.column(argv[i]);
    sqlite3_result_int64(context, crc.value());
}

// The CRC32 of zlib and PNG (reflected, polynomial 0xEDB88320), eight bytes a step: rows are short, and
// zlib's own routine spends more on setting up than on their bytes. Same values, so files keep theirs.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables makeTables() {
    Tables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n) {
        // Table t holds the effect of a byte followed by t zero bytes, which lets eight bytes be
        // looked up separately and joined by xor.
        for (size_t t = 1; t < 8; ++t) tables[t][n] = (tables[t - 1][n] >> 8) ^ tables[0][tables[t - 1][n] & 0xff];
    }
    return tables;
}

constexpr Tables kTables = makeTables();

unsigned long crc32(unsigned long previous, const unsigned char* bytes, size_t size) {
    // This inversion undoes the one at the end, so a result can be passed back as previous to
    // carry on; 0 starts afresh.
    uint32_t c = ~static_cast<uint32_t>(previous);
    for (; size >= 8; bytes += 8, size -= 8) {
        const uint32_t low = c ^ (static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                  static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
        // The earlier a byte stands in the group, the more bytes follow it and the higher its
        // table; the running value is mixed into the first four.
        c = kTables[7][low & 0xff] ^ kTables[6][(low >> 8) & 0xff] ^ kTables[5][(low >> 16) & 0xff] ^
            kTables[4][low >> 24] ^ kTables[3][bytes[4]] ^ kTables[2][bytes[5]] ^ kTables[1][bytes[6]] ^
            kTables[0][bytes[7]];
    }
    // The rest goes byte by byte: "123456789" takes one step of eight and one here, giving
    // 0xCBF43926.
    for (; size > 0; ++bytes, --size) c = kTables[0][(c ^ *bytes) & 0xff] ^ (c >> 8);
    return ~c;
}

}  // namespace

void RowChecksum::append(const void* bytes, size_t size) {
    // Flushing before a piece that would not fit keeps _used within the buffer. A piece larger
    // than the whole buffer is hashed directly, after the flush, so the byte order is kept.
    if (_used + size > sizeof _buffer) {
        _crc = crc32(_crc, _buffer, _used);
        _used = 0;
        if (size > sizeof _buffer) {
            _crc = crc32(_crc, static_cast<const unsigned char*>(bytes), size);
            return;
        }
    }
    // A null value comes with a null pointer, which memcpy must not be given even for size 0.
    if (size > 0) std::memcpy(_buffer + _used, bytes, size);
    _used += size;
}

uint32_t RowChecksum::value() const { return static_cast<uint32_t>(crc32(_crc, _buffer, _used)); }

RowChecksum& RowChecksum::add(unsigned char storageClass, const void* bytes, size_t size) {
    // Class and length first: ("ab", "c") and ("a", "bc") differ.
    unsigned char head[9];
    head[0] = storageClass;
    // For the text "ab" the head is the class, then 2 and seven zero bytes, so 11 bytes are hashed
    // in all.
    littleEndian(size, head + 1);
    append(head, sizeof head);
    append(bytes, size);
    return *this;
}

RowChecksum& RowChecksum::integer(long long value) {
    unsigned char bytes[8];
    littleEndian(static_cast<uint64_t>(value), bytes);
    return add(SQLITE_INTEGER, bytes, sizeof bytes);
}

RowChecksum& RowChecksum::real(double value) {
    // SQLite stores a NaN as NULL, so hashing it as null matches what is read back later.
    if (std::isnan(value)) return null();
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char bytes[8];
    littleEndian(bits, bytes);
    return add(SQLITE_FLOAT, bytes, sizeof bytes);
}

RowChecksum& RowChecksum::text(std::string_view value) { return add(SQLITE_TEXT, value.data(), value.size()); }

RowChecksum& RowChecksum::null() { return add(SQLITE_NULL, nullptr, 0); }

RowChecksum& RowChecksum::column(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: return integer(sqlite3_value_int64(value));
        case SQLITE_FLOAT: return real(sqlite3_value_double(value));
        case SQLITE_TEXT: {
            // The text is fetched before its length: the call may convert it to UTF-8, and the
            // byte count then belongs to that form.
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return text(std::string_view(bytes ? bytes : "", static_cast<size_t>(sqlite3_value_bytes(value))));
        }
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_value_blob(value);
            return add(SQLITE_BLOB, bytes, bytes ? static_cast<size_t>(sqlite3_value_bytes(value)) : 0);
        }
        default: return null();
    }
}

uint32_t ofRow(sqlite3_stmt* row) {
    RowChecksum crc;
    for (int i = 0; i < 3; ++i) crc.column(sqlite3_column_value(row, i));
    return crc.value();
}

bool matches(sqlite3_stmt* row) {
    // A checksum that is NULL or of another type counts as a mismatch, before the row is hashed at
    // all.
    return sqlite3_column_type(row, 3) == SQLITE_INTEGER && sqlite3_column_int64(row, 3) == ofRow(row);
}

bool registerFunction(sqlite3* db) {
    // Takes three arguments because ofRow hashes three columns. The deterministic flag tells
    // SQLite that equal arguments give equal results.
    return sqlite3_create_function_v2(db, "entry_crc", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, entryCrc,
                                      nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace engine::checksum
