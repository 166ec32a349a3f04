#include "engine/platform/preferences.h"

#include <charconv>
#include <vector>

#include "engine/core/log.h"

namespace canopy::platform {
namespace {

constexpr std::string_view kHeader = "canopy-preferences 1";

bool storableKey(std::string_view key) { return key.find_first_of("\t\r\n") == std::string_view::npos; }

// Keeps log lines about a damaged file short and printable.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    if (text.size() > 40) out += "...";
    return out;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, Writer writer)
    : file_(std::move(file)), writer_(std::move(writer)) {
    if (!writer_) writer_ = [](const std::string& p, std::span<const std::uint8_t> b) { return writeFileAtomically(p, b); };
    load();
}

Preferences::~Preferences() { flush(); }

std::string Preferences::encode(const std::map<std::string, std::int32_t, std::less<>>& values) {
    std::string text(kHeader);
    text += '\n';
    for (auto& [key, value] : values) {
        text += key;
        text += '\t';
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

std::map<std::string, std::int32_t, std::less<>> Preferences::decode(std::string_view text, std::string_view fileName,
                                                                    std::vector<std::string>& damage) {
    std::map<std::string, std::int32_t, std::less<>> out;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++lineNo;
        const std::size_t end = text.find('\n', pos);
        const bool complete = end != std::string_view::npos;
        const std::string_view line = text.substr(pos, complete ? end - pos : std::string_view::npos);
        pos = complete ? end + 1 : text.size();
        auto problem = [&](const std::string& why) {
            damage.push_back(std::string(fileName) + " line " + std::to_string(lineNo) + ": " + why);
        };
        if (lineNo == 1 && complete && line == kHeader) continue;
        if (lineNo == 1 && line != kHeader) problem("no preferences header; reading the entries anyway");
        if (!complete) {
            problem("cut short (\"" + shown(line) + "\"), dropped");
            break;
        }
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) {
            problem("not a key and a value (\"" + shown(line) + "\"), dropped");
            continue;
        }
        const std::string_view key = line.substr(0, tab);
        const std::string_view number = line.substr(tab + 1);
        std::int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec != std::errc() || ptr != number.data() + number.size() || number.empty() || key.find('\r') != std::string_view::npos) {
            problem("the value of \"" + shown(key) + "\" is not a 32-bit whole number (\"" + shown(number) + "\"), dropped");
            continue;
        }
        out[std::string(key)] = value;
    }
    return out;
}

void Preferences::load() {
    const ReadResult read = readFile(file_.string(), 64 * 1024);
    if (read.status == ReadStatus::notFound) return;
    if (!read) {
        logError("preferences: " + read.error + "; starting with no stored values");
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    std::vector<std::string> damage;
    values_ = decode(text, file_.string(), damage);
    for (auto& d : damage) logError("preferences: " + d);
    if (!damage.empty()) {
        // Keep the damaged file for a look, then write the good entries back.
        const std::string copy = file_.string() + ".damaged";
        if (const WriteResult w = writer_(copy, read.bytes); !w) logError("preferences: " + w.error);
        dirty_ = true;
    }
}

std::int32_t Preferences::get(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Preferences::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::set(std::string_view key, std::int32_t value) {
    if (!storableKey(key)) {
        logError("preferences: the key \"" + shown(key) + "\" has a tab or line break and cannot be stored");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;  // set every frame by some menus
    values_[std::string(key)] = value;
    dirty_ = true;
    failed_ = false;
}

void Preferences::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
    failed_ = false;
}

void Preferences::eraseAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
    failed_ = false;
}

bool Preferences::flush() {
    if (!dirty_) return true;
    const std::string text = encode(values_);
    const WriteResult w = writer_(file_.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!w) {
        logError("preferences: " + w.error);
        failed_ = true;
        return false;
    }
    dirty_ = false;
    failed_ = false;
    return true;
}

}  // namespace canopy::platform
