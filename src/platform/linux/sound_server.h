#pragma once

// The desktop's sound server, asked whether it answers before SDL opens
// the sound. SDL's own connection waits for an answer as long as the
// sound library lets it, some 30 s, with the game window not yet open; a
// server that has stopped (as when a Bluetooth device hangs it) would keep
// the player waiting that long for a game without sound.

// True when a PulseAudio server (or PipeWire standing in for one) took the
// connection but gave no answer within the time. False when it answered,
// when none runs, or when the sound library is not installed: then SDL
// finds out for itself, quickly.
bool soundServerHangs(int timeoutMs);
