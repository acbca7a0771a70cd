#include "platform/linux/dialog.h"

#include "platform/linux/dialog_window.h"

// The question: one line above Yes and No, side by side.
static void layOut(Dialog& dialog, const char* question)
{
    dialog.lines = {question};
    dialog.baselines = {kDialogQuestionBaseline};
    dialog.buttons[0].x = kDialogYesLeft;
    dialog.buttons[0].label = kYesLabel;
    dialog.buttons[0].answer = DialogYes;
    dialog.buttons[1].x = kDialogNoLeft;
    dialog.buttons[1].label = kNoLabel;
    dialog.buttons[1].answer = DialogNo;
    for (DialogButton& button : dialog.buttons) button.y = kDialogButtonTop;
}

DialogAnswer askYesNo(const char* title, const char* question, SDL_Surface* icon,
                      std::string& reason)
{
    // Without the font the buttons are still there, only unlabelled.
    Dialog dialog;
    std::string fontReason;
    dialog.hasFont = gameGlyphFont(kQuestionFace, dialog.font, fontReason);
    SoftwareRendering software;
    return showDialog(dialog, title, icon, kDialogWidth, kDialogHeight,
                      [&] { layOut(dialog, question); }, reason);
}
