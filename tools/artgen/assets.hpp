// What the generators produce: sprite sheets, animator files, tilesets,
// sounds. Generators fill an Output; writers.cpp turns it into files.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "canvas.hpp"

namespace artgen {

using Json = nlohmann::ordered_json;

struct Frame {
  std::string name;
  Image image;
  double pivotX = 0.5, pivotY = 0.5;  // normalised; y from the bottom
};

struct Sheet {
  std::string name;  // file stem under sprites/
  std::vector<Frame> frames;
  int contactScale = 4;

  // Adds frames name_0 .. name_n-1.
  void addAnim(const std::string& anim, const std::vector<Image>& images, double px = 0.5, double py = 0.5);
  void add(const std::string& frameName, const Image& image, double px = 0.5, double py = 0.5);
  std::string ref(const std::string& frameName) const { return "sprites/" + name + ".json#" + frameName; }
  std::vector<std::string> refs(const std::string& anim, int count) const;
};

// Builder for the animator file format read by the engine's animator.
class Animator {
 public:
  void boolParam(const std::string& n, bool def = false);
  void floatParam(const std::string& n, double def = 0);
  void intParam(const std::string& n, int def = 0);
  void trigger(const std::string& n);
  // A trigger set whenever the reflected field `follows` ("Class.field") turns true.
  void followingTrigger(const std::string& n, const std::string& follows);
  Json& clip(const std::string& n, const std::vector<std::string>& frames, double fps, bool loop);
  void event(const std::string& clipName, int frame, const std::string& kind, const std::string& target);
  void state(const std::string& n, const std::string& clipName, double speed = 1.0);
  // when: list of conditions built with is()/less()/greater()/trig().
  void transition(const std::string& from, const std::string& to, Json when, double exitTime = -1);
  void entry(const std::string& n) { entry_ = n; }
  // A state entered from each of `from` on a trigger, going back to `back`
  // when its clip has played once.
  void oneShot(const std::vector<std::string>& from, const std::string& trig, const std::string& to,
               const std::string& back) {
    for (const auto& f : from) transition(f, to, Json::array({Json{{"param", trig}}}));
    transition(to, back, Json(), 1.0);
  }
  Json toJson() const;

  static Json is(const std::string& p, bool v) { return Json{{"param", p}, {"is", v}}; }
  static Json less(const std::string& p, double v) { return Json{{"param", p}, {"less", v}}; }
  static Json greater(const std::string& p, double v) { return Json{{"param", p}, {"greater", v}}; }
  static Json trig(const std::string& p) { return Json{{"param", p}}; }

 private:
  Json params_ = Json::object(), clips_ = Json::object(), states_ = Json::object(),
       transitions_ = Json::array();
  std::string entry_;
};

struct Tileset {
  std::string name;
  Image image;
  int columns = 8;
  // Tile id -> properties (bool properties only).
  std::map<int, std::map<std::string, bool>> props;
};

struct Sound {
  std::string path;  // relative to the output folder, e.g. "sounds/jump.wav"
  std::vector<int16_t> samples;
};

struct Output {
  std::vector<Sheet> sheets;
  std::map<std::string, Animator> animators;  // character -> animator
  std::vector<Tileset> tilesets;
  std::vector<Sound> sounds;
  std::map<std::string, Image> images;  // lone pictures by path, e.g. "icons/canopy_64.png"
  std::map<std::string, std::string> texts;  // data files by path, e.g. "fonts/pixel.font.json"
  Sheet& sheet(const std::string& name, int contactScale = 4);
};

// The looks a level can take: each has a tileset of that name with the
// jungle's tile roles, three background layers and a music loop.
inline constexpr const char* kLooks[] = {"jungle", "ruins", "dusk"};

// Generators, one per area of the game.
void makeHero(Output& out);
void makeGroundEnemies(Output& out);
void makeOtherEnemies(Output& out);
void makeBoss(Output& out);
void makeProjectilesAndEffects(Output& out);
void makePickupsAndObjects(Output& out);
void makeTiles(Output& out);
void makeBackgrounds(Output& out);
void makeUi(Output& out);
void makeSounds(Output& out);
void makeMusic(Output& out);
void makeFont(Output& out);
Image makeContactSheet(const Output& out);
void makeWorldObjects(Output& out);
// Consistency of what was generated: every animator frame exists, every state
// and parameter named by a transition is declared.
std::vector<std::string> validate(const Output& out);
// Pictures shared between areas: the HUD uses the pickups' icons, the hidden
// wall looks like the ground it hides in.
Image makeAxeIcon();
Image makeCoinIcon();
Image groundTile(int column, int row);

}  // namespace artgen
