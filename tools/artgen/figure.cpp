#include "figure.hpp"

#include <algorithm>
#include <cmath>

namespace artgen {

Pt joint(Pt root, Pt tip, double length, int bendDir) {
  double dx = tip.x - root.x, dy = tip.y - root.y;
  double d = std::sqrt(dx * dx + dy * dy);
  double half = length / 2.0;
  double bend = d < length ? std::sqrt(std::max(0.0, half * half - d * d / 4.0)) : 0.0;
  double mx = (root.x + tip.x) / 2.0, my = (root.y + tip.y) / 2.0;
  // Perpendicular to the limb; pick the side that points along bendDir.
  double px = d > 0 ? -dy / d : 1.0, py = d > 0 ? dx / d : 0.0;
  if (px * bendDir < 0 || (px == 0 && py > 0)) { px = -px; py = -py; }
  return Pt{iround(mx + px * bend), iround(my + py * bend)};
}

void limb(Image& img, Pt root, Pt tip, double length, int bendDir, int width, Color c) {
  Pt j = joint(root, tip, length, bendDir);
  img.thickLine(root, j, width, c);
  img.thickLine(j, tip, width, c);
}

void blob(Image& img, double cx, double cy, double rx, double ry, Color base, Color dark, Color light) {
  img.ellipse(cx, cy, rx, ry, dark);
  img.ellipse(cx - rx * 0.12, cy - ry * 0.14, rx * 0.9, ry * 0.86, base);
  if (rx > 2 && ry > 2) img.ellipse(cx - rx * 0.35, cy - ry * 0.4, rx * 0.3, ry * 0.25, light);
}

Image rotated(const Image& src, double degrees, double cx, double cy) {
  Image out(src.width(), src.height());
  double a = degrees * kPi / 180.0, c = fcos(a), s = fsin(a);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double sx = c * dx + s * dy + cx, sy = -s * dx + c * dy + cy;
      out.put(x, y, src.get(int(std::floor(sx)), int(std::floor(sy))));
    }
  return out;
}

Image shifted(const Image& src, int dx, int dy) {
  Image out(src.width(), src.height());
  out.blit(src, dx, dy);
  return out;
}

Image finish(Image img) {
  img.outline(pal::ink);
  return img;
}

Image washed(const Image& img, Color c, double t) {
  Image out = img;
  out.tint(c, t);
  return out;
}

}  // namespace artgen

namespace artgen {

Pt drawBipedBody(Image& img, const BipedLook& look, const BipedPose& p) {
  const Pt hip{15, 21 + p.dy};
  limb(img, Pt{14 + p.lean, 14 + p.dy}, p.handB, 9, -1, look.armWidth, look.skinDark);
  limb(img, Pt{hip.x - 1, hip.y}, p.footB, 10, 1, look.limbWidth, look.legsDark);
  img.rect(p.footB.x - 1, p.footB.y - 1, 4, 2, look.feet);
  img.polygon({{12 + p.lean, 13 + p.dy}, {18 + p.lean, 13 + p.dy}, {19, 22 + p.dy}, {11, 22 + p.dy}}, look.torso);
  img.line(18 + p.lean, 13 + p.dy, 19, 22 + p.dy, look.torsoDark);
  limb(img, Pt{hip.x + 1, hip.y}, p.footF, 10, 1, look.limbWidth, look.legs);
  img.rect(p.footF.x - 1, p.footF.y - 1, 4, 2, look.feet);
  return Pt{16 + p.lean, 8 + p.dy};
}

void drawBipedFrontArm(Image& img, const BipedLook& look, const BipedPose& p) {
  limb(img, Pt{16 + p.lean, 14 + p.dy}, p.handF, 9, -1, look.armWidth, look.skin);
}

}  // namespace artgen
