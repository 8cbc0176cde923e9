// What the engine knows about the logo screen: whether the full-screen logo is up, where its
// images went, and on which screen size.
#pragma once

#include <cstdint>

// The definitions are constant zeros; the check cannot tell that from these declarations.
// NOLINTBEGIN(bugprone-dynamic-static-initializers)

// Set while the full-screen logo is on screen (by the sign-on; leaving the logo screen clears
// it). Filling and saving the graphics screen act only then.
extern bool gLogoShown;
// Set when the logo is drawn at the top with the text screen below it.
extern bool gLogoAtTop;
// 0: the images drawn are not collected; else one more than the number collected so far.
extern uint8_t gLogoImageCount;

// The union of the images drawn while collecting.
struct LOGO_BOX {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;
};
extern LOGO_BOX gLogoBox;

// The screen size when the last logo image was drawn.
extern uint64_t gLogoScreenWidth;
extern uint64_t gLogoScreenHeight;

// NOLINTEND(bugprone-dynamic-static-initializers)
