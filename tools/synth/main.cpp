// drakefeast-synth <folder>: makes every sound of the game into the folder, as WAV, and prints each
// one's length and loudness. The build puts the effects from there into assets/sound/ of its made
// folder (build/made/), and the music encoded as OGG (tools/CMakeLists.txt).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "tools/synth/Loudness.h"
#include "tools/synth/Samples.h"
#include "tools/synth/Synth.h"
#include "tools/synth/Wav.h"

int main(int argc, char** argv) {
    using namespace df::synth;
    if (argc != 2) {
        std::cerr << "usage: drakefeast-synth <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::vector<std::future<std::vector<std::int16_t>>> made;
        for (const SoundInfo& sound : Catalogue()) {
            made.push_back(std::async(std::launch::async, [&sound] { return Generate(sound.file); }));
        }
        for (std::size_t i = 0; i < made.size(); ++i) {
            const SoundInfo& sound = Catalogue()[i];
            const std::vector<std::int16_t> pcm = made[i].get();
            const std::filesystem::path path = folder / sound.file;
            std::filesystem::create_directories(path.parent_path());
            WriteWav(path, pcm, kSampleRate);

            Samples samples(pcm.size());
            int peak = 0;
            for (std::size_t s = 0; s < pcm.size(); ++s) {
                samples[s] = static_cast<float>(pcm[s]) / 32767.f;
                peak = std::max(peak, std::abs(static_cast<int>(pcm[s])));
            }
            std::printf("%-18s %7.3f s  %6.2f dBFS RMS  peak %6.2f dBFS\n", std::string(sound.file).c_str(),
                        static_cast<double>(pcm.size()) / kSampleRate, ToDb(ActiveRms(samples)), ToDb(peak / 32767.0));
        }
    } catch (const std::exception& error) {
        std::cerr << "drakefeast-synth: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
