#pragma once

#include <string>
#include <sys/types.h>

// A private PulseAudio sound server for one test, playing into a null sink:
// the sound server of a desktop, which the test can stop (SIGSTOP) as a
// Bluetooth device that hangs stops the real one. The game is pointed at it
// through PULSE_SERVER = address. It dies with the test process and is
// ended with the object.
class SoundServer {
public:
    pid_t pid = -1;
    std::string folder;    // its runtime folder, removed with it
    std::string address;   // "unix:" and the path of its socket

    // Whether the pulseaudio program is there to start.
    static bool installed();
    // False (with the reason on stderr) when the server does not come up.
    bool start();
    // Stops the server, or lets it go on, and returns once it has.
    bool freeze();
    bool isFrozen() const;
    void thaw();
    // Playback streams the server has open at the moment, or -1 when it
    // cannot be asked.
    int playbackStreams() const;
    void stop();
    ~SoundServer() { stop(); }
};
