#include "engine/core/json.h"

#include <algorithm>
#include <vector>

namespace canopy {
namespace {

using Json = nlohmann::json;

// Builds the value as nlohmann's own parser would (a repeated key keeps its
// last value), counting how deep it is while it reads.
class Builder {
public:
    Builder(Json& root, int depthLimit) : root_(root), limit_(depthLimit) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(std::string& k) {
        slot_ = &(*open_.back())[std::move(k)];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t offset, const std::string&, const Json::exception& e) {
        errorOffset = offset;
        errorText = e.what();
        return false;
    }

    bool tooDeep = false;
    std::size_t errorOffset = 0;
    std::string errorText;

private:
    // Where the next value goes; valid until the next value is read.
    Json* place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& container) {
        if (static_cast<int>(open_.size()) >= limit_) {
            tooDeep = true;
            return false;
        }
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    int limit_;
    std::vector<Json*> open_;
    Json* slot_ = nullptr;
};

// The byte where nesting first passes `limit` (the parser stopped there).
std::size_t offsetTooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// nlohmann's text without its "[json.exception...]" tag and its own position,
// and short enough to read (it quotes the offending token, which can be huge).
std::string plainReason(std::string what) {
    if (what.starts_with("[json.exception.")) {
        if (auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    }
    if (what.starts_with("parse error")) {
        if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    constexpr std::size_t kMax = 160;
    if (what.size() > kMax) what = what.substr(0, kMax - 3) + "...";
    return what;
}

}  // namespace

std::string textPosition(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(std::max<std::size_t>(1, offset - lineStart));
}

std::optional<Json> parseJson(std::string_view text, std::string& error, int depthLimit) {
    Json root;
    Builder builder(root, depthLimit);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        // Not expected (the builder reports errors instead), but never let a
        // bad file become an uncaught exception.
        builder.errorText = e.what();
    }
    if (ok) return root;
    if (builder.tooDeep) {
        error = "nested deeper than " + std::to_string(depthLimit) + " levels at " +
                textPosition(text, offsetTooDeep(text, depthLimit));
    } else {
        error = "not valid JSON at " + textPosition(text, builder.errorOffset) + ": " + plainReason(builder.errorText);
    }
    return std::nullopt;
}

}  // namespace canopy
