#include "synth.hpp"

#include <algorithm>
#include <cmath>

#include "assets.hpp"

namespace artgen {

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

namespace {
// A sawtooth (2 phase - 1) built from its partials below `limit`, so that a
// bright wave carries nothing the ear hears as fizz or the sample rate folds back.
double bandLimitedSaw(double phase, double freq, double limit) {
  const int partials = std::max(1, int(limit / std::max(1.0, freq)));
  double s = 0;
  for (int k = 1; k <= partials; ++k) s += fsin(2 * kPi * k * phase) / k;
  return -2 / kPi * s;
}
}  // namespace

std::vector<double> render(const Voice& v) {
  const long n = long((v.duration + v.release) * kRate);
  std::vector<double> out(size_t(std::max(0L, n)));
  Rng rng(v.seed);
  double phase = 0, held = 0, lp = 0, sinceNoise = 1e9;
  const double slide = v.freqEnd >= 0 ? std::log(std::max(1.0, v.freqEnd) / v.freq) / v.duration : 0;
  const double lpA = v.lowpass > 0 ? 1.0 - std::exp(-2 * kPi * v.lowpass / kRate) : 1.0;
  for (long i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double f = v.freq * std::exp(slide * std::min(t, v.duration));
    if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth / 12.0 * fsin(2 * kPi * v.vibratoHz * t));
    phase += f / kRate;
    phase -= std::floor(phase);
    double s = 0;
    switch (v.wave) {
      case Wave::Sine: s = fsin(2 * kPi * phase); break;
      case Wave::Square:  // zero mean; the band-limited form is the difference of two saws
        if (v.bandLimit > 0) {
          const double later = phase - v.duty + (phase < v.duty ? 1 : 0);
          s = -(bandLimitedSaw(phase, f, v.bandLimit) - bandLimitedSaw(later, f, v.bandLimit)) / 2 * 1.6;
        } else {
          s = (phase < v.duty ? 1 - v.duty : -v.duty) * 1.6;
        }
        break;
      case Wave::Triangle: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
      case Wave::Saw: s = v.bandLimit > 0 ? bandLimitedSaw(phase, f, v.bandLimit) : 2 * phase - 1; break;
      case Wave::Noise:
        sinceNoise += 1.0;
        if (v.noiseHz <= 0 || sinceNoise >= kRate / v.noiseHz) {
          held = rng.unit() * 2 - 1;
          sinceNoise = 0;
        }
        s = held;
        break;
    }
    lp += lpA * (s - lp);
    double env;
    if (t < v.attack) env = t / v.attack;
    else if (t < v.attack + v.decay) env = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else env = v.sustain;
    if (t > v.duration) env *= std::max(0.0, 1 - (t - v.duration) / std::max(1e-6, v.release));
    out[size_t(i)] = lp * env * v.volume;
  }
  return out;
}

void mixInto(std::vector<double>& dst, const std::vector<double>& src, long offset, double gain, bool wrap) {
  const long len = long(dst.size());
  for (size_t i = 0; i < src.size(); ++i) {
    long at = offset + long(i);
    if (wrap) at %= len;
    else if (at >= len) dst.resize(size_t(at) + 1, 0.0);
    dst[size_t(at)] += src[i] * gain;
  }
}

std::vector<int16_t> toPcm(const std::vector<double>& mix, double peak) {
  double top = 1e-9;
  for (double s : mix) top = std::max(top, std::abs(s));
  const double g = peak / top;
  std::vector<int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) out[i] = int16_t(std::clamp(iround(mix[i] * g * 32767), -32767, 32767));
  return out;
}

namespace {

struct Fx {
  std::vector<double> buf;
  void add(const Voice& v, double at = 0, double gain = 1) { mixInto(buf, render(v), long(at * kRate), gain, false); }
};

Voice sq(double f, double fe, double dur, double vol = 0.5, double duty = 0.5) {
  Voice v;
  v.wave = Wave::Square;
  v.freq = f;
  v.freqEnd = fe;
  v.duration = dur;
  v.volume = vol;
  v.duty = duty;
  return v;
}

Voice noise(double dur, double lowpass, double vol = 0.5, uint64_t seed = 1, double hz = 0) {
  Voice v;
  v.wave = Wave::Noise;
  v.duration = dur;
  v.lowpass = lowpass;
  v.volume = vol;
  v.seed = seed;
  v.noiseHz = hz;
  v.decay = dur;
  v.sustain = 0.0;
  v.release = 0.02;
  return v;
}

Voice with(Voice v, Wave w) {
  v.wave = w;
  return v;
}

Voice env(Voice v, double a, double d, double s, double r) {
  v.attack = a;
  v.decay = d;
  v.sustain = s;
  v.release = r;
  return v;
}

Voice soft(Voice v, double bandLimit, double lowpass) {
  v.bandLimit = bandLimit;
  v.lowpass = lowpass;
  return v;
}

// Effects peak at -6 dBFS: with the music under them (see music.cpp and the
// music channel's volume) the sum keeps its headroom before the mix's limiter.
void emit(Output& out, const std::string& name, Fx& fx) {
  out.sounds.push_back(Sound{"sounds/" + name + ".wav", toPcm(fx.buf, 0.5)});
}

}  // namespace

void makeSounds(Output& out) {
  {  // a soft springy hop: a rounded pulse rising, an octave of sine under it
    Fx f;
    f.add(env(soft(sq(240, 520, 0.15, 0.4, 0.3), 2400, 1800), 0.008, 0.12, 0.15, 0.06));
    f.add(env(with(sq(120, 260, 0.15, 0.35), Wave::Sine), 0.008, 0.12, 0.1, 0.06));
    emit(out, "jump", f);
  }
  {  // a soft thump with a slap of air
    Fx f;
    f.add(env(with(sq(170, 55, 0.12, 0.7), Wave::Sine), 0.001, 0.1, 0.1, 0.03));
    f.add(noise(0.08, 2500, 0.5, 3));
    emit(out, "punch", f);
  }
  {  // the twang of the string and the whoosh of the shaft
    Fx f;
    f.add(env(with(sq(900, 420, 0.1, 0.4), Wave::Triangle), 0.001, 0.09, 0.1, 0.04));
    f.add(env(noise(0.22, 1800, 0.35, 5), 0.05, 0.17, 0.0, 0.03), 0.02);
    emit(out, "arrow", f);
  }
  {  // the hero's "ouch": a dull knock, then a falling, wobbling moan
    Fx f;
    Voice v = env(soft(sq(440, 160, 0.26, 0.5, 0.5), 1600, 1100), 0.006, 0.18, 0.4, 0.08);
    v.vibratoHz = 12;
    v.vibratoDepth = 0.6;
    f.add(v);
    f.add(env(with(sq(150, 70, 0.1, 0.6), Wave::Sine), 0.002, 0.1, 0.0, 0.04));
    f.add(env(noise(0.06, 700, 0.3, 4), 0.002, 0.06, 0.0, 0.02));
    emit(out, "hurt", f);
  }
  {
    Fx f;
    f.add(env(sq(640, 300, 0.1, 0.45, 0.4), 0.001, 0.09, 0.3, 0.03));
    f.add(noise(0.1, 3500, 0.35, 7));
    emit(out, "enemy_hurt", f);
  }
  {
    Fx f;
    f.add(env(sq(420, 55, 0.45, 0.45, 0.5), 0.002, 0.4, 0.4, 0.08));
    f.add(env(noise(0.5, 1200, 0.4, 9, 3000), 0.002, 0.5, 0.0, 0.05));
    emit(out, "enemy_death", f);
  }
  {  // two bell-like notes: a sine with a quiet fifth partial, gently filtered
    Fx f;
    for (int i = 0; i < 2; ++i) {
      const double hz = noteHz(i ? 88 : 83), at = i * 0.07, len = i ? 0.2 : 0.07;
      f.add(env(with(sq(hz, -1, len, 0.45), Wave::Sine), 0.003, len, 0.3, i ? 0.12 : 0.02), at);
      f.add(env(soft(with(sq(hz * 2, -1, len, 0.08), Wave::Triangle), 0, 6000), 0.003, len * 0.6, 0.0, 0.02), at);
    }
    emit(out, "coin", f);
  }
  {  // a checkpoint passed: a rising three-note chime
    Fx f;
    const int notes[3] = {76, 79, 84};
    for (int i = 0; i < 3; ++i) {
      const double hz = noteHz(notes[i]);
      f.add(env(with(sq(hz, -1, 0.12, 0.45), Wave::Sine), 0.004, 0.1, 0.5, i == 2 ? 0.35 : 0.12), i * 0.1);
      f.add(env(with(sq(hz * 3, -1, 0.08, 0.06), Wave::Sine), 0.004, 0.08, 0.0, 0.05), i * 0.1);
    }
    emit(out, "checkpoint", f);
  }
  {  // rising arpeggio, warm
    Fx f;
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
      f.add(env(with(sq(noteHz(notes[i]), -1, 0.1, 0.5), Wave::Triangle), 0.002, 0.05, 0.6, 0.08), i * 0.08);
    emit(out, "life_potion", f);
  }
  {  // shimmering arpeggio, cool
    Fx f;
    const int notes[5] = {79, 83, 86, 91, 95};
    for (int i = 0; i < 5; ++i) {
      Voice v = env(with(sq(noteHz(notes[i]), -1, 0.12, 0.4), Wave::Sine), 0.004, 0.05, 0.5, 0.12);
      v.vibratoHz = 7;
      v.vibratoDepth = 0.3;
      f.add(v, i * 0.07);
    }
    emit(out, "mana_potion", f);
  }
  {  // a little bell
    Fx f;
    for (int k : {79, 86}) {
      double at = k == 79 ? 0.0 : 0.12;
      f.add(env(with(sq(noteHz(k), -1, 0.05, 0.5), Wave::Sine), 0.001, 0.4, 0.0, 0.2), at);
      f.add(env(with(sq(noteHz(k) * 2.76, -1, 0.05, 0.15), Wave::Sine), 0.001, 0.2, 0.0, 0.1), at);
    }
    emit(out, "key", f);
  }
  {  // two hollow knocks on wood
    Fx f;
    for (int i = 0; i < 2; ++i) {
      f.add(env(with(sq(140, 80, 0.08, 0.7), Wave::Sine), 0.001, 0.08, 0.0, 0.03), i * 0.16);
      f.add(noise(0.05, 900, 0.4, uint64_t(11 + i)), i * 0.16);
    }
    emit(out, "door", f);
  }
  {  // a creak, then the crash of the trunk
    Fx f;
    Voice creak = env(sq(130, 75, 0.55, 0.3), 0.05, 0.1, 0.8, 0.1);
    creak.wave = Wave::Saw;
    creak.vibratoHz = 11;
    creak.vibratoDepth = 1.5;
    creak.lowpass = 900;
    f.add(creak);
    f.add(env(noise(0.7, 700, 0.8, 13), 0.005, 0.7, 0.0, 0.1), 0.55);
    f.add(env(with(sq(70, 35, 0.4, 0.8), Wave::Sine), 0.002, 0.4, 0.0, 0.1), 0.55);
    emit(out, "tree_falling", f);
  }
  {  // splintering crate
    Fx f;
    for (int i = 0; i < 3; ++i) f.add(noise(0.09, 2600 - i * 600, 0.6 - i * 0.15, uint64_t(17 + i), 6000), i * 0.06);
    f.add(env(with(sq(110, 50, 0.15, 0.6), Wave::Sine), 0.001, 0.15, 0.0, 0.03));
    emit(out, "box_broken", f);
  }
  {  // a short tick for counting mana
    Fx f;
    f.add(env(with(sq(1250, 1400, 0.04, 0.5), Wave::Sine), 0.001, 0.03, 0.3, 0.02));
    emit(out, "mana_count", f);
  }
  {  // the lobbed ball bursting on the ground
    Fx f;
    f.add(env(with(sq(320, 90, 0.1, 0.6), Wave::Sine), 0.001, 0.1, 0.0, 0.03));
    f.add(noise(0.12, 1600, 0.45, 19));
    emit(out, "ball_burst", f);
  }
  {  // a monkey's throw: a quick whoosh
    Fx f;
    Voice w = env(noise(0.2, 2200, 0.6, 23), 0.06, 0.14, 0.0, 0.02);
    f.add(w);
    f.add(env(with(sq(500, 800, 0.08, 0.2), Wave::Triangle), 0.01, 0.07, 0.0, 0.02));
    emit(out, "monkey_throw", f);
  }
}

}  // namespace artgen
