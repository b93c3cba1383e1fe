// The user-music scan's tag reading: 500 generated music files (Ogg Vorbis with comments, MPEG audio with an ID3v2
// tag, WAV with an INFO list, a third each), their tags read through plat::audio::MusicTagReader, against reading
// the first 64 KB of each file with stdio. The files are hot in the page cache for both.
//
// Counters: x_read_64k (median over rounds of tag reading / plain reading), tags_us and read_64k_us.
#include "platform/audio/music_file_encoder.h"
#include "platform/audio/music_tags.h"
#include "support/paired.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMusicFiles = 500;

const std::vector<std::string>& MusicFiles() {
    static const std::vector<std::string> files = [] {
        char pattern[] = "/tmp/dun_bench_music_XXXXXX";
        const char* made = mkdtemp(pattern);
        std::vector<std::string> paths;
        if (made == nullptr) return paths;
        using plat::audio::MusicFileKind;
        const MusicFileKind kinds[] = {MusicFileKind::OggVorbis, MusicFileKind::Mp3, MusicFileKind::Wav};
        const char* extensions[] = {".ogg", ".mp3", ".wav"};
        for (int i = 0; i < kMusicFiles; ++i) {
            const std::string n = std::to_string(i);
            const plat::audio::MusicTagPair tags[] = {
                {"title", "title " + n}, {"album", "album " + std::to_string(i % 20)}, {"artist", "artist " + n}};
            const std::string path = std::string(made) + "/f" + n + extensions[i % 3];
            if (plat::audio::WriteMusicFile(path, kinds[i % 3], tags)) paths.push_back(path);
        }
        return paths;
    }();
    return files;
}

void BM_MusicTagReading(benchmark::State& state) {
    const std::vector<std::string>& files = MusicFiles();
    if (files.size() != static_cast<std::size_t>(kMusicFiles)) {
        state.SkipWithError("the music files could not be written");
        return;
    }
    std::unique_ptr<plat::audio::MusicTagReader> reader = plat::audio::CreateMusicTagReader();
    std::vector<char> buffer(64 * 1024);
    std::size_t sink = 0;
    bench::PairedRounds<2> rounds;
    for (auto _ : state) {
        rounds.Round(
            [&] {
                for (const std::string& path : files) sink += reader->Read(path).title.size();
            },
            [&] {
                for (const std::string& path : files) {
                    std::FILE* file = std::fopen(path.c_str(), "rb");
                    if (file == nullptr) continue;
                    sink += std::fread(buffer.data(), 1, buffer.size(), file);
                    std::fclose(file);
                }
            });
    }
    benchmark::DoNotOptimize(sink);
    state.counters["x_read_64k"] = rounds.MedianRatio(0, 1);
    bench::ReportMicroseconds(state, rounds, {"tags", "read_64k"});
}
BENCHMARK(BM_MusicTagReading)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
