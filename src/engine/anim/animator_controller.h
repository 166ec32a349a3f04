#pragma once
// Animator files ("anim/<name>.anim.json"): parameters, clips of sprite
// frames with frame events, states playing clips, and the transitions
// between states. The format is described in src/engine/anim/README.md.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/render/sprite.h"

namespace canopy {

struct AnimatorController : Asset {
    enum class ParamType { Bool, Float, Int, Trigger };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        double defaultValue = 0;  // bools and triggers as 0 or 1
    };
    // A parameter given "follows": "Class.field" takes the value of that
    // reflected field of a component on the animated object at each step; a
    // trigger is set when the field turns true (or non-zero).
    struct Follow {
        int param = 0;
        std::string className, field;
    };

    struct Event {
        enum class Kind { Activate, Deactivate, Collider, Call };
        int frame = 0;
        Kind kind = Kind::Call;
        std::string target;      // child path (empty: the animated object) or entry point name
        bool enabled = true;     // collider events
        nlohmann::json argument; // call events: optional value for the entry point
    };
    struct Clip {
        std::string name;
        std::vector<std::shared_ptr<const Sprite>> frames;
        float fps = 12;
        bool loop = true;
        std::vector<Event> events;  // sorted by frame, file order within a frame
        float length() const { return fps > 0 ? static_cast<float>(frames.size()) / fps : 0; }
    };
    struct State {
        std::string name;
        int clip = 0;
        float speed = 1;
    };
    struct Condition {
        enum class Op { Is, Greater, Less, Equals, Trigger };
        int param = 0;
        Op op = Op::Trigger;
        double value = 0;
    };
    struct Transition {
        static constexpr int kAny = -1;
        int from = kAny;
        int to = 0;
        std::vector<Condition> when;
        std::optional<float> exitTime;  // normalised clip time
        bool hasTrigger() const;
    };

    std::vector<Parameter> parameters;
    std::vector<Follow> follows;
    std::vector<Clip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;  // file order
    int entry = 0;

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
};

// Reads an animator file's text; sprites come from `cache`. Throws AssetError
// naming `fileName` and the problem (bad JSON, an unknown clip, state or
// parameter, a sprite that will not load).
std::shared_ptr<AnimatorController> parseAnimatorController(const std::string& text, const std::string& fileName,
                                                            AssetCache& cache);

template <>
struct AssetLoader<AnimatorController> {
    static std::shared_ptr<AnimatorController> load(const std::filesystem::path& file, AssetCache& cache);
};

}  // namespace canopy
