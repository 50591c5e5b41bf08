// Sound sources on the headless output (and the window's, which must behave the same where it
// can't be heard): plays recorded with their sources, clips playing for their length in game
// time, replacing, stopping, missing and broken files; the window's music streamed from OGG, and
// the shipped game going on without music when a track is damaged.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "platform/backend/FileFetch.h"
#include "platform/backend/HeadlessAudio.h"
#include "sound/AudioManager_Script.h"
#include "tests/GameFixture.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

namespace fs = std::filesystem;

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

// A silent 16-bit PCM WAV of `seconds`, optionally with a metadata chunk of odd size before the
// format chunk (as editors write them).
std::string Wav(float seconds, int rate, int channels, bool metadataFirst = false) {
    uint32_t bytes = static_cast<uint32_t>(seconds * rate) * channels * 2;
    std::string body = "WAVE";
    if (metadataFirst) {
        body += "LIST";
        Put32(body, 5);
        body += std::string("INFOx") + '\0';  // padded to even
    }
    body += "fmt ";
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, static_cast<uint16_t>(channels));
    Put32(body, rate);
    Put32(body, rate * channels * 2);
    Put16(body, static_cast<uint16_t>(channels * 2));
    Put16(body, 16);
    body += "data";
    Put32(body, bytes);
    body += std::string(bytes, '\0');
    std::string file = "RIFF";
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// The pages of an Ogg Vorbis stream of `seconds` that a length is read from: the first, with the
// identification header, and the last, with the sample count (no sound in between).
std::string Vorbis(float seconds, int rate) {
    auto page = [](uint64_t granule, int type, const std::string& payload) {
        std::string out = "OggS";
        out += '\0';
        out += static_cast<char>(type);
        for (int i = 0; i < 8; ++i) out += static_cast<char>(granule >> (8 * i) & 0xff);
        out += std::string(12, '\0');  // serial, sequence, checksum
        out += static_cast<char>(1);
        out += static_cast<char>(payload.size());
        return out + payload;
    };
    std::string id = std::string("\x01vorbis") + std::string(4, '\0') + '\x01';
    Put32(id, rate);
    id += std::string(30 - id.size(), '\0');
    return page(0, 2, id) + page(static_cast<uint64_t>(seconds * rate), 4, std::string(20, '\0'));
}

struct AudioTest : ::testing::Test {
    static inline fs::path dataDir;
    static EngineOptions InDataDir() {
        EngineOptions options;
        options.dataDir = dataDir.string();
        return options;
    }

    static void SetUpTestSuite() {
        dataDir = fs::temp_directory_path() / ("drakefeast-audio-" + std::to_string(::getpid()));
        fs::create_directories(dataDir / "assets/sfx");
        auto write = [](const char* name, const std::string& bytes) {
            std::ofstream(dataDir / "assets/sfx" / name, std::ios::binary) << bytes;
        };
        write("chomp.wav", Wav(0.5f, 22050, 1));
        write("tag.wav", Wav(0.25f, 44100, 2, true));
        write("music.ogg", "OggS not really decoded");
        write("vorbis.wav", Vorbis(0.5f, 22050));  // a browser's effects: Vorbis under their names
        write("broken.wav", "RIFF\x04\0\0\0WAVE");
    }
    static void TearDownTestSuite() { fs::remove_all(dataDir); }

    Engine engine{InDataDir()};

    AudioSource& Source(const std::string& object, const char* clip, bool loop = false) {
        auto& s = engine.CreateObject(object).AddComponent<AudioSource>();
        s.clip = AudioClip(std::string("sfx/") + clip);
        s.loop = loop;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (auto& p : engine.audio().TakePlayed()) out.push_back(p.clip + "@" + p.source);
        return out;
    }
};

TEST_F(AudioTest, PlaysAreRecordedWithTheirSourcesUntilTaken) {
    auto& dragon = Source("Dragon", "chomp.wav");
    auto& button = Source("Button", "tag.wav");
    dragon.Play();
    button.Play();
    dragon.Play();
    EXPECT_EQ(Played(), (std::vector<std::string>{"chomp@Dragon", "tag@Button", "chomp@Dragon"}));
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioTest, ClipPlaysForItsLengthInGameTime) {
    struct Case {
        const char* clip;
        bool loop;
        int stillPlayingAfter, doneAfter;  // frames of 1/60 s
    };
    const Case cases[] = {
        {"chomp.wav", false, 29, 31},   // 0.5 s
        {"tag.wav", false, 14, 16},     // 0.25 s, format after a metadata chunk
        {"music.ogg", false, 59, 61},   // counted as 1 s
        {"vorbis.wav", false, 29, 31},  // 0.5 s of Vorbis, whatever the name says
        {"chomp.wav", true, 600, -1},   // loops until stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip + std::string(c.loop ? " looping" : ""));
        Engine fresh{InDataDir()};
        auto& s = fresh.CreateObject("Speaker").AddComponent<AudioSource>();
        s.clip = AudioClip(std::string("sfx/") + c.clip);
        s.loop = c.loop;
        EXPECT_FALSE(s.isPlaying());
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        int frame = 0;
        for (; frame < c.stillPlayingAfter; ++frame) fresh.Frame(1.0f / 60);
        EXPECT_TRUE(s.isPlaying());
        if (c.doneAfter < 0) continue;
        for (; frame < c.doneAfter; ++frame) fresh.Frame(1.0f / 60);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(AudioTest, PlayStartsAgainFromTheStartReplacingTheSound) {
    auto& s = Source("Dragon", "chomp.wav");
    s.Play();
    Frames(20);
    s.Play();  // ends 0.5 s after this, not after the first
    Frames(20);
    EXPECT_TRUE(s.isPlaying());
    s.clip = AudioClip("sfx/tag.wav");
    s.Play();  // the other clip replaces it: 0.25 s
    Frames(16);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Played(), (std::vector<std::string>{"chomp@Dragon", "chomp@Dragon", "tag@Dragon"}));
}

TEST_F(AudioTest, StopEndsEvenALoopingSound) {
    auto& s = Source("Music", "music.ogg", true);
    s.Play();
    Frames(5);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    Frames(5);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenActivatedAndTheSoundStopsWhenDeactivated) {
    auto& room = engine.CreateObject("Room");
    room.SetActive(false);
    auto& s = engine.CreateObject("Fire", &room).AddComponent<AudioSource>();
    s.clip = AudioClip("sfx/chomp.wav");
    s.loop = true;
    s.playOnAwake = true;
    EXPECT_TRUE(Played().empty());
    room.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    room.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();  // an inactive source stays silent
    EXPECT_FALSE(s.isPlaying());
    room.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(Played(), (std::vector<std::string>{"chomp@Fire", "chomp@Fire"}));
}

TEST_F(AudioTest, RemovedSourceFreesItsVoiceSilently) {
    auto& gone = Source("Gone", "chomp.wav", true);
    gone.Play();
    engine.Destroy(gone.gameObject());
    Frames(1);
    auto& next = Source("Next", "chomp.wav");  // may get the same voice: it must be silent
    EXPECT_FALSE(next.isPlaying());
}

TEST_F(AudioTest, UnreadableClipIsReportedOnceAndNothingPlays) {
    for (const char* clip : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(clip);
        auto& s = Source("Dragon", clip);
        testing::internal::CaptureStderr();
        s.Play();
        s.Play();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_TRUE(Played().empty());
        EXPECT_NE(err.find(clip), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
}

// The sounds a build makes live in its made folder, which is searched before the data folder: a
// clip there is played from there (the made chomp.wav lasts 1 s, the data folder's 0.5 s).
TEST_F(AudioTest, MadeClipsAreFoundBeforeTheDataFolders) {
    const fs::path made = dataDir / "made";
    fs::create_directories(made / "assets/sfx");
    std::ofstream(made / "assets/sfx/chomp.wav", std::ios::binary) << Wav(1.0f, 22050, 1);
    std::ofstream(made / "assets/sfx/built.wav", std::ios::binary) << Wav(0.25f, 22050, 1);
    struct Case {
        std::string madeDir;
        const char* clip;
        int stillPlayingAfter, doneAfter;  // frames of 1/60 s; 0: it doesn't play
    };
    const Case cases[] = {
        {made.string(), "chomp.wav", 59, 61},  // the made one
        {made.string(), "built.wav", 14, 16},  // only made
        {made.string(), "tag.wav", 14, 16},    // only in the data folder
        {"", "chomp.wav", 29, 31},             // no made folder
        {"", "built.wav", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip + std::string(c.madeDir.empty() ? " without a made folder" : ""));
        EngineOptions options = InDataDir();
        options.madeDir = c.madeDir;
        Engine fresh{options};
        auto& s = fresh.CreateObject("Speaker").AddComponent<AudioSource>();
        s.clip = AudioClip(std::string("sfx/") + c.clip);
        testing::internal::CaptureStderr();
        s.Play();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.isPlaying(), c.doneAfter > 0);
        if (c.doneAfter == 0) continue;
        int frame = 0;
        for (; frame < c.stillPlayingAfter; ++frame) fresh.Frame(1.0f / 60);
        EXPECT_TRUE(s.isPlaying());
        for (; frame < c.doneAfter; ++frame) fresh.Frame(1.0f / 60);
        EXPECT_FALSE(s.isPlaying());
    }
    // The build's made folder completes the build's source tree only: other data folders, the
    // installed one among them, hold their own sounds.
    EXPECT_EQ(MadeDirFor(DRAKEFEAST_SOURCE_DATA), DRAKEFEAST_MADE_DATA);
    EXPECT_EQ(MadeDirFor(std::string(DRAKEFEAST_SOURCE_DATA) + "/scenes/.."), DRAKEFEAST_MADE_DATA);
    EXPECT_EQ(MadeDirFor(dataDir.string()), "");
}

// The window's output on SDL's silent driver (or its headless fallback when even that is
// missing): voices play, loop, stop, and a missing file leaves the voice silent.
TEST_F(AudioTest, WindowOutputPlaysAndStopsVoices) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    {
        std::unique_ptr<Audio> out = MakeAudio(engine, true);
        Audio::Voice a = out->OpenVoice(), b = out->OpenVoice();
        EXPECT_NE(a, b);
        EXPECT_TRUE(out->Play(a, AudioClip("sfx/chomp.wav"), 0.5f, true, "Speaker"));
        EXPECT_TRUE(out->IsPlaying(a));
        EXPECT_FALSE(out->IsPlaying(b));
        out->SetVolume(a, 2);  // out of range: clamped
        out->Stop(a);
        EXPECT_FALSE(out->IsPlaying(a));
        EXPECT_FALSE(out->Play(b, AudioClip("sfx/missing.wav"), 1, false, "Speaker"));
        EXPECT_FALSE(out->IsPlaying(b));
        out->CloseVoice(a);
        out->CloseVoice(b);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing.wav"), std::string::npos) << err;
    ::unsetenv("SDL_AUDIODRIVER");
}

// A page opens the sound device as a start step of its own: an output made without it leaves
// SDL's audio alone till asked, opens it once, and closes it when it goes.
TEST_F(AudioTest, WindowOutputOpensItsDeviceWhenAsked) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    {
        std::unique_ptr<Audio> out = MakeAudio(engine, true, true);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "opened before it was asked";
        out->OpenDevice();
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        out->OpenDevice();
        Audio::Voice a = out->OpenVoice();
        EXPECT_TRUE(out->Play(a, AudioClip("sfx/chomp.wav"), 1, true, "Speaker"));
        EXPECT_NE(Mix_Playing(a), 0) << "not playing through the mixer";
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device outlived its output";
    ::unsetenv("SDL_AUDIODRIVER");
}

// The window's OGG tracks (the build's music) stream through the mixer's one music player: a
// track started on one voice replaces the one on another, and only the voice playing the track
// stops it, while effects play beside it on their own voices.
TEST_F(AudioTest, WindowOutputStreamsOneTrackAtATimeBesideTheEffects) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    {
        std::unique_ptr<Audio> out = MakeAudio(engine, true);
        const AudioClip meadow("sound/music/meadow.ogg"), castle("sound/music/castle.ogg"), chomp("sfx/chomp.wav");
        Audio::Voice first = out->OpenVoice(), second = out->OpenVoice(), effects = out->OpenVoice();
        ASSERT_TRUE(out->Play(first, meadow, 0.6f, true, "Speaker"));
        ASSERT_TRUE(out->Play(effects, chomp, 1, false, "Speaker"));
        EXPECT_TRUE(out->IsPlaying(first));
        EXPECT_TRUE(out->IsPlaying(effects));
        out->Stop(effects);
        EXPECT_TRUE(out->IsPlaying(first)) << "stopping an effect stopped the music";
        out->Pause(true);
        EXPECT_TRUE(out->IsPlaying(first)) << "a held track still counts as playing";
        out->Pause(false);

        ASSERT_TRUE(out->Play(second, castle, 0.6f, true, "Speaker"));
        EXPECT_TRUE(out->IsPlaying(second));
        EXPECT_FALSE(out->IsPlaying(first)) << "two tracks at once";
        out->Stop(first);
        EXPECT_TRUE(out->IsPlaying(second)) << "a voice stopped the track it no longer plays";
        out->SetVolume(first, 0);  // no longer its track: changes nothing audible

        ASSERT_TRUE(out->Play(second, chomp, 1, true, "Speaker"));  // an effect in the track's place
        ASSERT_TRUE(out->Play(first, meadow, 0.6f, true, "Speaker"));
        EXPECT_TRUE(out->IsPlaying(second));
        EXPECT_TRUE(out->IsPlaying(first));
        out->CloseVoice(first);
        EXPECT_FALSE(out->IsPlaying(first));
        Audio::Voice again = out->OpenVoice();  // may be the closed one's number: it is silent
        EXPECT_FALSE(out->IsPlaying(again));
        out->Stop(second);
        EXPECT_FALSE(out->IsPlaying(second));
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("audio clip"), std::string::npos) << err;
    ::unsetenv("SDL_AUDIODRIVER");
}

// The shipped game on the window's sound output with every music track damaged (not OGG at all,
// or cut inside its headers): the track that was picked is named on stderr once, and the game goes
// on without music, its effects and switches and scenes as ever.
TEST(GameSoundTest, ADamagedTrackIsNamedOnceAndTheGamePlaysOnWithoutMusic) {
    namespace fs = std::filesystem;
    const std::string ogg = ReadFile(DRAKEFEAST_MADE_DATA "/assets/sound/music/meadow.ogg");
    ASSERT_GT(ogg.size(), 1000u);
    for (const std::string& damaged : {std::string("this is no OGG file"), ogg.substr(0, 300)}) {
        SCOPED_TRACE(damaged.size());
        TempFolder made;
        fs::create_directories(made.path / "assets/sound/music");
        for (const auto& entry : fs::directory_iterator(DRAKEFEAST_MADE_DATA "/assets/sound"))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), made.path / "assets/sound" / entry.path().filename());
        for (const auto& track : fs::directory_iterator(DRAKEFEAST_MADE_DATA "/assets/sound/music"))
            WriteFile(made / ("assets/sound/music/" + track.path().filename().string()), damaged);

        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        testing::internal::CaptureStderr();
        {
            EngineOptions options = GameOptions();
            options.headless = false;
            options.madeDir = made.path.string();
            ResetClassWideFields();
            Engine engine(options);
            auto frames = [&engine](int n) {
                for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
            };
            engine.LoadSceneNow(0);
            frames(30);
            AudioManager_Script& audio = *AudioManager_Script::instance;
            const std::string track = (made.path / "assets" / audio.musicaBG->clip.path()).string();
            EXPECT_FALSE(audio.musicaBG->isPlaying());
            audio.StopBgMusic();
            EXPECT_FALSE(audio.isMusicOn) << "switched off, though silent: the switch turned on asks again";
            audio.PlayBgMusic();  // the switch tries again, silently
            EXPECT_TRUE(audio.isMusicOn);
            EXPECT_FALSE(audio.musicaBG->isPlaying());
            audio.PlayFx(audio.fxClickButton);
            EXPECT_TRUE(audio.clickSound->isPlaying()) << "the effects went with the music";
            ASSERT_TRUE(engine.LoadScene("Menu_Fases"));
            frames(30);
            EXPECT_EQ(engine.activeSceneName(), "Menu_Fases");
            std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(LinesWith(err, track).size(), 1u) << err;
            EXPECT_EQ(LinesWith(err, "audio clip").size(), 1u) << err;
        }
        ::unsetenv("SDL_AUDIODRIVER");
    }
}


// Fetches that end when the test says: the file written and `done` called, or a status given.
struct FakeFetch : FileFetch {
    struct Asked {
        std::string url, file;
        Done done;
    };
    std::shared_ptr<std::vector<Asked>> asked = std::make_shared<std::vector<Asked>>();
    void Fetch(const std::string& url, const std::string& file, Done done) override {
        asked->push_back({url, file, std::move(done)});
    }
};

void Bring(FakeFetch::Asked& asked, const std::string& bytes) {
    fs::create_directories(fs::path(asked.file).parent_path());
    WriteFile(asked.file, bytes);
    asked.done(true, 200);
}

// A browser's page leaves the music out of its first download: a track asked for before its file
// is there waits for it, on the headless output and the window's alike.
struct FetchedTrackTest : AudioTest, ::testing::WithParamInterface<bool> {
    const AudioClip late{"sound/music/late.ogg"};
    const std::string track = ReadFile(DRAKEFEAST_MADE_DATA "/assets/sound/music/meadow.ogg");
    FakeFetch* fetch = new FakeFetch;
    std::shared_ptr<std::vector<FakeFetch::Asked>> asked = fetch->asked;
    std::unique_ptr<Audio> out;

    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::unique_ptr<FileFetch> owned(fetch);
        out = GetParam() ? MakeMixerAudio(engine, std::move(owned)) : std::make_unique<HeadlessAudio>(engine, std::move(owned));
    }
    void TearDown() override {
        out.reset();
        ::unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(dataDir / "assets/sound");
    }
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (auto& p : out->TakePlayed()) names.push_back(p.clip + "@" + p.source);
        return names;
    }
};

TEST_P(FetchedTrackTest, StartsWhenItsFileComesIfStillWanted) {
    Audio::Voice music = out->OpenVoice(), stopped = out->OpenVoice(), replaced = out->OpenVoice();
    ASSERT_TRUE(out->Play(music, late, 0.6f, true, "Music"));
    EXPECT_TRUE(out->IsPlaying(music)) << "a track on its way counts as playing";
    EXPECT_TRUE(Played().empty()) << "recorded before it sounds";
    ASSERT_EQ(asked->size(), 1u);
    EXPECT_EQ((*asked)[0].url, "assets/sound/music/late.ogg");
    EXPECT_EQ(fs::path((*asked)[0].file), dataDir / "assets/sound/music/late.ogg");

    ASSERT_TRUE(out->Play(stopped, late, 1, true, "Stopped"));
    out->Stop(stopped);  // the music switched off while it comes
    EXPECT_FALSE(out->IsPlaying(stopped));
    ASSERT_TRUE(out->Play(replaced, late, 1, true, "Replaced"));
    ASSERT_TRUE(out->Play(replaced, AudioClip("sfx/chomp.wav"), 1, false, "Replaced"));  // there: at once
    EXPECT_EQ(asked->size(), 1u) << "one fetch per file, and none for a file that is there";
    EXPECT_EQ(Played(), (std::vector<std::string>{"chomp@Replaced"}));

    out->SetVolume(music, 0.3f);
    Bring((*asked)[0], track);
    EXPECT_TRUE(out->IsPlaying(music));
    EXPECT_FALSE(out->IsPlaying(stopped));
    EXPECT_EQ(Played(), (std::vector<std::string>{"late@Music"}));
    ASSERT_TRUE(out->Play(stopped, late, 1, true, "Stopped"));  // there now
    EXPECT_EQ(asked->size(), 1u);
    EXPECT_EQ(Played(), (std::vector<std::string>{"late@Stopped"}));
}

TEST_P(FetchedTrackTest, ATrackThatCannotComeIsSilentWithOneWarningAndAskedForAgain) {
    Audio::Voice music = out->OpenVoice();
    for (int status : {404, 0}) {
        SCOPED_TRACE(status);
        asked->clear();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(out->Play(music, late, 0.6f, true, "Music"));
        ASSERT_EQ(asked->size(), 1u) << "asked for again";
        (*asked)[0].done(false, status);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(out->IsPlaying(music));
        EXPECT_TRUE(Played().empty());
        EXPECT_EQ(LinesWith(err, "late.ogg").size(), 1u) << err;
        EXPECT_EQ(LinesWith(err, status ? "404" : "no answer").size(), 1u) << err;
    }
    ASSERT_TRUE(out->Play(music, late, 0.6f, true, "Music"));
    ASSERT_EQ(asked->size(), 2u);
    Bring((*asked)[1], track);
    EXPECT_TRUE(out->IsPlaying(music));
    EXPECT_EQ(Played(), (std::vector<std::string>{"late@Music"}));
}

TEST_P(FetchedTrackTest, AFetchEndingAfterTheOutputIsGoneChangesNothing) {
    ASSERT_TRUE(out->Play(out->OpenVoice(), late, 0.6f, true, "Music"));
    ASSERT_EQ(asked->size(), 1u);
    out.reset();
    Bring((*asked)[0], track);  // would reach a freed output
}

INSTANTIATE_TEST_SUITE_P(Outputs, FetchedTrackTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
}  // namespace df
