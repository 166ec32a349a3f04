#pragma once
// The preferences store: 32-bit integers by text key, kept in a small text
// file in the data folder. Changes are held in memory and written (atomically)
// when flushed: the platform module flushes at the end of every frame that
// changed something, and the store flushes when it goes away.
//
// File format, one entry per line, each line ended by a newline:
//   canopy-preferences 1
//   <key>\t<value>
// A key is any text without tab, newline or carriage return; the value is a
// decimal 32-bit signed integer. A damaged line is dropped (and logged), the
// others are kept; a last line without its newline counts as damaged, since it
// may have been cut short.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/atomic_file.h"

namespace canopy::platform {

class Preferences {
public:
    // How the file is written; tests replace it to cut a write short.
    using Writer = std::function<WriteResult(const std::string& path, std::span<const std::uint8_t> bytes)>;

    // Reads the file if there is one; never throws.
    explicit Preferences(std::filesystem::path file, Writer writer = {});
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    std::int32_t get(std::string_view key, std::int32_t fallback) const;
    bool has(std::string_view key) const;
    // A key that cannot be stored (tab or line break in it) is refused and logged.
    void set(std::string_view key, std::int32_t value);
    void erase(std::string_view key);
    void eraseAll();

    // Writes the file if anything changed since the last write. A failed
    // write is logged and kept pending, so the next flush tries again.
    bool flush();
    bool pending() const { return dirty_; }
    // The last write failed and nothing changed since (no point retrying each frame).
    bool stuck() const { return failed_; }

    const std::filesystem::path& file() const { return file_; }
    const std::map<std::string, std::int32_t, std::less<>>& entries() const { return values_; }

    // The file's text for a set of entries, and the entries read back from a
    // text (problems go to `damage`, one line each). Used by the store and tests.
    static std::string encode(const std::map<std::string, std::int32_t, std::less<>>& values);
    static std::map<std::string, std::int32_t, std::less<>> decode(std::string_view text, std::string_view fileName,
                                                                  std::vector<std::string>& damage);

private:
    void load();

    std::filesystem::path file_;
    Writer writer_;
    std::map<std::string, std::int32_t, std::less<>> values_;
    bool dirty_ = false;
    bool failed_ = false;
};

}  // namespace canopy::platform
