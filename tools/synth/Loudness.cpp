#include "tools/synth/Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace df::synth {
namespace {

constexpr std::size_t kBlock = 441;      // 10 ms
constexpr double kGateDb = 20;
constexpr std::size_t kRamp = 132;       // 3 ms: half the time the limiter takes to dip and recover

// Scales `x` so no |sample| exceeds `ceiling`. Each sample needs a gain of at most
// ceiling/|x|; the gain taken is the mean over ±kRamp of the least needed within ±kRamp, which
// is never more than what the sample itself needs, and it moves in straight ramps.
void Limit(Samples& x, float ceiling, bool looping) {
    const std::size_t n = x.size();
    if (n == 0) return;
    const std::size_t pad = 2 * kRamp, length = n + 2 * pad;
    std::vector<float> need(length, 1.f);
    bool any = false;
    for (std::size_t j = 0; j < length; ++j) {
        const auto k = static_cast<std::int64_t>(j) - static_cast<std::int64_t>(pad);
        const auto count = static_cast<std::int64_t>(n);
        if (!looping && (k < 0 || k >= count)) continue;
        const float a = std::abs(x[static_cast<std::size_t>(((k % count) + count) % count)]);
        if (a > ceiling) {
            need[j] = ceiling / a;
            any = true;
        }
    }
    if (!any) return;

    std::vector<float> hold(length, 1.f);
    std::deque<std::size_t> window;  // indices of rising need: the front is the least
    for (std::size_t i = 0; i < length; ++i) {
        while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
        window.push_back(i);
        if (window.front() + 2 * kRamp < i) window.pop_front();
        if (i >= 2 * kRamp) hold[i - kRamp] = need[window.front()];
    }
    std::vector<double> sum(length + 1, 0.0);
    for (std::size_t i = 0; i < length; ++i) sum[i + 1] = sum[i] + hold[i];
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = k + pad;
        const double gain = (sum[j + kRamp + 1] - sum[j - kRamp]) / (2 * kRamp + 1);
        x[k] = static_cast<float>(x[k] * std::min(gain, static_cast<double>(need[j])));
    }
}

}  // namespace

double ActiveRms(std::span<const float> samples) {
    std::vector<double> power;
    std::vector<std::size_t> sizes;
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        const std::size_t size = std::min(kBlock, samples.size() - at);
        double sum = 0;
        for (std::size_t i = at; i < at + size; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        power.push_back(sum / static_cast<double>(size));
        sizes.push_back(size);
    }
    if (power.empty()) return 0;
    const double loudest = *std::max_element(power.begin(), power.end());
    if (loudest <= 0) return 0;
    const double gate = loudest * std::pow(10.0, -kGateDb / 10);
    double sum = 0, count = 0;
    for (std::size_t b = 0; b < power.size(); ++b) {
        if (power[b] < gate) continue;
        sum += power[b] * static_cast<double>(sizes[b]);
        count += static_cast<double>(sizes[b]);
    }
    return std::sqrt(sum / count);
}

double ToDb(double linear) { return 20 * std::log10(std::max(linear, 1e-12)); }

void MatchLoudness(Samples& samples, double targetDb, double ceilingDb, bool looping) {
    const Samples source = samples;
    const double start = ActiveRms(source);
    if (start <= 0) return;
    const auto ceiling = static_cast<float>(FromDb(ceilingDb));
    // Limiting lowers the RMS a little, so aim again from the original a few times.
    double gainDb = targetDb - ToDb(start);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const auto gain = static_cast<float>(FromDb(gainDb));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = source[i] * gain;
        Limit(samples, ceiling, looping);
        const double miss = targetDb - ToDb(ActiveRms(samples));
        if (std::abs(miss) < 0.01) break;
        gainDb += miss;
    }
}

std::vector<std::int16_t> ToPcm16(std::span<const float> samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float scaled = std::clamp(samples[i], -1.f, 1.f) * 32767.f;
        pcm[i] = static_cast<std::int16_t>(std::lrint(scaled));
    }
    return pcm;
}

}  // namespace df::synth
