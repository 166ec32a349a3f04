/*
 * Converts TMX maps and TSX tilesets into the JSON shape of Tiled's own JSON files, so that the
 * code reading maps needs only one form. readTiledFile hands other files to the JSON reader and
 * loads XML ones into memory; tiledXmlToJson parses the text, bounds its nesting and has an
 * XmlReader build the result from the root element down. The nesting check has to come before the
 * reader, whose methods recurse. A bad value is reported with its position and reading goes on
 * where it can, so one run may list several problems, yet a single one makes the whole conversion
 * return nothing.
 */
#include "engine/scene/tiled_xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <pugixml.hpp>

#include "engine/core/json.h"
#include "engine/platform/atomic_file.h"

namespace canopy::scene {
namespace {

// Attributes Tiled writes as numbers, and those it writes as 0/1 flags.
const std::set<std::string_view> kNumbers = {
    "id",         "x",          "y",           "width",       "height",       "rotation",  "gid",
    "firstgid",   "tilewidth",  "tileheight",  "tilecount",   "columns",      "margin",    "spacing",
    "nextlayerid", "nextobjectid", "opacity",  "offsetx",     "offsety",      "parallaxx", "parallaxy",
    "hexsidelength", "compressionlevel", "parallaxoriginx", "parallaxoriginy"};
// Attributes in neither set stay text, so a layer named "12" keeps a string as its name.
const std::set<std::string_view> kFlags = {"visible", "infinite", "locked", "repeatx", "repeaty"};

// The result is a view into the same characters and lives no longer than they do; text of white
// space alone gives an empty view.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A number as Tiled writes it: whole numbers stay whole (ids, sizes, gids
// with their flip bits), others are doubles.
std::optional<Json> parseNumber(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return std::nullopt;
    long long whole = 0;
    // Both attempts must use up the whole text. "2.5" stops at the point here and is read as a
    // double below, while "12px" fails both ways. The wide type matters for flipped tiles:
    // 2147483649 (tile 1 with the top bit set) does not fit a signed 32-bit int.
    if (auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), whole); ec == std::errc() && p == s.data() + s.size())
        return Json(whole);
    double d = 0;
    // from_chars also accepts "inf" and "nan", which JSON cannot hold, hence the finite check. A
    // whole number too large for long long ends up here as a double.
    if (auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        ec == std::errc() && p == s.data() + s.size() && std::isfinite(d))
        return Json(d);
    return std::nullopt;
}

// Each method turns one kind of element into its JSON counterpart. The reader keeps a view of the
// text and references to the file name and report, so all three must outlive it. Since failed_ is
// never reset, a reader serves one document.
class XmlReader {
public:
    XmlReader(std::string_view text, const std::string& file, Report& report) : text_(text), file_(file), report_(report) {}

    bool failed() const { return failed_; }

    // "line 3, column 7" of a node, for findings.
    std::string place(std::ptrdiff_t offset) const { return textPosition(text_, offset < 0 ? 0 : static_cast<std::size_t>(offset)); }

    // Records the problem and marks the document as failed, but does not stop the walk: the caller
    // chooses whether to skip the value or return. The position is that of the element, even when
    // one of its attributes is at fault.
    void bad(pugi::xml_node at, const std::string& why) {
        report_.add(FindingKind::BadFile, file_, "", "", place(at.offset_debug()) + ": " + why);
        failed_ = true;
    }

    Json attributes(pugi::xml_node n) {
        Json j = Json::object();
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string name = a.name();
            const std::string_view value = a.value();
            if (kNumbers.contains(name)) {
                std::optional<Json> number = parseNumber(value);
                if (!number) {
                    bad(n, "<" + std::string(n.name()) + "> " + name + "=\"" + std::string(value) + "\" is not a number");
                    continue;
                }
                j[name] = *number;
            } else if (kFlags.contains(name)) {
                // Anything but "0" and "false" counts as set, the reverse of bool properties
                // below, where only "true" and "1" do.
                j[name] = value != "0" && value != "false";
            } else {
                j[name] = std::string(value);
            }
        }
        return j;
    }

    // A <properties> element as Tiled's JSON list of {name, type, value}.
    // Recursion follows the elements, whose depth was bounded after parsing.
    Json properties(pugi::xml_node list) {
        Json out = Json::array();
        for (pugi::xml_node p : list.children("property")) {
            Json prop = Json::object();
            prop["name"] = p.attribute("name").value();
            const std::string type = p.attribute("type") ? p.attribute("type").value() : "string";
            prop["type"] = type;
            if (pugi::xml_attribute pt = p.attribute("propertytype")) prop["propertytype"] = pt.value();
            // A text of several lines is kept as the element's content.
            const std::string_view raw = p.attribute("value") ? p.attribute("value").value() : p.text().get();
            if (type == "class") {
                Json members = Json::object();
                // A class value nests its own property list; it is folded into one object of names
                // and values, dropping the member types. Without a nested list the object is
                // empty, which the property code takes as leaving the field alone.
                for (const Json& m : properties(p.child("properties"))) members[m["name"].get<std::string>()] = m["value"];
                prop["value"] = std::move(members);
            } else if (type == "int" || type == "float" || type == "object") {
                if (trimmed(raw).empty()) {
                    prop["value"] = "";  // empty: the field keeps its value
                    out.push_back(std::move(prop));
                    continue;
                }
                std::optional<Json> n = parseNumber(raw);
                // Whole numbers are fine for a float, but int and object need one: "2" passes for
                // all three types, "2.0" only for float.
                if (!n || (type != "float" && !n->is_number_integer())) {
                    bad(p, "the " + type + " property \"" + prop["name"].get<std::string>() + "\" has the value \"" +
                               std::string(raw) + "\"");
                    // The property is dropped from the list, though bad() has already settled that
                    // no result is returned.
                    continue;
                }
                prop["value"] = *n;
            } else if (type == "bool") {
                prop["value"] = raw == "true" || raw == "1";
            } else {
                prop["value"] = std::string(raw);  // string, color, file and types of newer Tiled versions
            }
            out.push_back(std::move(prop));
        }
        return out;
    }

    // An element's attributes, its kind as JSON names it (none: leave it
    // out) and its custom properties.
    Json element(pugi::xml_node n, const char* type = nullptr) {
        Json j = attributes(n);
        // Set after the attributes, so it replaces a "type" attribute of the element. Map objects
        // and tiles pass no kind for that reason: their own "type" has to survive, as an object's
        // can name its prefab.
        if (type) j["type"] = type;
        if (pugi::xml_node props = n.child("properties")) j["properties"] = properties(props);
        return j;
    }

    // Tile ids of a <data> or <chunk> element into `into["data"]`.
    void tileData(pugi::xml_node data, pugi::xml_node block, Json& into) {
        // The encoding stands on <data> even when the ids are in its chunks, so it is read from
        // `data` and the text from `block`. For a layer without chunks both are the same node.
        const std::string encoding = data.attribute("encoding").value();
        if (encoding == "base64") {
            // Passed on still encoded, and compressed if it was; only the white space around it
            // goes.
            into["data"] = std::string(trimmed(block.text().get()));
        } else if (encoding == "csv") {
            Json ids = Json::array();
            const std::string_view all = block.text().get();
            std::size_t at = 0;
            // The last cell has no comma after it, so `comma` becomes the text's length and the
            // next `at` lies past the end, which ends the loop.
            while (at <= all.size()) {
                const std::size_t comma = std::min(all.find(',', at), all.size());
                const std::string_view cell = trimmed(all.substr(at, comma - at));
                // An empty cell is skipped only at the very end. "5,6," gives 5 and 6, the
                // trailing comma adding nothing, whereas the gap in "5,,6" goes on to the parser
                // and is reported; skipping it would shift every later tile by one cell.
                if (!cell.empty() || comma < all.size()) {
                    // Unsigned 32 bits hold an id together with its flip bits in the top; a
                    // negative or larger number is refused.
                    std::uint32_t gid = 0;
                    auto [p, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), gid);
                    if (ec != std::errc() || p != cell.data() + cell.size()) {
                        bad(block, "the CSV tile data holds \"" + std::string(cell) + "\", not a tile id");
                        return;
                    }
                    ids.push_back(gid);
                }
                at = comma + 1;
            }
            into["data"] = std::move(ids);
        } else if (encoding.empty()) {
            Json ids = Json::array();  // the old form: one <tile gid="..."/> per cell
            // A <tile> without a gid is an empty cell and must still add its 0, or the cells after
            // it would move.
            for (pugi::xml_node t : block.children("tile")) ids.push_back(attributes(t).value("gid", Json(0)));
            into["data"] = std::move(ids);
        } else {
            bad(data, "unknown tile data encoding \"" + encoding + "\"");
        }
    }

    Json tileLayer(pugi::xml_node n) {
        Json j = element(n, "tilelayer");
        pugi::xml_node data = n.child("data");
        if (!data) return j;  // the loader names the missing data
        if (data.attribute("encoding")) j["encoding"] = data.attribute("encoding").value();
        if (data.attribute("compression")) j["compression"] = data.attribute("compression").value();
        // The tiles of an infinite map come in chunks, each keeping its own position and size from
        // its attributes beside its "data".
        if (data.child("chunk")) {
            Json chunks = Json::array();
            for (pugi::xml_node c : data.children("chunk")) {
                Json chunk = attributes(c);
                tileData(data, c, chunk);
                chunks.push_back(std::move(chunk));
            }
            j["chunks"] = std::move(chunks);
        } else {
            tileData(data, data, j);
        }
        return j;
    }

    Json object(pugi::xml_node n) {
        Json j = element(n);
        // XML marks the shape by a child element, JSON by a flag. Other child elements, apart from
        // the properties, are not carried over.
        if (n.child("point")) j["point"] = true;
        if (n.child("ellipse")) j["ellipse"] = true;
        return j;
    }

    Json layers(pugi::xml_node parent) {
        Json out = Json::array();
        // One pass over all children keeps layers of different kinds in document order, which is
        // their drawing order; collecting them kind by kind would lose it. Elements that are no
        // layers, such as a map's tilesets, fall through.
        for (pugi::xml_node n : parent.children()) {
            const std::string_view kind = n.name();
            if (kind == "layer") {
                out.push_back(tileLayer(n));
            } else if (kind == "objectgroup") {
                Json j = element(n, "objectgroup");
                Json objects = Json::array();
                for (pugi::xml_node o : n.children("object")) objects.push_back(object(o));
                j["objects"] = std::move(objects);
                out.push_back(std::move(j));
            } else if (kind == "imagelayer") {
                out.push_back(element(n, "imagelayer"));
            } else if (kind == "group") {
                Json j = element(n, "group");
                // Groups stay nested here, with their own offset and visibility; this recursion is
                // one of those the depth limit bounds.
                j["layers"] = layers(n);
                out.push_back(std::move(j));
            }
        }
        return out;
    }

    // An embedded <tileset> of a map, or the root of a TSX file.
    Json tileset(pugi::xml_node n) {
        if (n.attribute("source")) return attributes(n);  // an external tileset: firstgid and source only
        Json j = element(n, "tileset");
        // XML has the image as a child element, JSON as flat keys: <image source="a.png"
        // width="64"/> becomes "image": "a.png" and "imagewidth": 64. A size that is not given is
        // left out rather than set to 0.
        if (pugi::xml_node image = n.child("image")) {
            const Json a = attributes(image);
            j["image"] = a.value("source", "");
            if (a.contains("width")) j["imagewidth"] = a["width"];
            if (a.contains("height")) j["imageheight"] = a["height"];
        }
        Json tiles = Json::array();
        for (pugi::xml_node t : n.children("tile")) tiles.push_back(element(t));
        if (!tiles.empty()) j["tiles"] = std::move(tiles);
        return j;
    }

    Json map(pugi::xml_node n) {
        Json j = element(n, "map");
        Json tilesets = Json::array();
        for (pugi::xml_node t : n.children("tileset")) tilesets.push_back(tileset(t));
        j["tilesets"] = std::move(tilesets);
        j["layers"] = layers(n);
        return j;
    }

private:
    std::string_view text_;
    const std::string& file_;
    Report& report_;
    bool failed_ = false;
};

// The first element nested deeper than `limit` elements inside each other
// (counting the outermost), or an empty node. pugixml walks the tree without
// recursing, so this is safe on any document it parsed.
pugi::xml_node tooDeep(pugi::xml_document& doc, int limit) {
    struct Walker : pugi::xml_tree_walker {
        int limit = 0;
        pugi::xml_node found;
        bool for_each(pugi::xml_node& n) override {
            // The outermost element has depth 0, so depth() == limit is the first level too many:
            // with a limit of 2, root and child pass and a grandchild is found. Text and other
            // nodes do not count. Returning false ends the walk.
            if (n.type() != pugi::node_element || depth() < limit) return true;
            found = n;
            return false;
        }
    } walker;
    // The walker is a local class and cannot use the function's parameter, so it gets a copy.
    walker.limit = limit;
    doc.traverse(walker);
    return walker.found;
}

}  // namespace

bool isTiledXml(std::string_view file) { return file.ends_with(".tmx") || file.ends_with(".tsx"); }

std::optional<Json> tiledXmlToJson(std::string_view text, const std::string& file, Report& report) {
    pugi::xml_document doc;
    XmlReader reader(text, file, report);
    // No entity or doctype processing: pugixml expands nothing from outside.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        report.add(FindingKind::BadFile, file, "", "",
                   std::string("not valid XML at ") + reader.place(parsed.offset) + ": " + parsed.description());
        return std::nullopt;
    }
    // The same bound as for JSON, so that our recursion over groups and class
    // values never runs deep.
    if (pugi::xml_node deep = tooDeep(doc, kJsonDepthLimit)) {
        report.add(FindingKind::BadFile, file, "", "",
                   "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels at " + reader.place(deep.offset_debug()));
        return std::nullopt;
    }
    // The first element of the document, past any declaration or comment before it.
    const pugi::xml_node root = doc.document_element();
    const std::string_view kind = root.name();
    Json out;
    if (kind == "map") out = reader.map(root);
    else if (kind == "tileset") out = reader.tileset(root);
    else {
        report.add(FindingKind::BadFile, file, "", "", "not a Tiled map or tileset (the root element is <" + std::string(kind) + ">)");
        return std::nullopt;
    }
    // Asked only after the whole tree has been read, so that all findings are in the report by
    // now; a partly filled `out` never leaves.
    if (reader.failed()) return std::nullopt;
    return out;
}

std::optional<Json> readTiledFile(const AssetCache& assets, const std::string& file, Report& report) {
    if (!isTiledXml(file)) return readJson(assets, file, report);
    // 64u << 20 is 64 * 1,048,576 = 67,108,864 bytes.
    constexpr std::size_t kLimit = 64u << 20;  // as for JSON maps
    const platform::ReadResult read = platform::readFile(assets.resolve(file).string(), kLimit);
    if (!read) {
        report.add(FindingKind::BadFile, file, "", "", read.status == platform::ReadStatus::notFound ? "the file does not exist" : read.error);
        return std::nullopt;
    }
    // The text is a view of `read`, which therefore has to stay alive during the call; the JSON
    // returned holds its own copies of the strings.
    return tiledXmlToJson(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()), file, report);
}

}  // namespace canopy::scene
