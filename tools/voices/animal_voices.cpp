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

// A big lion: one long swelling "aaoouu" roar, rough and noisy, then three
// grunts dying away, as lions end a roar. The pitch and the open vowels sit
// high enough that its harmonics carry on a small speaker, and the last
// grunt has died away by 2.2 s, before the next animal is shown at 2.4 s.
std::vector<VoiceSegment> roar() {
  VoiceSegment r;
  r.start = 0.0;
  r.length = 1.5;
  r.pitch = {{0.0, 120}, {0.25, 160}, {0.60, 210}, {0.95, 190}, {1.30, 140}, {1.5, 110}};
  r.loudness = {{0.0, 0.0}, {0.006, 0.25}, {0.12, 0.45}, {0.50, 0.9},
                {0.80, 1.0}, {1.12, 0.8}, {1.38, 0.3}, {1.5, 0.0}};
  r.tilt = {{0.0, 1.1}, {0.7, 0.6}, {1.5, 1.0}};
  r.breath = {{0.0, 0.9}, {0.7, 0.6}, {1.5, 1.0}};
  r.formants = formantPath({{0.00, 520, 1000, 2300, 3300},
                            {0.45, 800, 1300, 2500, 3500},
                            {0.95, 720, 1200, 2450, 3400},
                            {1.50, 520, 950, 2300, 3200}});
  r.bandwidths = fixedBandwidths(160, 220, 320, 420);
  r.jitter = 0.08;
  r.shimmer = 0.35;
  r.roughnessHz = 70.0;
  r.subharmonic = 0.2;
  r.breathPulsing = 0.8;
  r.seed = 21;

  std::vector<VoiceSegment> out{r};
  const double gruntStarts[] = {1.62, 1.82, 2.00};
  const double gruntLengths[] = {0.16, 0.14, 0.13};
  const double gruntLevels[] = {0.6, 0.46, 0.34};
  for (int i = 0; i < 3; ++i) {
    VoiceSegment g = r;
    g.start = gruntStarts[i];
    g.length = gruntLengths[i];
    g.pitch = {{0.0, 135}, {0.05, 150}, {g.length, 100}};
    g.loudness = Contour{{0.0, 0.0}, {0.025, 1.0}, {0.08, 0.6}, {g.length, 0.0}}.scaled(gruntLevels[i]);
    g.tilt = Contour(0.9);
    g.breath = Contour(1.0);
    g.formants = formantPath({{0.0, 550, 1000, 2300, 3300}, {0.05, 680, 1150, 2400, 3400}, {g.length, 500, 900, 2200, 3200}});
    g.seed = 22 + i;
    out.push_back(g);
  }
  return out;
}

// "Rrr, woof! ... woof!": two short, sharp barks around 300-600 Hz, each
// with a burst of breath at the start and a fast decay, on the two runs of
// frames where the dog's mouth is open (about 0.1-0.2 s and 0.35-0.5 s after
// the game starts it). Before the first, while its eyes are shut, a soft
// low growl, so the dog is heard as soon as it is shown.
std::vector<VoiceSegment> barks() {
  VoiceSegment growl;
  growl.start = 0.0;
  growl.length = 0.1;
  growl.pitch = {{0.0, 150}, {0.1, 170}};
  growl.loudness = {{0.0, 0.0}, {0.006, 0.04}, {0.065, 0.055}, {0.1, 0.0}};
  growl.tilt = Contour(1.0);
  growl.breath = Contour(0.8);
  growl.formants = formantPath({{0.0, 450, 1000, 2400, 3400}, {0.1, 550, 1150, 2500, 3500}});
  growl.bandwidths = fixedBandwidths(150, 200, 280, 380);
  growl.jitter = 0.1;
  growl.shimmer = 0.4;
  growl.roughnessHz = 60.0;
  growl.breathPulsing = 0.9;
  growl.seed = 30;

  // One bark of `length` seconds: every contour runs to its end, so it
  // fades out whole, whatever its length.
  const auto bark = [](double start, double length, double pitchFactor, double level, std::uint32_t seed) {
    const double L = length;
    VoiceSegment b;
    b.start = start;
    b.length = L;
    b.pitch = Contour{{0.0, 440}, {0.17 * L, 580}, {0.45 * L, 530}, {L, 360}}.scaled(pitchFactor);
    b.loudness = Contour{{0.0, 0.0}, {0.004, 1.0}, {0.33 * L, 0.9}, {0.67 * L, 0.7}, {L, 0.0}}.scaled(level);
    b.tilt = {{0.0, 0.9}, {L, 1.4}};
    b.breath = {{0.0, 1.3}, {0.2 * L, 0.4}, {L, 0.3}};
    b.formants = formantPath({{0.0, 450, 1000, 2400, 3500},
                              {0.22 * L, 800, 1500, 2700, 3800},
                              {0.67 * L, 650, 1300, 2600, 3600},
                              {L, 500, 1100, 2500, 3500}});
    b.bandwidths = fixedBandwidths(130, 180, 260, 360);
    b.jitter = 0.04;
    b.shimmer = 0.15;
    b.roughnessHz = 50.0;
    b.subharmonic = 0.15;
    b.breathPulsing = 0.3;
    b.seed = seed;
    return b;
  };
  return {growl, bark(0.104, 0.075, 1.0, 1.0, 31), bark(0.362, 0.09, 0.96, 0.95, 32)};
}

// "Mmm-ooo": a long moo. It starts half-hummed, the mouth opens into a wide
// "oo-ah" while the pitch rises a little, and closes again as it falls. The
// source is bright and the vowel open enough that the moo's harmonics, not
// its low fundamental, carry it on a small speaker.
std::vector<VoiceSegment> moo() {
  VoiceSegment m;
  m.start = 0.0;
  m.length = 2.15;
  m.pitch = {{0.0, 120}, {0.30, 138}, {0.80, 168}, {1.40, 158}, {1.90, 132}, {2.15, 112}};
  m.loudness = {{0.0, 0.0}, {0.008, 0.3}, {0.15, 0.55}, {0.40, 0.7},
                {0.90, 1.0}, {1.60, 0.9}, {2.00, 0.35}, {2.15, 0.0}};
  m.tilt = {{0.0, 1.5}, {0.30, 1.1}, {0.90, 0.8}, {1.60, 0.9}, {2.15, 1.3}};
  m.breath = {{0.0, 0.03}, {1.0, 0.06}, {2.15, 0.1}};
  m.formants = formantPath({{0.00, 380, 1000, 2300, 3300},
                            {0.30, 480, 900, 2350, 3300},
                            {0.90, 680, 1100, 2500, 3400},
                            {1.50, 720, 1150, 2500, 3400},
                            {2.15, 480, 900, 2300, 3300}});
  m.bandwidths = {Contour{{0.0, 80}, {0.4, 100}, {0.9, 120}}, Contour(150), Contour(250), Contour(350)};
  m.vibratoHz = 4.5;
  m.vibratoDepth = 0.008;
  m.jitter = 0.015;
  m.shimmer = 0.06;
  m.subharmonic = 0.05;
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

// Where the low voices are thinned: below this their energy only shakes a
// small speaker, and the ear finds the pitch from the harmonics above.
double lowCutHz(Animal animal) {
  switch (animal) {
    case Animal::lion: return 160.0;
    case Animal::cow: return 150.0;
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

std::vector<double> synthesiseVoice(Animal animal, std::size_t samples, double gainDb) {
  std::vector<double> track(samples, 0.0);
  for (const VoiceSegment& segment : recipe(animal)) renderSegment(segment, track);
  saturate(track, saturationDrive(animal));
  removeDc(track);
  if (const double corner = lowCutHz(animal); corner > 0.0) highPass(track, corner);
  fadeEdges(track, 0.005, 0.02);
  normalisePeak(track, -5.0);
  applyGain(track, gainDb);
  return track;
}

}  // namespace voices
