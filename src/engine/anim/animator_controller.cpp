/*
 * Turns the JSON text of an animator file into an AnimatorController, or throws an AssetError that
 * starts with the file's name and says which entry is at fault. The asset loader reads the file
 * and hands its text to the parse function, which runs one Reader over the sections in turn. The
 * Reader checks the kind of a value before using it and fetches the sprites from the cache as it
 * goes. Names that refer to clips, states and parameters become indexes into the controller's
 * vectors, so a section has to be read after the ones it refers to.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/platform/atomic_file.h"

namespace canopy {
namespace {

using Json = nlohmann::json;
using Controller = AnimatorController;

// Names from a file are quoted back in messages; keep them short.
std::string q(std::string_view s) {
    // Cuts at 60 bytes and marks the cut inside the quotes: a name of 61 bytes comes out as its
    // first 60 followed by three dots, while one of exactly 60 is shown whole.
    std::string out(1, '"');
    out.append(s.substr(0, 60));
    out.append(s.size() > 60 ? "...\"" : "\"");
    return out;
}

// Fills the controller passed to it section by section. Its methods either succeed or throw
// through fail(), so no caller tests a result, and a controller left half filled by a throw must
// not be used.
class Reader {
public:
    Reader(const std::string& file, AssetCache& cache) : file_(file), cache_(cache) {}

    // Being noreturn, it lets the checks below go straight on to use the value, with no else
    // branch or dummy return.
    [[noreturn]] void fail(const std::string& why) const { throw AssetError(file_ + ": " + why); }

    const Json& member(const Json& j, const char* name, const std::string& where) const {
        // Indexing a const Json with a key it lacks is undefined in nlohmann::json, so the key is
        // tested first. Callers run objectOf() before this, so that a value of the wrong kind is
        // reported as such and not as a missing member.
        if (!j.contains(name)) fail(where + " has no " + q(name));
        return j[name];
    }
    const Json& objectOf(const Json& j, const std::string& where) const {
        if (!j.is_object()) fail(where + " must be an object");
        return j;
    }
    std::string text(const Json& j, const std::string& where) const {
        if (!j.is_string()) fail(where + " must be a text");
        return j.get<std::string>();
    }
    double number(const Json& j, const std::string& where) const {
        if (!j.is_number()) fail(where + " must be a number");
        return j.get<double>();
    }
    bool flag(const Json& j, const std::string& where) const {
        if (!j.is_boolean()) fail(where + " must be true or false");
        return j.get<bool>();
    }

    void parameters(const Json& j, Controller& c) const {
        // A nlohmann::json object keeps its keys sorted and unique, so parameters get their
        // indexes in name order, not in the order written in the file.
        for (const auto& [name, p] : objectOf(j, "\"parameters\"").items()) {
            const std::string where = "parameter " + q(name);
            objectOf(p, where);
            Controller::Parameter param;
            param.name = name;
            const std::string type = text(member(p, "type", where), where + " type");
            if (type == "bool") param.type = Controller::ParamType::Bool;
            else if (type == "float") param.type = Controller::ParamType::Float;
            else if (type == "int") param.type = Controller::ParamType::Int;
            else if (type == "trigger") param.type = Controller::ParamType::Trigger;
            else fail(where + " has the unknown type " + q(type) + " (bool, float, int or trigger)");
            // Values of every type are held as a number, with true as 1 and false as 0. A default
            // given for a trigger is skipped without an error. An int must be written as a whole
            // number, so 3 passes and 3.0 is refused, while a float takes either.
            if (p.contains("default") && param.type != Controller::ParamType::Trigger) {
                const Json& d = p["default"];
                if (param.type == Controller::ParamType::Bool) param.defaultValue = flag(d, where + " default") ? 1 : 0;
                else if (param.type == Controller::ParamType::Int && !d.is_number_integer())
                    fail(where + " default must be a whole number");
                else param.defaultValue = number(d, where + " default");
            }
            if (p.contains("follows")) {
                const std::string follows = text(p["follows"], where + " follows");
                const size_t dot = follows.find('.');
                // The split is at the first dot, and both sides must have text: "Player.speed"
                // gives "Player" and "speed", while ".speed" and "Player." are refused.
                if (dot == std::string::npos || dot == 0 || dot + 1 == follows.size())
                    fail(where + " follows " + q(follows) + ": give it as \"Class.field\"");
                // The parameter is not in the list yet, so the list's present size is the index it
                // will get. This has to stay ahead of the push_back below.
                c.follows.push_back({static_cast<int>(c.parameters.size()), follows.substr(0, dot), follows.substr(dot + 1)});
            }
            c.parameters.push_back(std::move(param));
        }
    }

    Controller::Event event(const Json& e, const std::string& where, int frames) const {
        objectOf(e, where);
        Controller::Event ev;
        const Json& f = member(e, "frame", where);
        // The range is tested as a long long before narrowing to int; otherwise 4294967296 could
        // wrap round to frame 0 and pass. With 4 frames, 0 to 3 are accepted.
        if (!f.is_number_integer() || f.get<long long>() < 0 || f.get<long long>() >= frames)
            fail(where + " frame must be a whole number from 0 to " + std::to_string(frames - 1));
        ev.frame = f.get<int>();
        // Counts the kinds found, since each branch overwrites the kind and target set by an
        // earlier one. The test at the end refuses both an event with none and one with several.
        int kinds = 0;
        if (e.contains("activate")) ++kinds, ev.kind = Controller::Event::Kind::Activate, ev.target = text(e["activate"], where);
        if (e.contains("deactivate"))
            ++kinds, ev.kind = Controller::Event::Kind::Deactivate, ev.target = text(e["deactivate"], where);
        if (e.contains("collider")) {
            ++kinds;
            ev.kind = Controller::Event::Kind::Collider;
            ev.target = text(e["collider"], where + " collider");
            ev.enabled = flag(member(e, "enabled", where), where + " enabled");
        }
        if (e.contains("call")) {
            ++kinds;
            ev.kind = Controller::Event::Kind::Call;
            ev.target = text(e["call"], where + " call");
            if (ev.target.empty()) fail(where + " calls no entry point");
            // Kept as raw JSON, with no check of its type here.
            if (e.contains("argument")) ev.argument = e["argument"];
        }
        if (kinds != 1) fail(where + " must have exactly one of \"activate\", \"deactivate\", \"collider\", \"call\"");
        return ev;
    }

    void clips(const Json& j, Controller& c) const {
        for (const auto& [name, cj] : objectOf(j, "\"clips\"").items()) {
            const std::string where = "clip " + q(name);
            objectOf(cj, where);
            Controller::Clip clip;
            clip.name = name;
            const Json& frames = member(cj, "frames", where);
            // An empty list is refused, so a clip has at least one frame and the event range below
            // is never empty.
            if (!frames.is_array() || frames.empty()) fail(where + " needs a list of sprite frames");
            for (const Json& f : frames) {
                const std::string path = text(f, where + " frame");
                try {
                    clip.frames.push_back(cache_.get<Sprite>(path));
                } catch (const AssetError& e) {
                    // Thrown again with the clip and sprite added, so that the message leads back
                    // to this animator file and not just to the sprite.
                    fail(where + ": sprite " + q(path) + ": " + e.what());
                }
            }
            if (cj.contains("fps")) {
                clip.fps = static_cast<float>(number(cj["fps"], where + " fps"));
                // Tested after narrowing to float, so a tiny value such as 1e-60, which becomes 0,
                // is refused too. The upper limit of 1000 is itself allowed.
                if (!(clip.fps > 0 && clip.fps <= 1000)) fail(where + " fps must be above 0");
            }
            if (cj.contains("loop")) clip.loop = flag(cj["loop"], where + " loop");
            if (cj.contains("events")) {
                if (!cj["events"].is_array()) fail(where + " events must be a list");
                // The frames must already be read, as their count bounds the frame an event may
                // name.
                for (const Json& e : cj["events"])
                    clip.events.push_back(event(e, where + " event", static_cast<int>(clip.frames.size())));
                // Puts events in frame order whatever the file's order. The sort is stable, so
                // events on the same frame keep the order they were listed in: frames 3, 1, 3
                // become 1, 3, 3 with the two 3s unswapped.
                std::stable_sort(clip.events.begin(), clip.events.end(),
                                 [](const auto& a, const auto& b) { return a.frame < b.frame; });
            }
            c.clips.push_back(std::move(clip));
        }
    }

    void states(const Json& j, Controller& c) const {
        for (const auto& [name, sj] : objectOf(j, "\"states\"").items()) {
            const std::string where = "state " + q(name);
            objectOf(sj, where);
            Controller::State st;
            st.name = name;
            const std::string clip = text(member(sj, "clip", where), where + " clip");
            auto it = std::find_if(c.clips.begin(), c.clips.end(), [&](const auto& cl) { return cl.name == clip; });
            if (it == c.clips.end()) fail(where + " plays the unknown clip " + q(clip));
            // An index and not a pointer, so it needs the clip list to keep its order from here
            // on.
            st.clip = static_cast<int>(it - c.clips.begin());
            if (sj.contains("speed")) {
                st.speed = static_cast<float>(number(sj["speed"], where + " speed"));
                // Zero is allowed here, unlike for a clip's fps.
                if (!(st.speed >= 0)) fail(where + " speed must not be negative");
            }
            c.states.push_back(std::move(st));
        }
        if (c.states.empty()) fail("there are no states");
    }

    // Needs the states to be filled in already. A valid index comes back or it throws, so the
    // result needs no check.
    int state(const Controller& c, const Json& j, const std::string& where) const {
        const std::string name = text(j, where);
        const int s = c.stateIndex(name);
        if (s < 0) fail(where + " names the unknown state " + q(name));
        return s;
    }

    Controller::Condition condition(const Controller& c, const Json& cj, const std::string& where) const {
        objectOf(cj, where);
        const std::string name = text(member(cj, "param", where), where + " param");
        Controller::Condition cond;
        cond.param = c.parameterIndex(name);
        if (cond.param < 0) fail(where + " tests the unknown parameter " + q(name));
        const auto type = c.parameters[static_cast<size_t>(cond.param)].type;
        const std::string about = where + " on " + q(name);
        using Op = Controller::Condition::Op;
        // The parameter's type decides which test is read from the file: a trigger needs no
        // further member, a bool needs "is", and a number needs one comparison.
        switch (type) {
            case Controller::ParamType::Trigger: cond.op = Op::Trigger; break;
            case Controller::ParamType::Bool:
                cond.op = Op::Is;
                cond.value = flag(member(cj, "is", about), about + " \"is\"") ? 1 : 0;
                break;
            case Controller::ParamType::Float:
            case Controller::ParamType::Int: {
                int ops = 0;
                // The first pair is spelled out so that the type of the list can be deduced for
                // the bare braces after it. Counting the matches catches a condition with both
                // "greater" and "less", where the later one would otherwise win silently.
                for (auto [key, op] : {std::pair{"greater", Op::Greater}, {"less", Op::Less}, {"equals", Op::Equals}})
                    if (cj.contains(key)) ++ops, cond.op = op, cond.value = number(cj[key], about + " " + q(key));
                if (ops != 1) fail(about + " needs exactly one of \"greater\", \"less\", \"equals\"");
                break;
            }
        }
        return cond;
    }

    void transitions(const Json& j, Controller& c) const {
        if (!j.is_array()) fail("\"transitions\" must be a list");
        int n = 0;
        for (const Json& tj : j) {
            // Transitions have no names, so messages number them from 1 in file order.
            const std::string where = "transition " + std::to_string(++n);
            objectOf(tj, where);
            Controller::Transition t;
            const Json& from = member(tj, "from", where);
            // "Any" is tested before the state lookup, so as a source it always means every state,
            // even if a state has that name. As a target it gets no such treatment and is looked
            // up like other names.
            t.from = from.is_string() && from.get<std::string>() == "Any" ? Controller::Transition::kAny
                                                                           : state(c, from, where + " from");
            t.to = state(c, member(tj, "to", where), where + " to");
            if (tj.contains("when")) {
                if (!tj["when"].is_array()) fail(where + " \"when\" must be a list of conditions");
                for (const Json& cj : tj["when"]) t.when.push_back(condition(c, cj, where + " condition"));
            }
            if (tj.contains("exitTime")) {
                const double e = number(tj["exitTime"], where + " exitTime");
                if (!(e >= 0)) fail(where + " exitTime must not be negative");
                t.exitTime = static_cast<float>(e);
            }
            c.transitions.push_back(std::move(t));
        }
    }

private:
    // A reference, not a copy: the string given to the constructor must outlive the Reader.
    const std::string& file_;
    AssetCache& cache_;
};

}  // namespace

bool AnimatorController::Transition::hasTrigger() const {
    // False for a transition without conditions.
    return std::any_of(when.begin(), when.end(), [](const Condition& c) { return c.op == Condition::Op::Trigger; });
}

int AnimatorController::parameterIndex(std::string_view name) const {
    // A linear search that gives -1 for an unknown name, which callers must test before indexing.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> parseAnimatorController(const std::string& text, const std::string& fileName,
                                                            AssetCache& cache) {
    Reader r(fileName, cache);
    std::string error;
    std::optional<Json> parsed = parseJson(text, error);
    if (!parsed) r.fail(error);
    Json& j = *parsed;
    r.objectOf(j, "an animator file");
    auto c = std::make_shared<AnimatorController>();
    // The order of these calls matters: states look up clips, the entry needs the states, and
    // transitions need both states and parameters. Parameters and transitions may be left out;
    // clips, states and entry may not.
    if (j.contains("parameters")) r.parameters(j["parameters"], *c);
    r.clips(r.member(j, "clips", "the animator"), *c);
    r.states(r.member(j, "states", "the animator"), *c);
    c->entry = r.state(*c, r.member(j, "entry", "the animator"), "\"entry\"");
    if (j.contains("transitions")) r.transitions(j["transitions"], *c);
    return c;
}

std::shared_ptr<AnimatorController> AssetLoader<AnimatorController>::load(const std::filesystem::path& file,
                                                                          AssetCache& cache) {
    const std::string name = file.string();
    platform::ReadResult read = platform::readFile(name, 4u << 20);
    // Tested ahead of the general failure so that a missing file gets its own message. Other
    // failures pass on the reader's error text unchanged.
    if (read.status == platform::ReadStatus::notFound) throw AssetError(name + ": the animator file is missing");
    if (!read) throw AssetError(read.error);
    return parseAnimatorController(std::string(read.bytes.begin(), read.bytes.end()), name, cache);
}

}  // namespace canopy
