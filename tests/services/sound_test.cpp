#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "data_files.h"
#include "services/sound.h"

namespace fs = std::filesystem;

namespace {

const int kFrameBytes = 4;                        // 16-bit stereo
const size_t kBufferBytes = 4096 * kFrameBytes;   // one mixer chunk

void closeMixer(SoundBank* bank)
{
    Mix_HaltChannel(-1);
    for (int id = 0; bank && id < kSoundCount; id++) {
        Mix_FreeChunk(bank->chunks[id]);
        bank->chunks[id] = nullptr;
    }
    Mix_CloseAudio();
}

bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 3000; i++) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// The sound bank as the game loads it, from ./data/ below the working
// directory, with the audio going into a file instead of a sound card.
class SoundBankOnDisk : public ::testing::Test {
protected:
    fs::path home;
    fs::path dir;
    fs::path output;
    SoundBank* bank = nullptr;

    void SetUp() override
    {
        home = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "glidonaut-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory_symlink(fs::path(GLIDONAUT_SOURCE_DIR) / "data", dir / "data");
        fs::current_path(dir);
        output = dir / "audio.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        bank = new SoundBank;
        bank->load();
    }

    // The game never closes its audio, but one test program opens it again
    // and again: the mixer is closed here so that the next case gets a
    // device of its own.
    void TearDown() override
    {
        closeMixer(bank);
        delete bank;
        SDL_Quit();
        fs::current_path(home);
        fs::remove_all(dir);
    }

    size_t written() const
    {
        std::error_code error;
        uintmax_t size = fs::file_size(output, error);
        return error ? 0 : (size_t)size;
    }

    bool waitForBytes(size_t size)
    {
        return waitFor([&] { return written() >= size; });
    }

    std::vector<uint8_t> read(size_t from, size_t to) const
    {
        std::ifstream in(output, std::ios::binary);
        std::vector<uint8_t> bytes(to - from);
        in.seekg((std::streamoff)from);
        in.read((char*)bytes.data(), (std::streamsize)bytes.size());
        bytes.resize((size_t)in.gcount());
        return bytes;
    }
};

bool silent(const std::vector<uint8_t>& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// The opening of the sample from its first audible frame on, long enough
// to tell it from anything else.
std::vector<uint8_t> signature(const Mix_Chunk* chunk)
{
    size_t first = 0;
    while (first + kFrameBytes <= chunk->alen &&
           std::all_of(chunk->abuf + first, chunk->abuf + first + kFrameBytes,
                       [](uint8_t b) { return b == 0; }))
        first += kFrameBytes;
    size_t length = std::min<size_t>(2048, chunk->alen - first);
    return std::vector<uint8_t>(chunk->abuf + first, chunk->abuf + first + length);
}

bool contains(const std::vector<uint8_t>& audio, const std::vector<uint8_t>& part)
{
    for (auto at = audio.begin();; at += kFrameBytes) {
        at = std::search(at, audio.end(), part.begin(), part.end());
        if (at == audio.end()) return false;
        if ((at - audio.begin()) % kFrameBytes == 0) return true;
    }
}

TEST_F(SoundBankOnDisk, OpensStereo16BitAt44100)
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(Mix_AllocateChannels(-1), 16);
}

// The file each sound plays: a triangle collected, a bounce, a high jump.
class SoundFile {
public:
    SoundId id;
    const char* file;
};

const SoundFile kSoundFiles[] = {{Collect, kCollectSound}, {Bounce, kBounceSound}, {HighJump, kHighJumpSound}};

// Each sound is heard only after it is played, and what is heard is the
// opening of its own file, decoded here apart from the bank, and of no
// other file.
TEST_F(SoundBankOnDisk, EachSampleIsHeardAfterItIsPlayedAndNotBefore)
{
    std::vector<std::vector<uint8_t>> openings;
    for (const SoundFile& sound : kSoundFiles) {
        Mix_Chunk* decoded = Mix_LoadWAV((std::string("./data/") + sound.file).c_str());
        ASSERT_NE(decoded, nullptr) << sound.file << ": " << Mix_GetError();
        openings.push_back(signature(decoded));
        Mix_FreeChunk(decoded);
    }
    for (size_t a = 0; a < openings.size(); a++) {
        for (size_t b = 0; b < openings.size(); b++) {
            if (a != b) {
                ASSERT_FALSE(contains(openings[a], openings[b])) << "two files open alike";
            }
        }
    }

    ASSERT_TRUE(waitForBytes(2 * kBufferBytes)) << "no audio is being written";
    size_t quietFrom = 0;
    for (size_t k = 0; k < std::size(kSoundFiles); k++) {
        const SoundFile& sound = kSoundFiles[k];
        SCOPED_TRACE(sound.file);
        Mix_Chunk* chunk = bank->chunks[sound.id];
        ASSERT_NE(chunk, nullptr);
        ASSERT_GT(chunk->alen, 0u);

        // What was mixed before the previous sound ended may still be on
        // its way to the file, so the quiet stretch starts a buffer later.
        ASSERT_TRUE(waitFor([] { return Mix_Playing(-1) == 0; }));
        size_t ended = written();
        if (k > 0) quietFrom = ended + kBufferBytes;
        ASSERT_TRUE(waitForBytes(quietFrom + 2 * kBufferBytes));
        size_t before = written();
        EXPECT_TRUE(silent(read(quietFrom, before)));

        bank->play(sound.id);
        size_t after = before + chunk->alen + 3 * kBufferBytes;
        ASSERT_TRUE(waitForBytes(after));
        std::vector<uint8_t> audio = read(before, after);
        EXPECT_FALSE(silent(audio));
        for (size_t other = 0; other < openings.size(); other++)
            EXPECT_EQ(contains(audio, openings[other]), other == k) << kSoundFiles[other].file;
    }
}

TEST_F(SoundBankOnDisk, TheSameSoundTwiceOverlapsOnTwoChannels)
{
    bank->play(Bounce);
    bank->play(Bounce);
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SoundBankOnDisk, IdsOutsideTheBankPlayNothing)
{
    for (int id : {-1, kSoundCount, 1000}) {
        SCOPED_TRACE(id);
        bank->play(id);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

TEST_F(SoundBankOnDisk, ASeventeenthSoundIsDroppedWhileSixteenPlay)
{
    for (int i = 0; i < 17; i++) bank->play(Collect);
    EXPECT_EQ(Mix_Playing(-1), 16);
}

// Without a data folder the bank reports each of the three files and
// stays silent.
TEST(SoundBankWithoutData, ReportsEachMissingFile)
{
    fs::path home = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "glidonaut-nodata-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::current_path(pattern);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();

    testing::internal::CaptureStdout();
    SoundBank bank;
    bank.load();
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    for (int id = 0; id < kSoundCount; id++) EXPECT_EQ(bank.chunks[id], nullptr);
    size_t count = 0;
    for (size_t at = out.find("  Mix_LoadWAV: "); at != std::string::npos;
         at = out.find("  Mix_LoadWAV: ", at + 1))
        count++;
    EXPECT_EQ(count, 3u) << out;
    bank.play(Collect);
    EXPECT_EQ(Mix_Playing(-1), 0);

    closeMixer(&bank);
    SDL_Quit();
    fs::current_path(home);
    fs::remove_all(pattern);
}

}  // namespace
