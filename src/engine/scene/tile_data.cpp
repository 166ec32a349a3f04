/*
 * Decodes a tile layer's cells into one row-major grid of 32-bit ids. readTileGrid() settles the
 * grid's place and size first, from the layer itself or from its chunks, so that sizes are checked
 * before any cell memory is taken. It then passes each block of data to readCells(), which accepts
 * an id array or base64 text and unpacks compressed bytes through zlib or zstd. A failed step
 * stops the read and leaves its reason in `why`; the grid may then be half filled.
 */
#include "engine/scene/tile_data.h"

#include <algorithm>
#include <limits>

#include <zlib.h>
#include <zstd.h>

#include "engine/scene/files.h"

namespace canopy::scene {
namespace {

// A missing key and a value of the wrong type both give the fallback, so callers pass an
// impossible fallback, such as -1 for a width, where the value is required.
double number(const Json& j, const char* key, double fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<double>() : fallback;
}

// A whole number within [-limit, limit], or the fallback: bad data must not
// reach a conversion that overflows.
int whole(const Json& j, const char* key, int fallback, int limit = 1 << 20) {
    // The range is tested while the value is still a double, because converting an out-of-range
    // double to int is undefined. With the default limit 1048576 still passes and 1048577 gives
    // the fallback; a fraction is cut, 3.7 to 3.
    const double v = number(j, key, fallback);
    return v >= -limit && v <= limit ? static_cast<int>(v) : fallback;
}

std::string text(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// Appends the decoded bytes to `out`. Padding and line breaks are skipped wherever they stand, and
// any other character outside the alphabet fails the decode.
bool decodeBase64(const std::string& in, std::vector<std::uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    unsigned buffer = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=' || c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        const int v = value(c);
        if (v < 0) return false;
        // Each character adds six bits at the low end, and a byte leaves as soon as eight are
        // waiting. "AQAAAA==" carries 36 bits: the bytes 1, 0, 0, 0 come out and the last four
        // bits are dropped. Older bits shifted off the top were already written, and unsigned
        // overflow is well defined.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

// Inflates zlib or gzip data that must come to exactly `expected` bytes; more
// is damage, and is never allocated.
bool inflateExactly(const std::vector<std::uint8_t>& in, std::size_t expected, bool gzip, std::vector<std::uint8_t>& out) {
    // Adding 16 to the window bits makes zlib expect a gzip header instead of a zlib one.
    z_stream z{};
    if (inflateInit2(&z, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) return false;
    out.assign(expected + 1, 0);  // one spare byte shows data that runs long
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH asks for the whole stream in one call, so anything but Z_STREAM_END means damaged
    // or cut input, or output that did not fit. For 4 cells the buffer holds 17 bytes: a stream of
    // 17 ends normally but fails the size test, and a longer one never reaches its end.
    const int rc = inflate(&z, Z_FINISH);
    const std::size_t produced = out.size() - z.avail_out;
    inflateEnd(&z);
    out.resize(produced);
    return rc == Z_STREAM_END && produced == expected;
}

// Works like inflateExactly(): zstd reports an error when the output does not fit, and the spare
// byte catches data that is one byte too long.
bool unzstdExactly(const std::vector<std::uint8_t>& in, std::size_t expected, std::vector<std::uint8_t>& out) {
    out.assign(expected + 1, 0);
    const std::size_t n = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
    if (ZSTD_isError(n)) return false;
    out.resize(n);
    return n == expected;
}

// The gids of one block of tile data (a layer's or a chunk's).
bool readCells(const Json& data, const Json& layer, std::size_t count, std::vector<std::uint32_t>& out, std::string& why) {
    // The chunk loop passes the same vector each time, so the previous chunk's ids must go first.
    out.clear();
    if (data.is_array()) {
        for (const Json& g : data) {
            // The full 32-bit range is allowed because the high bits of an id can carry flags
            // beside the tile number.
            if (!g.is_number_integer() || g.get<long long>() < 0 || g.get<long long>() > 0xFFFFFFFFll) {
                why = "a tile id must be a whole number, not " + shortText(g);
                return false;
            }
            out.push_back(static_cast<std::uint32_t>(g.get<long long>()));
        }
    } else if (data.is_string()) {
        // Encoding and compression are read from the layer even when `data` belongs to a chunk.
        if (text(layer, "encoding") != "base64") {
            why = "tile data as text must be base64";
            return false;
        }
        std::vector<std::uint8_t> bytes;
        if (!decodeBase64(data.get<std::string>(), bytes)) {
            why = "the base64 tile data is damaged";
            return false;
        }
        const std::string compression = text(layer, "compression");
        if (!compression.empty()) {
            // The packed bytes move aside so that `bytes` can take the unpacked ones, and the code
            // below treats both cases alike.
            std::vector<std::uint8_t> packed = std::move(bytes);
            const std::size_t expected = count * 4;
            bool ok = false;
            if (compression == "zlib" || compression == "gzip") ok = inflateExactly(packed, expected, compression == "gzip", bytes);
            else if (compression == "zstd") ok = unzstdExactly(packed, expected, bytes);
            else {
                why = "unknown tile data compression \"" + compression + "\" (zlib, gzip and zstd are read)";
                return false;
            }
            if (!ok) {
                why = "the " + compression + " tile data is damaged or does not hold " + std::to_string(count) + " cells";
                return false;
            }
        }
        if (bytes.size() % 4) {
            why = "the base64 tile data is damaged";
            return false;
        }
        // The lowest byte comes first: 2, 1, 0, 0 gives 2 + 256 = 258. The top byte is widened to
        // unsigned before its shift, since 24 places could push an int into its sign bit.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
            out.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | static_cast<std::uint32_t>(bytes[i + 3]) << 24);
    } else {
        why = "the tile layer has no data";
        return false;
    }
    // Arrays and uncompressed base64 have had no length check until here; the chunk copy indexes
    // by this count and relies on it.
    if (out.size() != count) {
        why = "the tile data has " + std::to_string(out.size()) + " cells where " + std::to_string(count) + " are expected";
        return false;
    }
    return true;
}

}  // namespace

bool readTileGrid(const Json& layer, TileGrid& out, std::string& why) {
    int& left = out.left;
    int& top = out.top;
    int& width = out.width;
    int& height = out.height;
    std::vector<std::uint32_t>& cells = out.cells;
    auto fail = [&](const char* text) {
        why = text;
        return false;
    };
    if (layer.contains("chunks") && layer["chunks"].is_array()) {
        // An infinite map: the chunks' bounding box becomes the grid.
        int right = std::numeric_limits<int>::min(), bottom = right;
        // Starting from the opposite extremes lets the first chunk set all four edges.
        left = top = std::numeric_limits<int>::max();
        for (const Json& c : layer["chunks"]) {
            const int x = whole(c, "x", 0), y = whole(c, "y", 0);
            const int w = whole(c, "width", -1), h = whole(c, "height", -1);
            if (w < 0 || h < 0 || w > 4096 || h > 4096) return fail("a chunk has a bad size");
            // Positions are limited by whole() and sizes to 4096, so these sums cannot overflow.
            // Chunks of 16x16 at x -16 and 0 give left -16, right 16 and a width of 32.
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + w), bottom = std::max(bottom, y + h);
        }
        if (right > left && bottom > top) {
            width = right - left, height = bottom - top;
            // The product is taken in 64 bits; the limit is 16777216 cells, as many as 4096 x
            // 4096.
            if (static_cast<long long>(width) * height > (1 << 24)) return fail("the layer is too large");
            // Cells that no chunk covers stay 0.
            cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            std::vector<std::uint32_t> chunk;
            for (const Json& c : layer["chunks"]) {
                // Makes the chunk's position relative to the grid: with left at -16, a chunk at x
                // 0 starts in column 16. Where chunks overlap, the later one wins.
                const int x = whole(c, "x", 0) - left, y = whole(c, "y", 0) - top;
                const int w = whole(c, "width", 0), h = whole(c, "height", 0);
                if (!readCells(c.value("data", Json()), layer, static_cast<std::size_t>(w) * static_cast<std::size_t>(h), chunk, why))
                    return false;
                for (int r = 0; r < h; ++r)
                    for (int col = 0; col < w; ++col)
                        cells[static_cast<std::size_t>(y + r) * width + static_cast<std::size_t>(x + col)] =
                            chunk[static_cast<std::size_t>(r) * w + static_cast<std::size_t>(col)];
            }
        } else {
            // No chunk covers any area, so the starting extremes must not remain as the grid's
            // position.
            left = top = 0;
        }
    } else {
        // A missing size becomes -1 and fails the check below, while a size of 0 is accepted.
        width = whole(layer, "width", -1), height = whole(layer, "height", -1);
        if (width < 0 || height < 0 || static_cast<long long>(width) * height > (1 << 24))
            return fail("the tile layer needs a width and height");
        if (!readCells(layer.value("data", Json()), layer, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), cells, why))
            return false;
    }
    return true;
}

}  // namespace canopy::scene
