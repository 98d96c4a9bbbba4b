// The cold-start baseline: a bare SDL + SDL_ttf program that starts SDL, opens the game's
// font, draws one frame with a line of text into an offscreen 540 x 960 target, says
// "ready" on standard output and exits.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
    const char* font = argc > 1 ? argv[1] : "res/font/Quillet.ttf";
    if (SDL_Init(SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_start: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* f = TTF_OpenFont(font, 48);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!f || !renderer) {
        std::fprintf(stderr, "bare_start: cannot open %s or make a renderer: %s\n", font, SDL_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(f, "Brawnly", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect at{100, 400, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &at);
    SDL_RenderFlush(renderer);
    // The frame is drawn: the benchmark times the start-up to this line.
    std::puts("ready");
    std::fflush(stdout);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_CloseFont(f);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
