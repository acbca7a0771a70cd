/*
 * Checks how SDL events turn into the global key, mouse button and pointer variables that the game
 * reads. Small builders make synthetic events, and most tests hand them straight to
 * handleInputEvent, then look at the one flag concerned and at the number of flags set, so a stray
 * change elsewhere shows up too. The last fixture starts SDL and pushes events through its real
 * queue to test how pollInput drains it. All tests share the same globals, so each begins from a
 * fresh game.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "fresh_game.h"
#include "game/controller.h"
#include "services/input.h"

namespace {

// The event is zeroed first so that fields not filled in here have a fixed value. Any type other
// than SDL_KEYDOWN gets the released state.
SDL_Event keyEvent(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

// The button's state field stays zero, which is SDL_RELEASED, even for a press: the type alone
// tells the two apart.
SDL_Event buttonEvent(Uint8 type, Uint8 button, Uint16 x, Uint16 y)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event motionEvent(Uint16 x, Uint16 y)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Every flag that setFlagCount looks at. A flag left out here would escape the checks for stray
// changes, and a new one changes the total of 9 expected below.
bool* const kAllFlags[] = {&gKeyEnter, &gKeyEscape, &gKeySpace, &gKeyR, &gKeyUp,
                           &gKeyLeft, &gKeyRight, &gMouseLeft, &gMouseRight};

int setFlagCount()
{
    int count = 0;
    for (bool* flag : kAllFlags) count += *flag ? 1 : 0;
    return count;
}

class InputState : public ::testing::Test {
protected:
    void SetUp() override { freshGame(); }
    void TearDown() override { destroyWorld(); }
};

struct KeyCase {
    SDLKey sym;
    SDLMod mod;
    bool* flag;
};

TEST_F(InputState, EachGameKeySetsItsOwnFlagOnPressAndClearsItOnRelease)
{
    // Shift and Caps Lock change only mod while sym stays SDLK_r, so all three R cases must reach
    // the same flag.
    const KeyCase cases[] = {
        {SDLK_RETURN, KMOD_NONE, &gKeyEnter}, {SDLK_ESCAPE, KMOD_NONE, &gKeyEscape},
        {SDLK_SPACE, KMOD_NONE, &gKeySpace},  {SDLK_r, KMOD_NONE, &gKeyR},
        {SDLK_r, KMOD_LSHIFT, &gKeyR},        {SDLK_r, KMOD_CAPS, &gKeyR},
        {SDLK_UP, KMOD_NONE, &gKeyUp},        {SDLK_LEFT, KMOD_NONE, &gKeyLeft},
        {SDLK_RIGHT, KMOD_NONE, &gKeyRight},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        SCOPED_TRACE(c.mod);
        clearInputFlags();
        EXPECT_FALSE(handleInputEvent(keyEvent(SDL_KEYDOWN, c.sym, c.mod)));
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(setFlagCount(), 1);
        EXPECT_FALSE(handleInputEvent(keyEvent(SDL_KEYUP, c.sym, c.mod)));
        EXPECT_EQ(setFlagCount(), 0);
    }
}

TEST_F(InputState, OtherKeysChangeNothing)
{
    const SDLKey others[] = {SDLK_KP_ENTER, SDLK_DOWN, SDLK_a, SDLK_LSHIFT, SDLK_TAB};
    for (SDLKey sym : others) {
        SCOPED_TRACE(SDL_GetKeyName(sym));
        EXPECT_FALSE(handleInputEvent(keyEvent(SDL_KEYDOWN, sym)));
        EXPECT_EQ(setFlagCount(), 0);
    }
    // A wrongly handled release could only clear a flag, so it would go unnoticed unless all of
    // them were set beforehand.
    for (bool* flag : kAllFlags) *flag = true;
    for (SDLKey sym : others) EXPECT_FALSE(handleInputEvent(keyEvent(SDL_KEYUP, sym)));
    EXPECT_EQ(setFlagCount(), 9);
}

struct ButtonCase {
    Uint8 button;
    bool* flag;   // null for the buttons the game ignores
};

TEST_F(InputState, ButtonDownSetsItsFlagAndLeavesThePosition)
{
    const ButtonCase cases[] = {{1, &gMouseLeft}, {3, &gMouseRight}, {2, nullptr},
                                {4, nullptr},     {5, nullptr}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE((int)c.button);
        // No release follows the press, so without a new start the left button's flag would still
        // be set when the right button is tried, and the count would be 2.
        SetUp();
        gMouseX = 12.0f;
        gMouseY = 34.0f;
        // The event's position differs from the 12, 34 stored above, so a press that moved the
        // pointer would be noticed.
        EXPECT_FALSE(handleInputEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, c.button, 500, 400)));
        EXPECT_EQ(setFlagCount(), c.flag ? 1 : 0);
        if (c.flag) {
            EXPECT_TRUE(*c.flag);
        }
        EXPECT_EQ(gMouseX, 12.0f);
        EXPECT_EQ(gMouseY, 34.0f);
    }
}

TEST_F(InputState, ButtonUpOfAnyButtonRecordsThePositionAndClearsOnlyItsFlag)
{
    const ButtonCase cases[] = {{1, &gMouseLeft}, {3, &gMouseRight}, {2, nullptr},
                                {4, nullptr},     {5, nullptr}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE((int)c.button);
        gMouseLeft = gMouseRight = true;
        // 65535 is the largest Uint16 and would turn into -1 if it passed through a signed 16-bit
        // value; a float holds it exactly.
        EXPECT_FALSE(handleInputEvent(buttonEvent(SDL_MOUSEBUTTONUP, c.button, 65535, 7)));
        EXPECT_EQ(gMouseX, 65535.0f);
        EXPECT_EQ(gMouseY, 7.0f);
        // Both mouse flags were set before the release, so a left or right button leaves one and
        // an ignored button leaves both.
        EXPECT_EQ(setFlagCount(), c.flag ? 1 : 2);
        if (c.flag) {
            EXPECT_FALSE(*c.flag);
        }
    }
}

TEST_F(InputState, MotionMovesThePointerOnly)
{
    EXPECT_FALSE(handleInputEvent(motionEvent(799, 599)));
    EXPECT_EQ(gMouseX, 799.0f);
    EXPECT_EQ(gMouseY, 599.0f);
    EXPECT_EQ(setFlagCount(), 0);
}

TEST_F(InputState, QuitIsReportedAndNothingElseIs)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    EXPECT_TRUE(handleInputEvent(event));
    event.type = SDL_ACTIVEEVENT;
    EXPECT_FALSE(handleInputEvent(event));
    EXPECT_EQ(setFlagCount(), 0);
}

// The queue itself: a press and release between two frames leaves nothing,
// and a quit stops the draining with the earlier events applied and the
// later ones still waiting.
class InputQueue : public InputState {
protected:
    void SetUp() override
    {
        InputState::SetUp();
        // SDL reads the driver's name during SDL_Init, so it must be set first; the dummy driver
        // needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // SDL copies the event into its queue, so passing the address of the parameter is enough.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError(); }
};

TEST_F(InputQueue, PressAndReleaseInOneDrainLeaveTheFlagClear)
{
    push(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
    push(keyEvent(SDL_KEYUP, SDLK_SPACE));
    EXPECT_FALSE(pollInput());
    EXPECT_FALSE(gKeySpace);
}

TEST_F(InputQueue, QuitStopsTheDrainWithLaterEventsLeftQueued)
{
    SDL_Event quit;
    memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    push(keyEvent(SDL_KEYDOWN, SDLK_RETURN));
    push(quit);
    push(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(pollInput());
    EXPECT_TRUE(gKeyEnter);
    EXPECT_FALSE(gKeyEscape);
    // The second call picks up the Escape press left behind and returns false, so the earlier quit
    // is not reported twice.
    EXPECT_FALSE(pollInput());
    EXPECT_TRUE(gKeyEscape);
}

}  // namespace
