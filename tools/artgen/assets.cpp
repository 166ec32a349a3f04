/*
 * Collects drawn frames into sheets, builds animator descriptions as JSON and checks that the
 * finished output fits together. Everything is linked by name: a frame added to a sheet gets a
 * reference such as "sprites/hero.json#run_0", clips list these references, states name clips, and
 * transitions name states and parameters. None of these names is checked while building, so the
 * parts may be declared in almost any order. validate resolves them once all generators have run
 * and returns one message per problem, or an empty list.
 */
#include "assets.hpp"

#include <set>

namespace artgen {

void Sheet::addAnim(const std::string& anim, const std::vector<Image>& images, double px, double py) {
  for (size_t i = 0; i < images.size(); ++i) add(anim + "_" + std::to_string(i), images[i], px, py);
}

void Sheet::add(const std::string& frameName, const Image& image, double px, double py) {
  frames.push_back(Frame{frameName, image, px, py});
}

// Builds the names addAnim gives, so count must not exceed the number of images added: refs("run",
// 3) needs run_0 to run_2. Nothing is looked up here.
std::vector<std::string> Sheet::refs(const std::string& anim, int count) const {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(ref(anim + "_" + std::to_string(i)));
  return out;
}

// Returns the existing sheet of that name or appends one; contactScale counts only when the sheet
// is created. The reference points into a vector, so do not keep it across a call that may add
// another sheet.
Sheet& Output::sheet(const std::string& name, int contactScale) {
  for (auto& s : sheets)
    if (s.name == name) return s;
  sheets.push_back(Sheet{name, {}, contactScale});
  return sheets.back();
}

void Animator::boolParam(const std::string& n, bool def) { params_[n] = Json{{"type", "bool"}, {"default", def}}; }
void Animator::floatParam(const std::string& n, double def) {
  params_[n] = Json{{"type", "float"}, {"default", def}};
}
void Animator::intParam(const std::string& n, int def) { params_[n] = Json{{"type", "int"}, {"default", def}}; }
void Animator::trigger(const std::string& n) { params_[n] = Json{{"type", "trigger"}}; }
void Animator::followingTrigger(const std::string& n, const std::string& follows) {
  params_[n] = Json{{"type", "trigger"}, {"follows", follows}};
}

// Replaces any clip of the same name, events included. Use the returned reference before adding
// another clip, because ordered_json keeps its members in a vector that may move.
Json& Animator::clip(const std::string& n, const std::vector<std::string>& frames, double fps, bool loop) {
  clips_[n] = Json{{"frames", frames}, {"fps", fps}, {"loop", loop}};
  return clips_[n];
}

// Call after clip(), which would overwrite events added earlier. `kind` becomes the key and
// `target` its value, beside the frame index.
void Animator::event(const std::string& clipName, int frame, const std::string& kind, const std::string& target) {
  Json& c = clips_[clipName];
  if (!c.contains("events")) c["events"] = Json::array();
  c["events"].push_back(Json{{"frame", frame}, {kind, target}});
}

// The first state added becomes the entry unless entry() has already named one. A speed of 1 is
// left out of the file.
void Animator::state(const std::string& n, const std::string& clipName, double speed) {
  Json s{{"clip", clipName}};
  if (speed != 1.0) s["speed"] = speed;
  states_[n] = s;
  if (entry_.empty()) entry_ = n;
}

// An empty condition and a negative exitTime are left out, while an exitTime of 0 is written.
void Animator::transition(const std::string& from, const std::string& to, Json when, double exitTime) {
  Json t{{"from", from}, {"to", to}};
  if (!when.is_null() && !when.empty()) t["when"] = when;
  if (exitTime >= 0) t["exitTime"] = exitTime;
  transitions_.push_back(t);
}

Json Animator::toJson() const {
  return Json{{"parameters", params_}, {"clips", clips_}, {"states", states_}, {"entry", entry_},
              {"transitions", transitions_}};
}

}  // namespace artgen

namespace artgen {

std::vector<std::string> validate(const Output& out) {
  std::vector<std::string> errors;
  std::set<std::string> frames;
  // All references are gathered before any animator is checked, so a clip may use frames from
  // every sheet.
  for (const Sheet& s : out.sheets)
    for (const Frame& f : s.frames)
      if (!frames.insert(s.ref(f.name)).second) errors.push_back("sheet " + s.name + ": frame " + f.name + " twice");
  for (const auto& [name, anim] : out.animators) {
    // Const, so a lookup with [] cannot add a missing key; the optional "events" and "when" are
    // tested with contains first.
    const Json j = anim.toJson();
    const std::string where = "anim/" + name + ": ";
    for (const auto& [clip, c] : j["clips"].items()) {
      if (c["frames"].empty()) errors.push_back(where + "clip " + clip + " has no frames");
      for (const auto& f : c["frames"])
        if (!frames.count(f.get<std::string>())) errors.push_back(where + "clip " + clip + ": no frame " + f.dump());
      // Frames count from 0: in a clip of four frames, 3 is the last valid event frame and 4 is
      // reported.
      if (c.contains("events"))
        for (const auto& e : c["events"])
          if (e["frame"].get<int>() >= int(c["frames"].size()))
            errors.push_back(where + "clip " + clip + ": event past the last frame");
    }
    for (const auto& [state, st] : j["states"].items())
      if (!j["clips"].contains(st["clip"].get<std::string>())) errors.push_back(where + "state " + state + ": no clip");
    // Also catches an animator without states, as no entry can be found among them.
    if (!j["states"].contains(j["entry"].get<std::string>())) errors.push_back(where + "no entry state");
    for (const auto& t : j["transitions"]) {
      for (const char* end : {"from", "to"}) {
        std::string s = t[end].get<std::string>();
        // "Any" may stand as a source without being declared, but not as a target.
        if (!(s == "Any" && std::string(end) == "from") && !j["states"].contains(s))
          errors.push_back(where + "transition to or from unknown state " + s);
      }
      if (t.contains("when"))
        for (const auto& c : t["when"])
          if (!j["parameters"].contains(c["param"].get<std::string>()))
            errors.push_back(where + "condition on unknown parameter " + c["param"].dump());
    }
  }
  // A level changes look by naming another tileset, so every look's tiles
  // must collide exactly as the jungle's do.
  const Tileset* jungle = nullptr;
  for (const Tileset& t : out.tilesets)
    if (t.name == kLooks[0]) jungle = &t;
  // Each look gets at most one message, from the first check it fails. Without a jungle tileset
  // there is nothing to compare with, so every look is reported.
  for (const char* look : kLooks) {
    const Tileset* t = nullptr;
    for (const Tileset& c : out.tilesets)
      if (c.name == look) t = &c;
    if (!t || !jungle) {
      errors.push_back(std::string("look ") + look + ": no tileset");
    } else if (t->image.width() != jungle->image.width() || t->image.height() != jungle->image.height() ||
               t->columns != jungle->columns) {
      errors.push_back(std::string("tileset ") + look + ": not laid out like " + kLooks[0]);
    } else if (t->props != jungle->props) {
      errors.push_back(std::string("tileset ") + look + ": solid or one-way tiles differ from " + kLooks[0]);
    }
  }
  return errors;
}

}  // namespace artgen
