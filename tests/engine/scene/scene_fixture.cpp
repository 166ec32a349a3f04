#include "engine/scene/scene_fixture.h"

#include <sstream>

#include "engine/tiles/tilemap.h"

namespace canopy {

// Stands ahead of TestHero's reflection because a specialization must be declared before anything
// would instantiate the general template.
template <>
struct AssetLoader<test::TestNote> {
    static std::shared_ptr<test::TestNote> load(const std::filesystem::path& file, AssetCache&) {
        std::ifstream in(file);
        if (!in) throw AssetError(file.string() + ": cannot open the note");
        auto n = std::make_shared<test::TestNote>();
        // Takes the first line only; an empty file gives an empty text.
        std::getline(in, n->text);
        return n;
    }
};

namespace test {

// Counts before it first waits, so the frame it starts in is included. The loop has no end of its
// own, and ticks is shared by all instances.
Routine TestTicker::Tick() {
    for (;;) {
        ++ticks;
        co_await nextFrame();
    }
}

}  // namespace test

using test::TestHero;
using test::TestProp;
using test::TestTicker;

CANOPY_REFLECT(TestProp) { t.field("weight", &TestProp::weight); }

// These names are what prefabs and map properties may use. sawTargetAwake is left out, since it is
// a result of awake() and not a setting.
CANOPY_REFLECT(TestHero) {
    t.field("speed", &TestHero::speed).field("lives", &TestHero::lives).field("brave", &TestHero::brave);
    t.field("title", &TestHero::title).field("tint", &TestHero::tint).field("offset", &TestHero::offset);
    t.field("target", &TestHero::target).field("arrow", &TestHero::arrow).field("hand", &TestHero::hand);
    t.field("prop", &TestHero::prop).field("loot", &TestHero::loot).field("steps", &TestHero::steps);
    t.field("note", &TestHero::note);
}

CANOPY_REFLECT(TestTicker) { t.routine("Tick", &TestTicker::Tick); }

namespace test {
namespace {

class StandInTileRenderer : public Component {
public:
    int sortingOrder = 0;
    Color color = Color::white();
};
class StandInTileCollider : public Component {
public:
    bool isTrigger = false;
};

// Fills in the type record by hand, so that the registered name can differ from the name of the
// C++ class. The builder returned lets the caller add fields.
template <class T>
TypeBuilder<T> standIn(const char* name) {
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(T));
    info.create = [] { return std::make_unique<T>(); };
    // The cast is unchecked: the registry must hand over a component of this same type.
    info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    return TypeBuilder<T>(TypeRegistry::instance().add(std::move(info)));
}

}  // namespace

void ensureTileClasses() {
    if (!TypeRegistry::instance().find("TilemapRenderer"))
        standIn<StandInTileRenderer>("TilemapRenderer")
            .field("sortingOrder", &StandInTileRenderer::sortingOrder)
            .field("color", &StandInTileRenderer::color);
    if (!TypeRegistry::instance().find("TilemapCollider"))
        standIn<StandInTileCollider>("TilemapCollider").field("isTrigger", &StandInTileCollider::isTrigger);
}

SceneFixture::SceneFixture() {
    ensureTileClasses();
    restart();
}

void SceneFixture::restart() {
    // Ends the old engine before the new one starts on the same folders; assigning alone would
    // build the new one first.
    engine.reset();
    EngineConfig config;
    config.assetsDir = folder.path() / "assets";
    config.dataDir = folder.path() / "data";
    engine = std::make_unique<Engine>(config);
    // Belongs to the engine just made, so a pointer taken before a restart must not be used after
    // it, and install() has to be called again.
    files = &scene::SceneFiles::of(*engine);
}

void SceneFixture::write(const std::string& path, const std::string& text) const {
    const auto full = folder.path() / "assets" / path;
    std::filesystem::create_directories(full.parent_path());
    // Replaces an existing file. Binary mode keeps line ends the same on each platform, and the
    // stream closes with the statement, so the text can be read at once.
    std::ofstream(full, std::ios::binary) << text;
}

// layers goes in without brackets, separated by commas, while tilesets is a whole array.
std::string SceneFixture::map(const std::string& layers, const std::string& tilesets, int width, int height) {
    std::ostringstream s;
    s << R"({"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
             "renderorder": "right-down", "infinite": false, "tilewidth": 16, "tileheight": 16, "width": )"
      << width << R"(, "height": )" << height << R"(, "nextlayerid": 9, "nextobjectid": 99,
             "tilesets": )" << tilesets << R"(, "layers": [)" << layers << "]}";
    return s.str();
}

// properties is a whole JSON array. extra lands just before the closing brace, so it must begin
// with a comma.
std::string SceneFixture::object(int id, const std::string& type, const std::string& name, double x, double y,
                                 const std::string& properties, const std::string& extra) {
    std::ostringstream s;
    s << R"({"id": )" << id << R"(, "type": ")" << type << R"(", "name": ")" << name << R"(", "x": )" << x
      << R"(, "y": )" << y << R"(, "width": 0, "height": 0, "rotation": 0, "visible": true, "point": true)"
      << R"(, "properties": )" << properties << extra << "}";
    return s.str();
}

// The layer id is fixed at 2, so other layers in the same map need other ids.
std::string SceneFixture::objectLayer(const std::string& objects, bool visible) {
    return std::string(R"({"id": 2, "name": "Objects", "type": "objectgroup", "opacity": 1, "x": 0, "y": 0, "visible": )") +
           (visible ? "true" : "false") + R"(, "draworder": "topdown", "objects": [)" + objects + "]}";
}

// jsonValue is pasted as it is: a text needs its own quotes, as in "\"Arm\"", a number or bool
// none.
std::string SceneFixture::prop(const std::string& name, const std::string& type, const std::string& jsonValue) {
    return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "value": )" + jsonValue + "}";
}

std::string SceneFixture::tmx(const std::string& body, int width, int height) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
         "renderorder=\"right-down\" width=\"" << width << "\" height=\"" << height
      << "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"9\" nextobjectid=\"99\">\n"
      << body << "\n</map>\n";
    return s.str();
}

}  // namespace test
}  // namespace canopy
