#pragma once

#include <string>

// The page the browser's game lives in (see web_page.js): its question,
// its keys and pointer, its title and its end.
union SDL_Event;

extern "C" {
void webPageListen(void);
int webPageVisible(void);
void webPageSetTitle(const char* title);
void webPageAsk(void);
int webPageParameter(const char* name, char* out, int size);
void webPageFirstFrame(void);
void webPageSceneNames(const char* names);
void webPageSceneDrawn(const char* name);
void webPageBenchDone(const char* json);
void webPageFail(const char* message);
void webPageEnd(void);
}

// The oldest key or pointer event the page has caught, as the SDL event
// the desktop game would get; false when none is waiting.
bool takePageEvent(SDL_Event& event);

// A parameter of the page's address (index.html?scene=menu), or "" when
// it has none.
std::string pageParameter(const char* name);
