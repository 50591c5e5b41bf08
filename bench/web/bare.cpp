// The floor of the web first-frame figure: a bare SDL2 page that opens the window and renderer as
// the game does, presents one frame from the page's main loop (where the game draws its first
// frame) and then hides the loading cover, as the game's page does after its first frame.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Renderer* renderer = nullptr;

void OneFrame() {
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    emscripten_cancel_main_loop();
    EM_ASM(document.getElementById("loading").style.display = "none";);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "bare: cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bare: cannot draw in the window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, 1280, 720);
    emscripten_set_main_loop(OneFrame, 0, 1);
    return 0;
}
