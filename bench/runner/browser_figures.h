#pragma once

#include <string>

#include "figures.h"

// The browser game's figures, from the built page in a headless Chromium
// served on 127.0.0.1: each screen's frame CPU time against a bare WebGL
// clear measured in the same page (index.html?bench=1), the whole
// browser's CPU time per frame (every process of it, the GPU process's
// SwiftShader included) on each screen of the game played as it is against
// a page that only clears, the time from page
// load to the first frame drawn (the question answered as soon as it
// shows), in the usual window, on a screen of density 2 and in a 640 x 480
// window, and the size of everything the page downloads, gzipped. False, with the reason in the log, when the browser
// game cannot be run.
bool addBrowserFigures(FigureTable& table, const std::string& logPath);
