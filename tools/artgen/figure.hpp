// Building blocks for drawing creatures: limbs, shading, rotation, finishing.
#pragma once

#include "canvas.hpp"

namespace artgen {

// A two-segment limb from `root` to `tip`, bending its joint toward `bendDir`
// (+1: toward +x, -1: toward -x) for a limb of total length `length`.
Pt joint(Pt root, Pt tip, double length, int bendDir);
void limb(Image& img, Pt root, Pt tip, double length, int bendDir, int width, Color c);

// A shaded blob: base ellipse with a darker lower rim and a light upper spot.
void blob(Image& img, double cx, double cy, double rx, double ry, Color base, Color dark, Color light);

// Nearest-neighbour rotation about (cx, cy), degrees, clockwise on screen.
Image rotated(const Image& src, double degrees, double cx, double cy);
Image shifted(const Image& src, int dx, int dy);

// Outline and return: every sprite is finished the same way.
Image finish(Image img);

// Frame of the same look, washed toward a colour (hurt flashes, ghosts).
Image washed(const Image& img, Color c, double t);

}  // namespace artgen

namespace artgen {



// A standing two-legged figure, facing right: the pirate and the skeleton.
struct BipedLook {
  Color skin, skinDark, torso, torsoDark, legs, legsDark, feet;
  int limbWidth = 3, armWidth = 2;
};
struct BipedPose {
  int dy = 0, lean = 0;
  Pt footB{13, 30}, footF{18, 30}, handB{12, 21}, handF{19, 21};
};
// Draws everything up to the neck; returns the head centre for the caller.
Pt drawBipedBody(Image& img, const BipedLook& look, const BipedPose& p);
void drawBipedFrontArm(Image& img, const BipedLook& look, const BipedPose& p);

}  // namespace artgen
