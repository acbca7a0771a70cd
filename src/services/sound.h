#pragma once

// The three sound effects, loaded once from ./data/ and played on the
// first free mixing channel. A sample that failed to load stays silent.
struct Mix_Chunk;

enum SoundId { Collect = 0, Bounce = 1, HighJump = 2 };

const int kSoundCount = 3;

class SoundBank {
public:
    const char* names[kSoundCount];
    Mix_Chunk* chunks[kSoundCount];

    SoundBank();
    ~SoundBank();

    void load();
    void play(int id);
};

extern SoundBank* gSoundBank;     // made by startUp, deleted by shutDown
