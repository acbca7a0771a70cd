#pragma once

#include <string>

// The page the browser's game lives in (see page.js): its question,
// its keys and pointer, its title and its end.
extern "C" {
void webPageListen(const char* keyNames, int pictureWidth, int pictureHeight);
void webPageNumberEvents(int keyDown, int keyUp, int motion, int buttonDown, int buttonUp);
void webPageNumberTouchMeanings(int nothing, int points, int holdsSpace);
int webPageVisible(void);
void webPageSetTitle(const char* title);
void webPageAsk(const char* title, const char* question, const char* yes, const char* no, int width,
                int height, int questionBaseline, int buttonTop, int buttonWidth, int buttonHeight,
                int yesLeft, int noLeft);
int webPageParameter(const char* name, char* out, int size);
void webPageFirstFrame(void);
void webPageSceneNames(const char* names);
void webPageSceneDrawn(const char* name);
void webPageBenchDone(const char* json);
void webPageFail(const char* message);
void webPageCloseWindow(void);
void webPageCloseSound(void);
void webPageEnd(void);
}

// A parameter of the page's address (index.html?scene=menu), or "" when
// it has none.
std::string pageParameter(const char* name);

// Starts the page's key, pointer and touch events, handing the page the
// game's keys and the picture's size.
void listenToPage();
