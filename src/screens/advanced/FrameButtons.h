// The buttons of the Advanced Mode's frame: the shortcuts of the top bar (language, My Favorite,
// Vento Control, the hot keys), the bottom bar (Last Modified, the switch to the Lumo Mode, the
// FAQ) and the tooltips that the hot-key, language and Vento Control buttons show while the
// pointer rests on them. Screens of their own (the language popup, Last Modified) install their
// openers; a button whose screen is not there does nothing.
#pragma once

#include "screens/model/PageNode.h"

namespace screens {

struct FrameButtonScreens {
  void (*languagePopup)(PageItem* button) = nullptr;  // placed under the button
  void (*favorites)() = nullptr;
  void (*lastModified)() = nullptr;
  void (*dateTime)() = nullptr;
};
// Each screen installs the openers it has: a field left null keeps the opener installed before.
void InstallFrameButtonScreens(const FrameButtonScreens& screens);

void OnLanguageButton(PageItem* item);
void OnFavoriteButton(PageItem* item);
void OnVentoButton(PageItem* item);
void OnHotKeysButton(PageItem* item);
void OnLastModifiedButton(PageItem* item);
void OnLumoModeButtonRow(PageItem* item);
// "Search on FAQ": the FAQ note shows while the pointer rests on the button; Enter or a click
// shows it, or puts it away when it is shown.
void OnFaqButton(PageItem* item);
// Puts the FAQ note away; the Advanced Mode calls it whenever its frame is shown.
void ResetFaqNote();
void OnClock(PageItem* item);
// The pointer entered (argument 0) or left (1) a hover-aware button of the frame.
void OnFrameButtonHover(PageItem* item, void* argument);

}  // namespace screens
