#pragma once

// The start-up question's box as the desktop draws it, and as the
// browser's page lays out its own after it (the page is handed these when
// it asks): its texts, and its layout in the box's own pixels, the
// question above the two buttons side by side, Yes on the left. Windows
// asks in its own message box, with the same title and question. A failed
// start is told in a box of the same title.
const char* const kBoxTitle = "GLIDONAUT";
const char* const kQuestion = "Fullscreen?";
const char* const kYesLabel = "Yes";
const char* const kNoLabel = "No";

const int kDialogWidth = 240;
const int kDialogHeight = 110;
const int kDialogQuestionBaseline = 40;
const int kDialogButtonWidth = 76;
const int kDialogButtonHeight = 26;
const int kDialogButtonTop = 66;
const int kDialogYesLeft = 36;
const int kDialogNoLeft = 128;
