#include "StoreSalvage.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "SqliteStatements.h"

namespace engine::salvage {
namespace {

using sqlite::prepare;
using sqlite::Statement;

// Rows as (key, type, value, crc); a table from before checksums gives NULL for the crc.
std::string allRows(sqlite3* db) {
    return hasChecksums(db) ? "SELECT key, type, value, crc FROM entries" : "SELECT key, type, value, NULL FROM entries";
}
constexpr int kMaxDamagedRegions = 1000;
constexpr int kProbeSteps = 64;  // bits of precision when seeking the end of a damaged region

// One scan in key order: each row read goes to the sink and `last` follows the keys read. True when
// the scan reached its end, false when an error stopped it.
bool scan(sqlite3* db, const std::string& sql, std::initializer_list<const std::string*> bounds, const RowSink& sink,
          bool newer, std::optional<std::string>* last) {
    Statement statement = prepare(db, sql.c_str());
    if (!statement) return false;
    int column = 1;
    for (const std::string* bound : bounds) sqlite::bindText(statement.get(), column++, *bound);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sink(statement.get(), newer);
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        if (last && key) *last = std::string(key, static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
    }
    return step == SQLITE_DONE;
}

// Whether a seek to the first key at or after `from` reaches a readable row (or the end).
bool seekReads(sqlite3* db, const std::string& from, const std::string& top) {
    Statement statement =
        prepare(db, "SELECT key, type, value FROM entries WHERE key >= ?1 AND key < ?2 ORDER BY key LIMIT 1");
    if (!statement) return false;
    sqlite::bindText(statement.get(), 1, from);
    sqlite::bindText(statement.get(), 2, top);
    const int step = sqlite3_step(statement.get());
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

// A text strictly between a and b (a < b) in byte order: their mean as base-256 fractions.
std::optional<std::string> between(const std::string& a, const std::string& b) {
    const size_t length = std::max(a.size(), b.size()) + 1;
    std::vector<unsigned> sum(length + 1, 0);
    unsigned carry = 0;
    for (size_t i = length; i-- > 0;) {
        const unsigned total = (i < a.size() ? static_cast<unsigned char>(a[i]) : 0u) +
                               (i < b.size() ? static_cast<unsigned char>(b[i]) : 0u) + carry;
        sum[i + 1] = total & 0xffu;
        carry = total >> 8;
    }
    sum[0] = carry;
    std::string mean(length, '\0');
    unsigned remainder = sum[0];
    for (size_t i = 1; i <= length; ++i) {
        const unsigned value = remainder * 256u + sum[i];
        mean[i - 1] = static_cast<char>(value / 2u);
        remainder = value % 2u;
    }
    if (!(a < mean && mean < b)) return std::nullopt;
    return mean;
}

void writeBigEndian(std::string& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

// The 100-byte header of a plain UTF-8 database of this page size, in rollback mode, whose size is
// taken from the file.
void writeSoundHeader(std::string& bytes, uint32_t pageSize) {
    std::fill(bytes.begin(), bytes.begin() + 100, '\0');
    std::memcpy(&bytes[0], "SQLite format 3", 16);  // with its terminating zero
    writeBigEndian(bytes, 16, pageSize == 65536 ? 1 : pageSize, 2);
    bytes[18] = 1;  // write and read version: rollback journal
    bytes[19] = 1;
    bytes[21] = 64;  // payload fractions, fixed by the format
    bytes[22] = 32;
    bytes[23] = 32;
    writeBigEndian(bytes, 24, 1, 4);  // change counter; differs from "version valid for", so the size is computed
    writeBigEndian(bytes, 40, 1, 4);  // schema cookie
    writeBigEndian(bytes, 44, 4, 4);  // schema format
    writeBigEndian(bytes, 56, 1, 4);  // UTF-8
    writeBigEndian(bytes, 96, SQLITE_VERSION_NUMBER, 4);
}

}  // namespace

bool hasRowid(sqlite3* db) { return prepare(db, "SELECT rowid FROM entries LIMIT 0") != nullptr; }

bool hasChecksums(sqlite3* db) { return prepare(db, "SELECT crc FROM entries LIMIT 0") != nullptr; }

bool readAll(sqlite3* db, const RowSink& sink) { return scan(db, allRows(db), {}, sink, true, nullptr); }

void readRows(sqlite3* db, const RowSink& sink) {
    const std::string all = allRows(db);
    if (hasRowid(db)) {
        // Rows in the order written: forwards to the damage, then backwards from the end to it.
        if (!scan(db, all + " ORDER BY rowid", {}, sink, true, nullptr))
            scan(db, all + " ORDER BY rowid DESC", {}, sink, false, nullptr);
        return;
    }
    std::optional<std::string> low, high;
    if (scan(db, all + " ORDER BY key", {}, sink, false, &low)) return;
    scan(db, all + " ORDER BY key DESC", {}, sink, false, &high);
    // Between the first and the last damage: seek the lowest key past each damaged region (a seek
    // into the region fails, one past it reads), then read back down to the damage and on up to the next.
    const std::string top = high ? *high : std::string((low ? low->size() : 0) + 16, '\xff');
    std::string from = low.value_or("");
    for (int region = 0; region < kMaxDamagedRegions; ++region) {
        std::string failing = from;
        std::string reading = top;
        for (int step = 0; step < kProbeSteps; ++step) {
            const std::optional<std::string> middle = between(failing, reading);
            if (!middle) break;
            (seekReads(db, *middle, top) ? reading : failing) = *middle;
        }
        if (reading == top) return;
        scan(db, all + " WHERE key < ?1 AND key > ?2 ORDER BY key DESC", {&reading, &from}, sink, false,
             nullptr);
        std::optional<std::string> last;
        if (scan(db, all + " WHERE key >= ?1 AND key < ?2 ORDER BY key", {&reading, &top}, sink, false,
                 &last) ||
            !last || *last <= from) {
            return;
        }
        from = *last;
    }
}

bool copyWithSoundHeader(const std::string& path, const std::string& copyPath) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (uint32_t pageSize : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u}) {
        if (bytes.size() < 2 * pageSize || bytes.size() % pageSize != 0) continue;
        writeSoundHeader(bytes, pageSize);
        {
            std::ofstream out(copyPath, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) break;
        }
        sqlite3* db = nullptr;
        bool readable = false;
        if (sqlite3_open_v2(copyPath.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            Statement statement = prepare(db, "SELECT key, type, value FROM entries LIMIT 1");
            const int step = statement ? sqlite3_step(statement.get()) : SQLITE_ERROR;
            readable = step == SQLITE_ROW || step == SQLITE_DONE;
        }
        sqlite3_close_v2(db);
        if (readable) return true;
    }
    std::error_code error;
    std::filesystem::remove(copyPath, error);
    return false;
}

}  // namespace engine::salvage
