// drakefeast-svgpng: draws an SVG into a PNG of a given width (the height keeps the drawing's
// proportions), with the same rasteriser the game uses. It makes assets/icon.png from icon.svg.
//
//     drakefeast-svgpng IN.svg OUT.png [WIDTH]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png [WIDTH]\n", argv[0]);
        return 2;
    }
    int width = 0;  // 0: the drawing's own size
    if (argc == 4) {
        char* end = nullptr;
        long w = std::strtol(argv[3], &end, 10);
        if (*end != '\0' || w < 1 || w > 8192) {
            std::fprintf(stderr, "%s: WIDTH must be a whole number from 1 to 8192, not \"%s\"\n", argv[0], argv[3]);
            return 2;
        }
        width = static_cast<int>(w);
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s (%s)\n", argv[0], argv[1], SDL_GetError());
        return 1;
    }
    // Asking for a width and no height keeps the proportions.
    SDL_Surface* image = IMG_LoadSizedSVG_RW(in, width, 0);
    SDL_RWclose(in);
    if (!image) {
        std::fprintf(stderr, "%s: %s is not a drawable SVG (%s)\n", argv[0], argv[1], IMG_GetError());
        return 1;
    }
    int rc = 0;
    if (IMG_SavePNG(image, argv[2]) != 0) {
        std::fprintf(stderr, "%s: cannot write %s (%s)\n", argv[0], argv[2], IMG_GetError());
        rc = 1;
    }
    SDL_FreeSurface(image);
    return rc;
}
