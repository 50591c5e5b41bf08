// Touches every library the browser build links, the way the game uses it, and prints one line per
// library; the exit status is the number of failures. Built by tests/web/check-deps for node (no
// window; a silent AudioContext from node-audio.js) and, with DEPS_PROBE_WINDOW, for a browser page.
//   deps_probe <png> <svg> <ttf> <ogg> <wav>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Shared by the whole probe: report is the only place that raises it and main returns it, so a
// check that bypasses report cannot fail the run.
int failures = 0;

void report(bool ok, const std::string& what, const std::string& detail) {
    std::printf("%s %s: %s\n", ok ? "ok  " : "FAIL", what.c_str(), detail.c_str());
    // Flushed per line, so that if a later library call crashes, the results printed before it are
    // still seen.
    std::fflush(stdout);
    if (!ok) ++failures;
}

// Gives WIDTHxHEIGHT, or for a null surface SDL's last error, so it must be called before another
// SDL call can replace that error.
std::string size(const SDL_Surface* s) {
    return s ? std::to_string(s->w) + "x" + std::to_string(s->h) : std::string(SDL_GetError());
}

void images(const char* png, const char* svg) {
    SDL_Surface* icon = IMG_Load(png);
    report(icon && icon->w > 0, "SDL2_image PNG", size(icon));
    // The game rasters its SVG art at the size it needs.
    SDL_RWops* rw = SDL_RWFromFile(svg, "rb");
    SDL_Surface* art = rw ? IMG_LoadSizedSVG_RW(rw, 96, 96) : nullptr;
    // The sized SVG loader leaves the stream open, so it is closed here whether or not the load
    // worked.
    if (rw) SDL_RWclose(rw);
    report(art && art->w == 96 && art->h == 96, "SDL2_image SVG at 96x96", size(art));
    // The raster cache writes PNGs back: save, then load again, in memory.
    if (art) {
        // 1 MiB, static to keep it off the stack. The art's 96 x 96 pixels at 4 bytes each are
        // 36,864 bytes before compression, so the PNG fits easily.
        static char png_bytes[1 << 20];
        SDL_RWops* out = SDL_RWFromMem(png_bytes, sizeof png_bytes);
        // The 0 keeps the stream open after the save, because its write position is read next as
        // the PNG's length.
        bool saved = IMG_SavePNG_RW(art, out, 0) == 0;
        Sint64 length = SDL_RWtell(out);
        SDL_RWclose(out);
        // Only the bytes written are offered to the loader, not the whole buffer; the 1 makes the
        // loader close this stream itself.
        SDL_Surface* again = saved ? IMG_Load_RW(SDL_RWFromConstMem(png_bytes, int(length)), 1) : nullptr;
        report(again && again->w == 96, "SDL2_image PNG save", std::to_string(length) + " bytes, " + size(again));
        SDL_FreeSurface(again);
    }
    SDL_FreeSurface(art);
    SDL_FreeSurface(icon);
}

void font(const char* ttf) {
    bool up = TTF_Init() == 0;
    TTF_Font* f = up ? TTF_OpenFont(ttf, 32) : nullptr;
    // The accented letters send multi-byte UTF-8 through the renderer, not just ASCII.
    SDL_Surface* text = f ? TTF_RenderUTF8_Blended(f, "Drakefeast ção", SDL_Color{255, 255, 255, 255})
                          : nullptr;
    report(text && text->w > 100, "SDL2_ttf + FreeType", text ? size(text) : TTF_GetError());
    SDL_FreeSurface(text);
    // The font has to be closed while the library is still up, hence before TTF_Quit.
    if (f) TTF_CloseFont(f);
    if (up) TTF_Quit();
}

void sound(const char* ogg, const char* wav) {
    // Returns a mask of the decoders that are ready, so the OGG bit is tested rather than the
    // whole value.
    int formats = Mix_Init(MIX_INIT_OGG);
    report(formats & MIX_INIT_OGG, "SDL2_mixer OGG support", formats & MIX_INIT_OGG ? "stb_vorbis" : Mix_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        report(false, "SDL2_mixer open", Mix_GetError());
        return;
    }
    // A chunk is decoded whole when loaded: its length proves the decoder ran.
    Mix_Chunk* tune = Mix_LoadWAV(ogg);
    // At the requested 44,100 Hz, stereo, 16-bit, a second takes 176,400 bytes, so the threshold
    // is a quarter of a second of decoded sound.
    report(tune && tune->alen > 44100, "SDL2_mixer OGG chunk",
           tune ? std::to_string(tune->alen) + " bytes decoded" : Mix_GetError());
    Mix_Music* music = Mix_LoadMUS(ogg);
    report(music && Mix_GetMusicType(music) == MUS_OGG, "SDL2_mixer OGG music", music ? "stream" : Mix_GetError());
    Mix_Chunk* tone = Mix_LoadWAV(wav);
    report(tone && tone->alen > 0, "SDL2_mixer WAV chunk",
           tone ? std::to_string(tone->alen) + " bytes" : Mix_GetError());
    if (tune) {
        // -1 takes the first free channel and 0 means no repeats; the result is the channel used,
        // or -1 on failure.
        int channel = Mix_PlayChannel(-1, tune, 0);
        report(channel >= 0, "SDL2_mixer play", channel >= 0 ? "channel " + std::to_string(channel) : Mix_GetError());
    }
    // Silences every channel before the chunk it may be playing is freed.
    Mix_HaltChannel(-1);
    Mix_FreeMusic(music);
    Mix_FreeChunk(tone);
    Mix_FreeChunk(tune);
    Mix_CloseAudio();
    Mix_Quit();
}

void physics() {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 10.0f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    // Velocity is updated before position in each step, so after 60 steps the fall is 10 x (1/60)²
    // x (1 + ... + 60) = 5.08 and y ends near 4.92, not the exact 5. The accepted range of 4 to 6
    // allows for that. There is no ground to stop the box.
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 8, 3);
    float y = body->GetPosition().y;
    report(y > 4.0f && y < 6.0f, "Box2D fall for 1 s", "y = " + std::to_string(y));
}

void database() {
    sqlite3* db = nullptr;
    std::string got;
    // The chain stops at the first call that fails, so the message reported below belongs to that
    // call.
    bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK &&
              sqlite3_exec(db, "create table save(k text primary key, v int);"
                               "insert into save values('level', 2);", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "select v from save where k = 'level'",
                           [](void* out, int, char** values, char**) {
                               *static_cast<std::string*>(out) = values[0];
                               // Zero lets the query go on; any other value would abort it and
                               // make sqlite3_exec return an error.
                               return 0;
                           },
                           &got, nullptr) == SQLITE_OK;
    report(ok && got == "2", std::string("SQLite ") + sqlite3_libversion() + " :memory:",
           ok ? "read back " + got : sqlite3_errmsg(db));
    // Closed only after the report, which may still read the error text from the connection. The
    // in-memory database goes with it.
    sqlite3_close(db);
}

void json() {
    auto doc = nlohmann::json::parse(R"({"fase": 5, "dragoes": [1, 2], "nome": "ção"})");
    // A missing key reads as null here, so it fails the comparison and shows up in the dumped
    // document.
    bool ok = doc["fase"] == 5 && doc["dragoes"].size() == 2 && doc["nome"] == "ção";
    report(ok, "nlohmann-json", doc.dump());
}

#ifdef DEPS_PROBE_WINDOW
void window(const char* png) {
    // Adds video to the SDL that main has already started for audio.
    bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_Window* w = up ? SDL_CreateWindow("deps probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          640, 360, 0)
                       : nullptr;
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (r) SDL_GetRendererInfo(r, &info);
    report(r, "SDL2 window + renderer", r ? info.name : SDL_GetError());
    if (!r) return;
    SDL_Surface* icon = IMG_Load(png);
    SDL_Texture* t = icon ? SDL_CreateTextureFromSurface(r, icon) : nullptr;
    SDL_RenderClear(r);
    bool drawn = t && SDL_RenderCopy(r, t, nullptr, nullptr) == 0;
    SDL_RenderPresent(r);
    report(drawn, "SDL2 texture drawn", drawn ? "PNG on the canvas" : SDL_GetError());
    // Released in reverse order of creation: the texture belongs to the renderer, and the renderer
    // to the window.
    SDL_DestroyTexture(t);
    SDL_FreeSurface(icon);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // The program name plus the five asset paths.
    if (argc != 6) {
        std::fprintf(stderr, "usage: deps_probe <png> <svg> <ttf> <ogg> <wav>\n");
        return 2;
    }
    SDL_version v;
    SDL_GetVersion(&v);
    report(SDL_Init(SDL_INIT_AUDIO) == 0, "SDL2 " + std::to_string(v.major) + "." + std::to_string(v.minor) +
                                               "." + std::to_string(v.patch) + " audio",
           SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : SDL_GetError());
    images(argv[1], argv[2]);
    font(argv[3]);
    sound(argv[4], argv[5]);
    physics();
    database();
    json();
#ifdef DEPS_PROBE_WINDOW
    window(argv[1]);
#endif
    SDL_Quit();
    std::printf("deps probe: %d failure(s)\n", failures);
    return failures;
}
