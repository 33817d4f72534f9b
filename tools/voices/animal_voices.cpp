#include "animal_voices.hpp"

#include "finishing.hpp"
#include "voice_segment.hpp"

namespace voices {

namespace {

// Where the four formants stand at one moment of a gesture.
struct VowelPoint {
  double time;
  double f1, f2, f3, f4;
};

std::array<Contour, 4> formantPath(std::initializer_list<VowelPoint> points) {
  std::array<std::vector<Breakpoint>, 4> paths;
  for (const VowelPoint& p : points) {
    paths[0].push_back({p.time, p.f1});
    paths[1].push_back({p.time, p.f2});
    paths[2].push_back({p.time, p.f3});
    paths[3].push_back({p.time, p.f4});
  }
  return {Contour(paths[0]), Contour(paths[1]), Contour(paths[2]), Contour(paths[3])};
}

std::array<Contour, 4> fixedBandwidths(double b1, double b2, double b3, double b4) {
  return {Contour(b1), Contour(b2), Contour(b3), Contour(b4)};
}

// Every voice starts sounding at once, behind a fade-in of a few
// milliseconds: the MP3 coding delay before it already takes most of the
// frame tick within which a voice should be heard.

// "Mi-aa-u": a small, high voice. The pitch climbs to about 850 Hz and sinks
// again while the mouth opens from "i" to a wide "a" and rounds to "u".
std::vector<VoiceSegment> meow() {
  VoiceSegment m;
  m.start = 0.0;
  m.length = 1.08;
  m.pitch = {{0.0, 500}, {0.12, 620}, {0.32, 820}, {0.50, 860}, {0.75, 700}, {0.97, 540}, {1.08, 470}};
  m.loudness = {{0.0, 0.0}, {0.006, 0.2}, {0.08, 0.45}, {0.25, 1.0},
                {0.60, 0.95}, {0.85, 0.55}, {1.00, 0.15}, {1.08, 0.0}};
  m.tilt = {{0.0, 1.5}, {0.25, 0.4}, {0.65, 0.5}, {1.08, 1.4}};
  m.breath = {{0.0, 0.06}, {0.5, 0.03}, {1.08, 0.08}};
  m.formants = formantPath({{0.00, 600, 2700, 4300, 6000},
                            {0.12, 900, 2500, 4200, 6000},
                            {0.32, 1500, 2200, 4000, 5800},
                            {0.55, 1400, 2000, 3900, 5600},
                            {0.82, 800, 1300, 3600, 5200},
                            {1.08, 650, 1050, 3500, 5000}});
  m.bandwidths = fixedBandwidths(140, 200, 320, 450);
  m.vibratoHz = 5.5;
  m.vibratoDepth = 0.012;
  m.jitter = 0.01;
  m.shimmer = 0.05;
  m.seed = 11;
  return {m};
}

// A big lion: one long swelling "aaoouu" roar, low, rough and noisy, then
// three grunts dying away, as lions end a roar.
std::vector<VoiceSegment> roar() {
  VoiceSegment r;
  r.start = 0.0;
  r.length = 1.75;
  r.pitch = {{0.0, 95}, {0.30, 145}, {0.70, 190}, {1.10, 170}, {1.50, 120}, {1.75, 90}};
  r.loudness = {{0.0, 0.0}, {0.006, 0.12}, {0.15, 0.3}, {0.60, 0.9},
                {0.90, 1.0}, {1.30, 0.8}, {1.60, 0.3}, {1.75, 0.0}};
  r.tilt = {{0.0, 1.4}, {0.8, 0.9}, {1.75, 1.4}};
  r.breath = {{0.0, 1.0}, {0.8, 0.75}, {1.75, 1.1}};
  r.formants = formantPath({{0.00, 380, 800, 2100, 3200},
                            {0.50, 680, 1150, 2300, 3300},
                            {1.10, 600, 1000, 2250, 3200},
                            {1.75, 400, 780, 2100, 3000}});
  r.bandwidths = fixedBandwidths(160, 220, 320, 420);
  r.jitter = 0.08;
  r.shimmer = 0.35;
  r.roughnessHz = 70.0;
  r.subharmonic = 0.4;
  r.breathPulsing = 0.8;
  r.seed = 21;

  std::vector<VoiceSegment> out{r};
  const double gruntStarts[] = {1.92, 2.22, 2.50};
  const double gruntLevels[] = {0.55, 0.42, 0.32};
  for (int i = 0; i < 3; ++i) {
    VoiceSegment g = r;
    g.start = gruntStarts[i];
    g.length = 0.24 - 0.02 * i;
    g.pitch = {{0.0, 120}, {0.06, 135}, {g.length, 85}};
    g.loudness = Contour{{0.0, 0.0}, {0.03, 1.0}, {0.10, 0.7}, {g.length, 0.0}}.scaled(gruntLevels[i]);
    g.breath = Contour(1.1);
    g.formants = formantPath({{0.0, 450, 850, 2100, 3100}, {0.06, 550, 950, 2200, 3200}, {g.length, 400, 800, 2100, 3000}});
    g.seed = 22 + i;
    out.push_back(g);
  }
  return out;
}

// "Woof-woof-woof": short, sharp barks around 300-600 Hz, each with a burst
// of breath at the start and a fast decay. The first comes at once, so the
// dog is heard as soon as it is shown; the second falls on its open-mouth
// frames.
std::vector<VoiceSegment> barks() {
  VoiceSegment b;
  b.length = 0.17;
  b.pitch = {{0.0, 420}, {0.02, 560}, {0.06, 520}, {0.17, 330}};
  b.loudness = {{0.0, 0.0}, {0.006, 1.0}, {0.03, 0.85}, {0.09, 0.35}, {0.17, 0.0}};
  b.tilt = {{0.0, 0.9}, {0.17, 1.4}};
  b.breath = {{0.0, 1.3}, {0.025, 0.4}, {0.17, 0.3}};
  b.formants = formantPath({{0.00, 450, 1000, 2400, 3500},
                            {0.03, 800, 1500, 2700, 3800},
                            {0.12, 650, 1300, 2600, 3600},
                            {0.17, 500, 1100, 2500, 3500}});
  b.bandwidths = fixedBandwidths(130, 180, 260, 360);
  b.jitter = 0.04;
  b.shimmer = 0.15;
  b.roughnessHz = 50.0;
  b.subharmonic = 0.15;
  b.breathPulsing = 0.3;

  std::vector<VoiceSegment> out;
  const double starts[] = {0.005, 0.38, 0.70};
  const double pitchFactors[] = {1.0, 1.04, 0.93};
  const double levels[] = {1.0, 0.95, 0.75};
  for (int i = 0; i < 3; ++i) {
    VoiceSegment one = b;
    one.start = starts[i];
    one.pitch = b.pitch.scaled(pitchFactors[i]);
    one.loudness = b.loudness.scaled(levels[i]);
    one.seed = 31 + i;
    out.push_back(one);
  }
  return out;
}

// "Mmm-ooo": a long low moo. It starts hummed through a closed mouth (low,
// narrow formants and a dark source), then the mouth slowly opens into "oo"
// while the pitch rises a little, and closes again as it falls.
std::vector<VoiceSegment> moo() {
  VoiceSegment m;
  m.start = 0.0;
  m.length = 2.15;
  m.pitch = {{0.0, 115}, {0.30, 130}, {0.80, 160}, {1.40, 152}, {1.90, 128}, {2.15, 108}};
  m.loudness = {{0.0, 0.0}, {0.008, 0.2}, {0.15, 0.45}, {0.40, 0.6},
                {0.90, 1.0}, {1.60, 0.9}, {2.00, 0.35}, {2.15, 0.0}};
  m.tilt = {{0.0, 2.4}, {0.40, 2.0}, {0.90, 1.4}, {1.60, 1.5}, {2.15, 2.0}};
  m.breath = {{0.0, 0.03}, {1.0, 0.06}, {2.15, 0.1}};
  m.formants = formantPath({{0.00, 250, 1100, 2300, 3300},
                            {0.35, 300, 750, 2300, 3300},
                            {0.90, 550, 900, 2400, 3400},
                            {1.50, 600, 950, 2450, 3400},
                            {2.15, 400, 750, 2300, 3300}});
  m.bandwidths = {Contour{{0.0, 60}, {0.4, 90}, {0.9, 110}}, Contour(150), Contour(250), Contour(350)};
  m.vibratoHz = 4.5;
  m.vibratoDepth = 0.008;
  m.jitter = 0.015;
  m.shimmer = 0.06;
  m.subharmonic = 0.08;
  m.seed = 41;
  return {m};
}

// How hard each voice is driven into the soft clipper.
double saturationDrive(Animal animal) {
  switch (animal) {
    case Animal::lion: return 3.0;
    case Animal::dog: return 1.5;
    default: return 0.0;
  }
}

std::vector<VoiceSegment> recipe(Animal animal) {
  switch (animal) {
    case Animal::cat: return meow();
    case Animal::lion: return roar();
    case Animal::dog: return barks();
    case Animal::cow: return moo();
  }
  return {};
}

}  // namespace

std::optional<Animal> animalNamed(std::string_view name) {
  if (name == "cat") return Animal::cat;
  if (name == "lion") return Animal::lion;
  if (name == "dog") return Animal::dog;
  if (name == "cow") return Animal::cow;
  return std::nullopt;
}

std::vector<double> synthesiseVoice(Animal animal, std::size_t samples) {
  std::vector<double> track(samples, 0.0);
  for (const VoiceSegment& segment : recipe(animal)) renderSegment(segment, track);
  saturate(track, saturationDrive(animal));
  removeDc(track);
  fadeEdges(track, 0.005, 0.02);
  normalisePeak(track, -5.0);
  return track;
}

}  // namespace voices
