/*
 * Opens an SDL audio device whose callback pulls stereo floats from the mix on SDL's own thread.
 * The device opens paused and is started once the instruments are loaded.
 */
#include "engine/audio/speakers.h"

#include <SDL2/SDL.h>

#include "base/log.h"
#include "engine/audio/audio.h"

namespace veyrun::engine {
Speakers::Speakers(Audio& audio) {
    SDL_AudioSpec wanted{};
    wanted.freq = Audio::SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.userdata = &audio;
    wanted.callback = [](void* source, Uint8* stream, int bytes) {
        static_cast<Audio*>(source)->Mix({reinterpret_cast<float*>(stream), bytes / sizeof(float)});
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!_device)
        LogInfo("No audio device, so the game runs silent: {}", SDL_GetError());
    else if (audio.StartMixing())
        SDL_PauseAudioDevice(_device, 0);
}

Speakers::~Speakers() {
    // Closing ends the callbacks, which hold a bare pointer to the Audio, so that must outlive
    // this object.
    if (_device) SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
} // namespace veyrun::engine
