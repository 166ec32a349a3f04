#pragma once
// Findings about scene and prefab files: what is wrong, in which file, on
// which object. The loader collects them instead of stopping at the first,
// so that the scene checker can list every problem of a file at once; a
// scene or prefab with any finding does not load in the game.
#include <string>
#include <vector>

namespace canopy::scene {

enum class FindingKind {
    BadFile,             // unreadable, not JSON, not the expected shape
    UnknownPrefab,
    UnknownClass,        // a component class that is not registered
    UnknownField,
    WrongType,
    MissingAsset,
    DanglingReference,
    MissingReference,    // a component's required designer value is not given
};

const char* kindName(FindingKind kind);

struct Finding {
    FindingKind kind = FindingKind::BadFile;
    std::string file;      // relative to the assets folder
    std::string objectId;  // Tiled object id, "layer N", or the path inside a prefab; may be empty
    std::string objectName;
    std::string message;

    // "scenes/Level01.tmj: object 12 "Snake": unknown field: ..."
    std::string text() const;
    bool operator==(const Finding&) const = default;
};

class Report {
public:
    void add(Finding f);
    void add(FindingKind kind, std::string file, std::string objectId, std::string objectName, std::string message) {
        add(Finding{kind, std::move(file), std::move(objectId), std::move(objectName), std::move(message)});
    }
    void warn(std::string text) { warnings_.push_back(std::move(text)); }

    bool ok() const { return findings_.empty(); }
    const std::vector<Finding>& findings() const { return findings_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    // The first few findings, one per line, for an error message.
    std::string summary(std::size_t max = 6) const;

private:
    std::vector<Finding> findings_;
    std::vector<std::string> warnings_;
};

}  // namespace canopy::scene
