#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/mixer.hpp"

namespace {

// One audio callback's worth of mixing with four voices sounding, as when
// a long voice still plays under the next ones.
void BM_MixFourVoices1024Frames(benchmark::State& state) {
  constexpr std::size_t kFrames = 1024;
  auto pcm = std::make_shared<rt::Pcm>();
  pcm->samples.resize(std::size_t{rt::Pcm::kSampleRate} * 3 * rt::Pcm::kChannels);
  for (std::size_t i = 0; i < pcm->samples.size(); ++i)
    pcm->samples[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 20000) - 10000);

  rt::Mixer mixer;
  std::vector<std::int16_t> out(kFrames * rt::Pcm::kChannels);
  for (auto _ : state) {
    if (mixer.activeVoices() == 0) {
      state.PauseTiming();
      for (int v = 0; v < 4; ++v) mixer.start(pcm);
      state.ResumeTiming();
    }
    mixer.mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFrames));
}
BENCHMARK(BM_MixFourVoices1024Frames);

}  // namespace
