// A small synthesiser: a few oscillators, an envelope, pitch slides and a
// one-pole filter. Everything is computed in plain double arithmetic with our
// own sine and noise, so the samples are the same on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.hpp"

namespace artgen {

constexpr int kRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Voice {
  Wave wave = Wave::Square;
  double freq = 440, freqEnd = -1;  // Hz; a slide when freqEnd >= 0 (exponential)
  double duration = 0.2;            // seconds before the release
  double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
  double volume = 0.5;
  double duty = 0.5;                         // square waves
  double vibratoHz = 0, vibratoDepth = 0;    // depth in semitones
  double lowpass = 0;                        // cutoff in Hz; 0 = off
  double noiseHz = 0;                        // noise: new value this often (0 = every sample)
  double bandLimit = 0;                      // square and saw: no partials above this (Hz); 0 = raw
  uint64_t seed = 1;
};

double noteHz(int midi);
std::vector<double> render(const Voice& v);
// Adds `src` into `dst` at `offset` samples; with `wrap`, what runs past the
// end comes back at the start (for seamless loops).
void mixInto(std::vector<double>& dst, const std::vector<double>& src, long offset, double gain, bool wrap);
std::vector<int16_t> toPcm(const std::vector<double>& mix, double peak = 0.89);

}  // namespace artgen
