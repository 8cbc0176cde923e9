// The text-mode dialogs behind the POST screen services. They are built from the text-mode
// classes, which sit above the engine, so the image's entry hands them in; until then (and in a
// build without them) the dialog services answer UNSUPPORTED.
#pragma once

#include "engine/post/PostScreenProtocol.h"

struct POST_DIALOGS {
  decltype(POST_SCREEN_PROTOCOL::ShowMessageDialog) message;
  decltype(POST_SCREEN_PROTOCOL::ShowInfoDialog) info;
  decltype(POST_SCREEN_PROTOCOL::ShowSelectionDialog) selection;
  decltype(POST_SCREEN_PROTOCOL::ShowMessageDialogEx) messageEx;
  decltype(POST_SCREEN_PROTOCOL::ShowProgressDialog) progress;
  decltype(POST_SCREEN_PROTOCOL::ShowInputDialog) input;
};

void InstallPostDialogs(const POST_DIALOGS* dialogs);
// Null until installed.
const POST_DIALOGS* InstalledPostDialogs();
