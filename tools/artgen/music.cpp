// The music loops, written as step patterns and rendered by the synthesiser.
// Notes that ring past the end of a loop wrap round to its start, so each
// loop joins itself without a seam.
#include <cctype>
#include <sstream>
#include <string>

#include "assets.hpp"
#include "synth.hpp"

namespace artgen {
namespace {

// "C4", "D#5", "Bb3" -> MIDI number.
int parseNote(const std::string& t) {
  // Semitones above C, indexed by letter from A, which is why A and B, the top of the octave, come
  // first. Nothing checks the index, so each note token must begin with a letter from A to G.
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int n = base[std::toupper(t[0]) - 'A'];
  size_t i = 1;
  if (i < t.size() && t[i] == '#') { ++n; ++i; }
  else if (i < t.size() && t[i] == 'b') { --n; ++i; }
  // The rest of the token must be the octave number; std::stoi throws if no digits are left.
  int octave = std::stoi(t.substr(i));
  // "C4" gives 12 * 5 + 0 = 60, and "Bb3" gives 12 * 4 + 10 = 58.
  return 12 * (octave + 1) + n;
}

// The mix must be sized to steps() * stepSamples() before any part is added, because line() and
// drums() place notes in it by step and never size it themselves.
struct Song {
  int bpm, bars;
  // A beat lasts 60 / bpm seconds, so a sixteenth lasts 15 / bpm: at 126 bpm that is 5250 samples.
  // The tempos used here all divide exactly; another would be truncated, but the buffer and the
  // note starts share this value and stay aligned. The 44100 has to agree with kRate, which line()
  // uses to turn samples back into seconds.
  long stepSamples() const { return 44100L * 15 / bpm; }  // one sixteenth
  int steps() const { return bars * 16; }
  std::vector<double> mix;
};

// A melody line: one token per sixteenth; a note name starts a note, "." holds
// it, "_" silences it.
void line(Song& s, const std::string& pattern, Voice proto, double gain) {
  // Tokens split on any whitespace, so spacing in a pattern is free, but each token takes up one
  // step.
  std::istringstream in(pattern);
  std::vector<std::string> tok;
  for (std::string t; in >> t;) tok.push_back(t);
  const long step = s.stepSamples();
  for (size_t i = 0; i < tok.size(); ++i) {
    // Holds were already counted into the note before them, so a "." met here adds nothing. After
    // "_" it simply extends the silence.
    if (tok[i] == "." || tok[i] == "_") continue;
    // Counts the note's own step plus the holds after it: "E5 . . . C5" gives E5 a length of 4.
    size_t len = 1;
    while (i + len < tok.size() && tok[i + len] == ".") ++len;
    Voice v = proto;
    // The prototype supplies only the timbre and envelope; its pitch and duration are overwritten
    // for each note.
    v.freq = noteHz(parseNote(tok[i]));
    // The note is given 92% of its slot, so its duration ends before the next token starts even
    // when the same pitch repeats.
    v.duration = double(len * size_t(step)) / kRate * 0.92;
    mixInto(s.mix, render(v), long(i) * step, gain, true);
  }
}

// Drums: k kick, s snare, h closed hat, o open hat, one character per sixteenth.
void drums(Song& s, const std::string& pattern, double gain) {
  const long step = s.stepSamples();
  long i = 0;
  for (char c : pattern) {
    if (c == ' ') continue;
    Voice v;
    // Deriving the seed from the step gives each hit its own value, yet the same one on each run.
    v.seed = uint64_t(i) * 31 + 7;
    // With no sustain, a hit is shaped by its decay, which each drum below sets equal to its
    // duration.
    v.sustain = 0;
    v.release = 0.01;
    double g = gain;
    if (c == 'k') {
      v.wave = Wave::Sine;
      v.freq = 150;
      v.freqEnd = 45;
      v.duration = 0.14;
      v.attack = 0.001;
      v.decay = 0.14;
      v.volume = 1.0;
    } else if (c == 's') {
      v.wave = Wave::Noise;
      v.duration = 0.12;
      v.attack = 0.001;
      v.decay = 0.12;
      v.lowpass = 5000;
      v.volume = 0.55;
    } else if (c == 'h' || c == 'o') {
      // The two hats differ only in length, 0.03 s against 0.12 s.
      v.wave = Wave::Noise;
      v.duration = c == 'h' ? 0.03 : 0.12;
      v.attack = 0.001;
      v.decay = v.duration;
      v.volume = 0.22;
    }
    // Only '.' rests here. A '_' from the melody notation would be rendered as a voice with
    // default settings.
    if (c != '.') mixInto(s.mix, render(v), i * step, g, true);
    // Spaces skip this line, so they group the pattern without taking up time.
    ++i;
  }
}

// Arpeggios or bass from a chord list: one chord per bar, `pattern` gives the
// chord tone per sixteenth (digits index the chord, '.' holds, '_' rests).
std::string fromChords(const std::vector<std::vector<std::string>>& chords, const std::string& pattern) {
  // The result is a token string for line(). A pattern needs 16 characters besides spaces to fill
  // one bar per chord.
  std::string out;
  for (const auto& chord : chords) {
    for (char c : pattern) {
      if (c == ' ') continue;
      if (c == '.' || c == '_') out += std::string(1, c) + " ";
      else out += chord[size_t(c - '0') % chord.size()] + " ";
    }
  }
  return out;
}

// Callers may adjust the returned copy before passing it to line(), as the harp and bell below do.
Voice lead(Wave w, double duty, double vol) {
  Voice v;
  v.wave = w;
  v.duty = duty;
  v.volume = vol;
  v.attack = 0.01;
  v.decay = 0.08;
  v.sustain = 0.6;
  v.release = 0.08;
  v.vibratoHz = 5.5;
  v.vibratoDepth = 0.12;
  return v;
}

Voice bassVoice(double vol) {
  Voice v;
  v.wave = Wave::Triangle;
  v.volume = vol;
  v.attack = 0.005;
  v.decay = 0.1;
  v.sustain = 0.8;
  v.release = 0.04;
  return v;
}

// Converts the finished mix, so it has to come after the last line() or drums() call of a song.
void finishSong(Output& out, const std::string& name, Song& s) {
  out.sounds.push_back(Sound{"music/" + name + ".wav", toPcm(s.mix, 0.7)});
}

}  // namespace

void makeMusic(Output& out) {
  {  // menu: a calm minor tune, four bars
    // One step is 6300 samples and the loop has 64 steps, so the buffer holds 403200 samples,
    // about 9.1 s.
    Song s{105, 4, {}};
    s.mix.assign(size_t(s.steps() * s.stepSamples()), 0.0);
    const std::vector<std::vector<std::string>> ch = {
        {"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"C4", "E4", "G4"}, {"G3", "B3", "D4"}};
    // The three-note cycle runs against groups of four, so the beats of a bar open on tones 0, 1,
    // 2 and 0.
    line(s, fromChords(ch, "0120 1201 2012 0121"), lead(Wave::Triangle, 0.5, 0.22), 1.0);
    line(s, fromChords({{"A2"}, {"F2"}, {"C3"}, {"G2"}}, "0... .... 0... ...."), bassVoice(0.5), 1.0);
    line(s,
         "E5 . . . C5 . D5 . E5 . . . A4 . . . "
         "F5 . E5 . C5 . . . A4 . C5 . . . . . "
         "G5 . . . E5 . G5 . C6 . . . G5 . . . "
         "D5 . . . B4 . D5 . G5 . . . _ . . . ",
         lead(Wave::Square, 0.25, 0.16), 1.0);
    // Sixteen groups of four cover all 64 steps; a change must keep that total or the drums no
    // longer match the loop's length.
    drums(s, "k... .... .... h... k... .... s... .... k... .... .... h... k... ..k. s... ..h.", 0.6);
    finishSong(out, "menu", s);
  }
  {  // level: bright and bouncy, eight bars
    Song s{126, 8, {}};
    s.mix.assign(size_t(s.steps() * s.stepSamples()), 0.0);
    const std::vector<std::vector<std::string>> ch = {{"C3", "G3", "E3"}, {"A2", "E3", "C3"}, {"F2", "C3", "A2"},
                                                      {"G2", "D3", "B2"}, {"C3", "G3", "E3"}, {"A2", "E3", "C3"},
                                                      {"D3", "A3", "F3"}, {"G2", "D3", "B2"}};
    // These chords are spelt root, fifth, third, so digit 1 is the fifth and 2 the third.
    line(s, fromChords(ch, "0.1. 0.2. 0.1. 2.1."), bassVoice(0.55), 1.0);
    const std::vector<std::vector<std::string>> up = {{"E4", "G4", "C5"}, {"E4", "A4", "C5"}, {"F4", "A4", "C5"},
                                                      {"D4", "G4", "B4"}, {"E4", "G4", "C5"}, {"E4", "A4", "C5"},
                                                      {"F4", "A4", "D5"}, {"D4", "G4", "B4"}};
    // Notes fall on the odd steps only, between the bass notes, which start on the even ones.
    line(s, fromChords(up, "_0_1 _2_1 _0_1 _2_1"), lead(Wave::Square, 0.5, 0.09), 1.0);
    line(s,
         "G5 . E5 . C5 . E5 . G5 . . . A5 . G5 . "
         "E5 . . . C5 . . . A4 . C5 . E5 . . . "
         "F5 . . . A5 . . . C6 . A5 . F5 . . . "
         "D5 . E5 . F5 . G5 . . . . . _ . . . "
         "G5 . E5 . C5 . E5 . G5 . . . C6 . B5 . "
         "A5 . . . E5 . . . C5 . E5 . A5 . . . "
         "F5 . A5 . D6 . . . C6 . A5 . F5 . D5 . "
         "G5 . . . F5 . D5 . B4 . . . _ . . . ",
         lead(Wave::Square, 0.25, 0.17), 1.0);
    std::string beat = "k.h. s.h. k.hk s.h.";
    std::string all;
    // The last bar swaps the beat for a snare fill that leads back to the start.
    for (int b = 0; b < 8; ++b) all += b == 7 ? "k.h. s.h. k.s. s.ss" : beat;
    drums(s, all, 0.6);
    finishSong(out, "level", s);
  }
  {  // boss: driving minor, eight bars
    Song s{147, 8, {}};
    s.mix.assign(size_t(s.steps() * s.stepSamples()), 0.0);
    const std::vector<std::vector<std::string>> bass = {{"D2", "D3"}, {"D2", "D3"}, {"Bb1", "Bb2"}, {"C2", "C3"},
                                                        {"D2", "D3"}, {"D2", "D3"}, {"Bb1", "Bb2"}, {"A1", "A2"}};
    Voice b = bassVoice(0.5);
    b.wave = Wave::Saw;
    b.lowpass = 700;
    // Each chord is a note and its octave, so the bass leaps an octave on every sixteenth.
    line(s, fromChords(bass, "0101 0101 0101 0101"), b, 1.0);
    line(s,
         "D5 . . . . . A4 . D5 . E5 . F5 . . . "
         "E5 . . . D5 . . . C5 . . . A4 . . . "
         "Bb4 . . . D5 . F5 . Bb5 . . . A5 . G5 . "
         "G5 . . . E5 . . . C5 . . . E5 . . . "
         "D5 . . . . . A4 . D5 . E5 . F5 . . . "
         "A5 . . . G5 . F5 . E5 . . . D5 . . . "
         "Bb4 . D5 . F5 . Bb5 . A5 . G5 . F5 . D5 . "
         "C#5 . . . E5 . . . A5 . . . _ . . . ",
         lead(Wave::Square, 0.5, 0.14), 1.0);
    std::string all;
    for (int bar = 0; bar < 8; ++bar) all += bar % 4 == 3 ? "k.hk s.hk k.sk s.ss" : "k.hk s.h. k.hk s.hh";
    drums(s, all, 0.65);
    finishSong(out, "boss", s);
  }
  {  // ruins: a slow, watchful Dorian walk among the stones, eight bars
    Song s{100, 8, {}};
    s.mix.assign(size_t(s.steps() * s.stepSamples()), 0.0);
    // Each pair is a root and its fifth: the root lasts six steps, the fifth two, then four steps
    // each.
    line(s, fromChords({{"D2", "A2"}, {"C2", "G2"}, {"Bb1", "F2"}, {"C2", "G2"},
                        {"D2", "A2"}, {"F2", "C3"}, {"G2", "D3"}, {"A1", "E2"}},
                       "0... ..1. 0... 1..."),
         bassVoice(0.6), 1.0);
    const std::vector<std::vector<std::string>> arp = {
        {"D4", "F4", "A4", "E5"}, {"C4", "E4", "G4", "D5"}, {"Bb3", "D4", "F4", "C5"}, {"C4", "E4", "G4", "D5"},
        {"D4", "F4", "A4", "E5"}, {"F4", "A4", "C5", "G5"}, {"G4", "B4", "D5", "A5"}, {"A3", "C#4", "E4", "G4"}};
    // The release of 0.3 s is as long as two sixteenths at this tempo, since one is 6615 samples
    // or 0.15 s.
    Voice harp = lead(Wave::Triangle, 0.5, 0.2);
    harp.vibratoDepth = 0;
    harp.sustain = 0.3;
    harp.release = 0.3;
    line(s, fromChords(arp, "0123 2_1_ 0123 2_3_"), harp, 1.0);
    Voice flute = lead(Wave::Square, 0.25, 0.14);
    flute.bandLimit = 3000;
    flute.attack = 0.04;
    flute.vibratoDepth = 0.18;
    line(s,
         "A4 . . . . . D5 . E5 . . . F5 . E5 . "
         "G4 . . . . . . . _ . . . C5 . D5 . "
         "F5 . . . E5 . D5 . C5 . . . A4 . . . "
         "G4 . . . A4 . C5 . . . . . _ . . . "
         "A4 . . . . . D5 . E5 . . . F5 . A5 . "
         "G5 . . . F5 . E5 . C5 . . . . . . . "
         "D5 . . . B4 . G4 . A4 . B4 . D5 . . . "
         "C#5 . . . . . . . E5 . . . _ . . . ",
         flute, 1.0);
    std::string all;
    // Bars 3 and 7, counted from 0, take the variation, closing each half of the loop.
    for (int bar = 0; bar < 8; ++bar) all += bar % 4 == 3 ? "k... ..h. k.k. s..h" : "k... ..h. s... ..h.";
    drums(s, all, 0.55);
    finishSong(out, "ruins", s);
  }
  {  // dusk: warm seventh chords rocking slowly as the light goes, eight bars
    Song s{84, 8, {}};
    s.mix.assign(size_t(s.steps() * s.stepSamples()), 0.0);
    // G1 stays for the last two bars while the chord above moves its C3 down to B2.
    line(s, fromChords({{"F2"}, {"E2"}, {"D2"}, {"C2"}, {"Bb1"}, {"A1"}, {"G1"}, {"G1"}}, "0... .... 0... ..0."),
         bassVoice(0.6), 1.0);
    const std::vector<std::vector<std::string>> ch = {
        {"F3", "A3", "C4", "E4"}, {"E3", "G3", "B3", "D4"}, {"D3", "F3", "A3", "C4"}, {"C3", "E3", "G3", "B3"},
        {"Bb2", "D3", "F3", "A3"}, {"A2", "C3", "E3", "G3"}, {"G2", "C3", "D3", "F3"}, {"G2", "B2", "D3", "F3"}};
    Voice pad = lead(Wave::Triangle, 0.5, 0.18);
    pad.vibratoDepth = 0;
    pad.attack = 0.03;
    pad.sustain = 0.5;
    pad.release = 0.25;
    line(s, fromChords(ch, "0.1. 2.3. 2.1. 0.2."), pad, 1.0);
    Voice bell = lead(Wave::Sine, 0.5, 0.24);
    bell.decay = 0.3;
    bell.sustain = 0.45;
    bell.release = 0.3;
    bell.vibratoDepth = 0.08;
    line(s,
         "C5 . . . A4 . . . E5 . . . . . D5 . "
         "B4 . . . . . . . G4 . A4 . B4 . . . "
         "A4 . . . F4 . . . C5 . . . . . B4 . "
         "G4 . . . . . . . _ . . . E4 . G4 . "
         "F5 . . . D5 . . . A4 . . . . . C5 . "
         "E5 . . . . . C5 . A4 . . . G4 . . . "
         "F4 . . . G4 . . . C5 . . . D5 . . . "
         "B4 . . . . . . . . . . . _ . . . ",
         bell, 1.0);
    std::string all;
    // The same snareless bar repeats throughout, with no fill before the loop restarts.
    for (int bar = 0; bar < 8; ++bar) all += "k..h ..h. ..hk ..h.";
    drums(s, all, 0.45);
    finishSong(out, "dusk", s);
  }
}

}  // namespace artgen
