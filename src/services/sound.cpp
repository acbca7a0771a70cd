#include "services/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <string>

#include "data_files.h"
#include "platform/platform.h"

SoundBank* gSoundBank = nullptr;

SoundBank::SoundBank()
{
    names[Collect] = kCollectSound;
    names[Bounce] = kBounceSound;
    names[HighJump] = kHighJumpSound;
    for (int i = 0; i < kSoundCount; i++) chunks[i] = nullptr;
}

// The samples are left to SDL's shutdown, which ends the audio as a whole.
SoundBank::~SoundBank()
{
    for (int i = 0; i < kSoundCount; i++) names[i] = nullptr;
}

// The mixer's own loader overwrites SDL's word on a file that would not
// open ("Couldn't open ./data/jump.ogg") with its own, which names no file;
// so the file is opened here and handed to the mixer, which closes it.
static Mix_Chunk* loadSample(const std::string& path)
{
    SDL_RWops* file = openDataFile(path.c_str());
    if (!file) return nullptr;
    return Mix_LoadWAV_RW(file, 1);
}

void SoundBank::load()
{
    // When the device cannot open, that is said once, the mixer refuses
    // the loads below, and each of them says so. Where SDL's start left the
    // sound off (no device, or a sound server that does not answer), it has
    // said why, and the mixer is not asked to open the device: it would
    // start SDL's sound itself and wait for that server all over again.
    if (SDL_WasInit(SDL_INIT_AUDIO) && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0)
        printf("  No sound: no sound device\n");
    Mix_AllocateChannels(16);

    for (int i = 0; i < kSoundCount; i++) {
        chunks[i] = loadSample(std::string("./data/") + names[i]);
        if (!chunks[i]) printf("  Mix_LoadWAV: %s\n", SDL_GetError());
    }
}

void SoundBank::play(int id)
{
    if (id < 0 || id >= kSoundCount) return;
    if (!chunks[id]) return;
    Mix_PlayChannelTimed(-1, chunks[id], 0, -1);
}
