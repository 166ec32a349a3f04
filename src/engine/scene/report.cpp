#include "engine/scene/report.h"

#include <algorithm>

namespace canopy::scene {

const char* kindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::BadFile: return "bad file";
        case FindingKind::UnknownPrefab: return "unknown prefab";
        case FindingKind::UnknownClass: return "unknown class";
        case FindingKind::UnknownField: return "unknown field";
        case FindingKind::WrongType: return "wrong type";
        case FindingKind::MissingAsset: return "missing asset";
        case FindingKind::DanglingReference: return "dangling reference";
        case FindingKind::MissingReference: return "missing reference";
    }
    return "problem";
}

std::string Finding::text() const {
    std::string t = file;
    if (!objectId.empty() || !objectName.empty()) {
        // Tile layers are named "layer N" already.
        t += objectId.starts_with("layer ") ? ":" : ": object";
        if (!objectId.empty()) t += " " + objectId;
        if (!objectName.empty()) t += " \"" + objectName + "\"";
    }
    t += ": ";
    t += kindName(kind);
    t += ": " + message;
    return t;
}

// A broken prefab used by many scenes is reported once.
void Report::add(Finding f) {
    if (std::find(findings_.begin(), findings_.end(), f) == findings_.end()) findings_.push_back(std::move(f));
}

std::string Report::summary(std::size_t max) const {
    std::string s;
    for (std::size_t i = 0; i < findings_.size() && i < max; ++i) {
        if (i) s += '\n';
        s += findings_[i].text();
    }
    if (findings_.size() > max) s += "\n... and " + std::to_string(findings_.size() - max) + " more";
    return s;
}

}  // namespace canopy::scene
