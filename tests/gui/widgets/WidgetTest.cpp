/*
 * Exercises the base widget through its element, the way the display and the input code reach it:
 * painting, visual states, keys, messages, focus, pointer, dragging, attributes, scrolling and
 * owned data. Widgets come from Make, which leaves the element holding the only reference, so a
 * widget pointer is good only while its element lives. Messages that climb end in the fixture's
 * listening controller on the container, whose records the tests compare. Changes reach the
 * screen, and glides move on, only in a Pass, so a test that reads pixels runs one first.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyMap.h"
#include "gui/elements/PointerSprite.h"
#include "gui/images/ImageCache.h"
#include "gui/widgets/FocusedElement.h"
#include "tests/firmware/FakeImagePackage.h"
#include "tests/gui/images/SolidPng.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

using Widgets = WidgetFixture;

constexpr uint32_t kCyan = 0xFF1CECFE;
// Differs from IMAGE_PACKAGE_GUID, so a recorded load tells which package was asked for.
constexpr EFI_GUID kOtherPackage = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};

int gCallbacks = 0;
void CountCallback(uint64_t, int32_t*, int32_t*) { ++gCallbacks; }

TEST_F(Widgets, AFreshWidgetDrawsNoFrameAndSizesItsClientWithTheElement) {
  CWidget* w = Make(10, 10, 40, 20);
  CElement* e = w->GetElement();
  EXPECT_FALSE(e->GetDrawFill() || e->GetDrawBorder() || e->GetDrawGlow());
  EXPECT_TRUE(e->GetReceivesPointer());
  EXPECT_TRUE(e->GetNeedsSurface());
  EXPECT_EQ(w->frame.shadowSize, 3);
  // Make sets the width after the widget is built, so the client has to follow a later resize.
  EXPECT_EQ(w->Client()->GetWidth(), 40);
  Pass();
  // The point lies inside the widget, 10 px right of and 5 px below its corner, and still shows
  // nothing.
  EXPECT_EQ(ScreenAt(20, 15), 0u);
}

// The frame rectangle is inset by the shadow size; the border is a 1 px line on its edge and
// the fill covers the inside.
TEST_F(Widgets, TheFramePaintsBorderAndFillInsideTheShadowInset) {
  CWidget* w = Make(0, 0, 40, 30);
  CElement* e = w->GetElement();
  e->SetDrawBorder(true);
  e->SetDrawFill(true);
  w->frame.borderColor = 0xFFFF0000;
  w->frame.fillColor = 0xFF0000FF;
  // The frame's fields are plain data and writing them tells nobody, so the element is marked for
  // repainting by hand.
  e->MarkDirty();
  Pass();
  EXPECT_EQ(ScreenAt(1, 15), 0u);            // outside the 3 px inset
  EXPECT_EQ(ScreenAt(20, 15), 0xFF0000FFu);  // the fill
  // The border's outer half is left of the frame's edge; the fill covers its inner half.
  EXPECT_GT(canvas::RedOf(ScreenAt(2, 15)), 0u);
  EXPECT_EQ(ScreenAt(3, 15), 0xFF0000FFu);
}

TEST_F(Widgets, RoundCornersLeaveTheCornerPixelClear) {
  // The default inset of 3 puts the frame's corner at (3, 3). A square corner fills that pixel and
  // a radius of 8 cuts it away, while the middle stays filled.
  for (int32_t radius : {0, 8}) {
    CWidget* w = Make(0, 0, 40, 30);
    w->GetElement()->SetDrawFill(true);
    w->frame.fillColor = 0xFF00FF00;
    w->frame.cornerRadius = radius;
    w->GetElement()->MarkDirty();
    Pass();
    if (radius == 0) {
      EXPECT_EQ(ScreenAt(3, 3), 0xFF00FF00u);
    } else {
      EXPECT_EQ(ScreenAt(3, 3), 0u);
      EXPECT_EQ(ScreenAt(20, 15), 0xFF00FF00u);
    }
    // The second round expects (3, 3) to be clear, so the first round's green widget must be gone
    // by then.
    container_->RemoveChild(w->GetElement());
  }
}

TEST_F(Widgets, TheShadowGlowsOutsideTheFrameOnly) {
  CWidget* w = Make(20, 20, 60, 40);
  // The inset of 10 puts the frame at x 30 to 70 and y 30 to 50. The first probe, (28, 40), is 2
  // px outside its left edge and the second, (50, 40), is at its centre.
  w->frame.shadowSize = 10;
  // Black adds nothing to the colour channels, so the shadow can only be seen in the alpha.
  w->frame.shadowColor = 0xFF000000;
  w->GetElement()->SetDrawGlow(true);
  w->GetElement()->MarkDirty();
  Pass();
  EXPECT_GT(canvas::AlphaOf(ScreenAt(20 + 8, 40)), 0u);  // just outside the frame
  EXPECT_EQ(ScreenAt(20 + 30, 40), 0u);                  // inside: an outer blur only
}

// Default colours: white border normally, cyan when focused or hovered; hovered and focused
// has no colours of its own and keeps what was there.
TEST_F(Widgets, TheVisualStatePicksTheBorderAndFillOfItsIndex) {
  CWidget* w = Make(0, 0, 10, 10);
  struct Case {
    int32_t state;
    int hovered;
    int focused;
    uint32_t border;
  };
  // The rows share one widget and their order matters. The normal rows between the others put the
  // border back to white, so each cyan comes from its own row, and the looks that keep the old
  // border have a known one to keep.
  const Case cases[] = {
      {WIDGET_STATE_NORMAL, 0, 0, 0xFFFFFFFF},   {WIDGET_STATE_NORMAL, 0, 1, kCyan},
      {WIDGET_STATE_NORMAL, 0, 0, 0xFFFFFFFF},   {WIDGET_STATE_NORMAL, 1, 0, kCyan},
      {WIDGET_STATE_NORMAL, 0, 0, 0xFFFFFFFF},   {WIDGET_STATE_NORMAL, 1, 1, 0xFFFFFFFF},
      {WIDGET_STATE_DISABLED, 1, 1, 0xFFFFFFFF},  // disabled: border 0 keeps the white
      {WIDGET_STATE_HIDDEN, 0, 1, kCyan},         // hidden with the focus: focused colours
  };
  for (const Case& c : cases) {
    w->SetState(c.state);
    // These flags are plain fields, so the colours have to be picked again by UpdateVisualState
    // once both are set.
    w->hovered = c.hovered;
    w->focused = static_cast<uint8_t>(c.focused);
    w->UpdateVisualState();
    EXPECT_EQ(w->frame.borderColor, c.border) << c.state << c.hovered << c.focused;
  }
  // The last row left the widget hidden with the focus, and this is the fill that goes with it.
  EXPECT_EQ(w->frame.fillColor, 0x33FFFFFFu);
  // The focused flag is still 1 from the last row, so being disabled outranks the focus. Unlike
  // the border, the fill does change.
  w->SetState(WIDGET_STATE_DISABLED);
  w->UpdateVisualState();
  EXPECT_EQ(w->frame.fillColor, 0x0CFFFFFFu);
}

TEST_F(Widgets, StatesShowHideEnableAndComeBack) {
  CWidget* w = Make(0, 0, 10, 10);
  CElement* e = w->GetElement();
  w->SetState(WIDGET_STATE_HIDDEN);
  EXPECT_FALSE(e->GetVisible());
  EXPECT_FALSE(e->GetEnabled());
  // Coming from hidden, the disabled state has to make the element visible again without enabling
  // it.
  w->SetState(WIDGET_STATE_DISABLED);
  EXPECT_TRUE(e->GetVisible());
  EXPECT_FALSE(e->GetEnabled());
  w->SetState(WIDGET_STATE_NORMAL);
  EXPECT_TRUE(e->GetVisible());
  EXPECT_TRUE(e->GetEnabled());
}

// A handled key returns true and sends exactly one message to the container's controller. The
// other keys tried return false and send nothing; Shift+Tab is among them although Tab navigates.
TEST_F(Widgets, NavigationKeysBecomeMessagesToTheContainer) {
  CWidget* w = Make(0, 0, 10, 10);
  const std::pair<uint64_t, uint32_t> keys[] = {
      {KEYCODE_LEFT, MSG_NAV_LEFT},       {KEYCODE_RIGHT, MSG_NAV_RIGHT},
      {KEYCODE_UP, MSG_NAV_UP},           {KEYCODE_DOWN, MSG_NAV_DOWN},
      {KEYCODE_PAGE_UP, MSG_NAV_PAGE_UP}, {KEYCODE_PAGE_DOWN, MSG_NAV_PAGE_DOWN},
      {KEYCODE_TAB, MSG_NAV_TAB},         {KEYCODE_HOME, MSG_NAV_HOME},
      {KEYCODE_END, MSG_NAV_END},
  };
  for (auto [key, message] : keys) {
    listening_->messages.clear();
    EXPECT_TRUE(w->OnKey(key));
    EXPECT_EQ(listening_->messages, std::vector<uint32_t>{message});
  }
  listening_->messages.clear();
  for (uint64_t key : {KEYCODE_ENTER, KEYCODE_ESCAPE, KEYCODE_PLUS, KEYCODE_SHIFT_TAB})
    EXPECT_FALSE(w->OnKey(key));
  EXPECT_TRUE(listening_->messages.empty());
}

TEST_F(Widgets, OnlyFocusAndScrollMessagesArePassedUp) {
  CWidget* w = Make(0, 0, 10, 10);
  // MSG_NAV_DOWN stops here when it arrives as a message, although the widget sends the same code
  // itself for the Down key.
  for (uint32_t code : {MSG_COLLAPSE, MSG_EXPAND, MSG_NAV_DOWN, NOTIFY_HOVER_ENTER})
    w->OnMessage(code, 0, 0);
  EXPECT_TRUE(listening_->messages.empty());
  for (uint32_t code : {MSG_SCROLL_TO_FOCUS, NOTIFY_FOCUS_IN, NOTIFY_FOCUS_OUT})
    w->OnMessage(code, 0, 0);
  EXPECT_EQ(listening_->messages,
            (std::vector<uint32_t>{MSG_SCROLL_TO_FOCUS, NOTIFY_FOCUS_IN, NOTIFY_FOCUS_OUT}));
}

TEST_F(Widgets, FocusIsRecordedAndNoticedAndForgottenWithTheElement) {
  CWidget* w = Make(0, 0, 10, 10);
  w->GetElement()->OnFocusIn();
  EXPECT_EQ(w->focused, 1);
  EXPECT_EQ(gFocusedElement, w->GetElement());
  w->GetElement()->OnFocusOut();
  EXPECT_EQ(w->focused, 0);
  EXPECT_EQ(listening_->messages, (std::vector<uint32_t>{NOTIFY_FOCUS_IN, NOTIFY_FOCUS_OUT}));
  // gFocusedElement is a bare global pointer, so it would dangle if the element went away without
  // clearing it. Nothing after this line may use w, which only its element kept alive.
  container_->RemoveChild(w->GetElement());
  EXPECT_EQ(gFocusedElement, nullptr);
}

// The pointer reports every move; the container hears one entry, and the pointer turns into
// a hand only over a focusable widget that has an owner.
TEST_F(Widgets, HoverIsNoticedOnceAndTurnsThePointerOverActiveWidgets) {
  fake::FakeImagePackage package(firmware_);
  package.AddImage(IMAGE_PACKAGE_GUID, POINTER_IMAGE_ARROW, gui::test::SolidPng(32, 32, 0xFFFFFF));
  package.AddImage(IMAGE_PACKAGE_GUID, POINTER_IMAGE_HAND, gui::test::SolidPng(32, 32, 0x808080));
  // Drops whatever was cached earlier, so that the lookups below find the pictures just added to
  // the package.
  ResetImageCaches();
  // The sprite's picture is later compared by address, which works because the cache hands out the
  // same bitmap for the same package and id.
  const canvas::Bitmap* arrow =
      LoadImageFromResource(GetPlaceholderImage(), IMAGE_PACKAGE_GUID, POINTER_IMAGE_ARROW);
  const canvas::Bitmap* hand =
      LoadImageFromResource(GetPlaceholderImage(), IMAGE_PACKAGE_GUID, POINTER_IMAGE_HAND);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(hand, nullptr);
  auto* spriteElement = new CElement(root_);
  CElement& sprite = *spriteElement;
  // The display holds a plain pointer to the sprite, so it is cleared at the end of the test,
  // before the root and its children are released.
  CDisplay::Instance().pointerSprite = spriteElement;
  CWidget* w = Make(0, 0, 10, 10);
  struct Case {
    uint64_t userData;
    bool focusable;
    bool hand;
  };
  // User data of 0 and of ~0 both count as having no owner, so the hand stays away although the
  // widget is focusable.
  for (const Case& c : {Case{7, true, true}, Case{7, false, false}, Case{~0ull, true, false},
                        Case{0, true, false}}) {
    // One widget and one sprite serve all the cases. Clearing the picture keeps a hand or arrow
    // from an earlier case from being taken for this one's.
    sprite.SetImage(nullptr);
    listening_->messages.clear();
    w->SetUserData(c.userData);
    w->SetCallback(&CountCallback);
    w->SetFocusable(c.focusable);
    w->GetElement()->OnPointerOver(1, 1, 0, w->GetElement());
    w->GetElement()->OnPointerOver(2, 1, 0, w->GetElement());
    EXPECT_EQ(listening_->messages, std::vector<uint32_t>{NOTIFY_HOVER_ENTER});
    EXPECT_EQ(sprite.GetImage() == hand, c.hand);
    w->GetElement()->OnPointerLeave(20, 20, 0, w->GetElement());
    EXPECT_EQ(w->hovered, 0);
    // The arrow comes back only where the hand was shown; in the other cases the sprite still has
    // no picture.
    EXPECT_EQ(sprite.GetImage() == arrow, c.hand);
  }
  CDisplay::Instance().pointerSprite = nullptr;
}

TEST_F(Widgets, APressClimbsUnlessABehaviourTakesIt) {
  struct Case {
    uint8_t drag, resize, fling;
    int downs, ups;
  };
  // With no behaviour on, both press and release climb. Dragging keeps the press but lets the
  // release through, while resizing and flinging keep both.
  for (const Case& c :
       {Case{0, 0, 0, 1, 1}, Case{1, 0, 0, 0, 1}, Case{0, 1, 0, 0, 0}, Case{0, 0, 1, 0, 0}}) {
    listening_->downs = listening_->ups = 0;
    CWidget* w = Make(0, 0, 10, 10);
    w->dragOn = c.drag;
    w->resizeOn = c.resize;
    w->flingOn = c.fling;
    w->GetElement()->OnPointerDown(1, 1, 1, w->GetElement());
    w->GetElement()->OnPointerUp(1, 1, 1, w->GetElement());
    EXPECT_EQ(listening_->downs, c.downs);
    EXPECT_EQ(listening_->ups, c.ups);
    container_->RemoveChild(w->GetElement());
  }
}

TEST_F(Widgets, ADraggedWidgetComesToTheFrontAndFollowsThePointer) {
  CWidget* a = Make(0, 0, 10, 10);
  // A later sibling lies in front, so the dragged widget is not the last child until the press
  // brings it there.
  Make(20, 0, 10, 10);
  a->dragOn = 1;
  // The application's pointer position is set to match the press, so the drag starts from one
  // agreed point.
  MovePointer(5, 5);
  a->GetElement()->OnPointerDown(5, 5, 1, a->GetElement());
  EXPECT_EQ(container_->GetLastChild(), a->GetElement());
  EXPECT_TRUE(a->dragTracker.Captured());
  // The slot is noted while the capture lasts, because the release gives it up and the test then
  // looks at that same slot.
  const auto slot = static_cast<size_t>(a->dragTracker.CaptureSlot());
  // Moves reach a drag through the application's listener slot, not through the element. From (5,
  // 5) to (35, 45) the pointer travels 30 and 40, which is how far the widget at the origin moves.
  CApplication::Instance().pointerListeners[slot]->OnPointerMove(35, 45, 0);
  EXPECT_EQ(a->GetElement()->GetX(), 30);
  EXPECT_EQ(a->GetElement()->GetY(), 40);
  a->GetElement()->OnPointerUp(35, 45, 1, a->GetElement());
  EXPECT_EQ(CApplication::Instance().pointerListeners[slot], nullptr);
  EXPECT_FALSE(a->GetDragTracker().Captured());
}

TEST_F(Widgets, ApplyingAttributesSetsGeometryColoursFlagsAndParameters) {
  CWidget* w = Make(0, 0, 10, 10);
  AttributeList list;
  list.Int(ATTR_X, 5).Int(ATTR_Y, 6).Int(ATTR_WIDTH, 70).Int(ATTR_HEIGHT, 30);
  list.Int(ATTR_TEXT_COLOR, static_cast<int32_t>(0xFF112233));
  // Colour ids run by visual state from a base id: + 1 is the focused entry and + 4 the hovered
  // and focused one.
  list.Int(ATTR_BORDER_COLOR + 1, 0x01020304).Int(ATTR_FILL_COLOR + 4, 0x05060708);
  list.Byte(ATTR_SHOW_BORDER, 1).Byte(ATTR_FOCUSABLE, 1).Byte(ATTR_ALPHA, 128);
  // The first and last parameter ids land in parameters[0] and parameters[7].
  list.Int(ATTR_WIDGET_PARAM_FIRST, 9).Int(ATTR_WIDGET_PARAM_LAST, 4);
  list.Byte(ATTR_TEXT_OPTION, 2).Int(ATTR_FONT_SIZE, 14);
  list.Int(ATTR_X, 8);          // a later entry for the same id wins
  list.Add(ATTR_Y, "\x01", 1);  // too short for an integer: skipped
  list.Int(999, 1);             // unknown: ignored
  w->ApplyAttributes(list.Head());
  CElement* e = w->GetElement();
  EXPECT_EQ(e->GetX(), 8);
  EXPECT_EQ(e->GetY(), 6);
  EXPECT_EQ(e->GetWidth(), 70);
  EXPECT_EQ(w->Client()->GetWidth(), 70);
  // The text colour goes into the normal entry and straight onto the element as well.
  EXPECT_EQ(e->GetForegroundColor(), 0xFF112233u);
  EXPECT_EQ(w->textColors[VISUAL_NORMAL], 0xFF112233u);
  EXPECT_EQ(w->borderColors[VISUAL_FOCUSED], 0x01020304u);
  EXPECT_EQ(w->fillColors[VISUAL_HOVERED_FOCUSED], 0x05060708u);
  EXPECT_TRUE(e->GetDrawBorder());
  EXPECT_TRUE(e->GetFocusable());
  EXPECT_EQ(e->GetAlpha(), 128);
  EXPECT_EQ(w->parameters[0], 9);
  EXPECT_EQ(w->parameters[7], 4);
  EXPECT_EQ(w->textOption, 2);
  EXPECT_EQ(w->fontSize, 14);
  // The widget keeps the caller's list head itself and not a copy, so the list has to outlive any
  // use of Attributes().
  EXPECT_EQ(w->Attributes(), list.Head());
}

// Padding moves the client element but not the frame's padding, so the client keeps the
// element's width.
TEST_F(Widgets, PaddingMovesTheClientOnly) {
  CWidget* w = Make(0, 0, 50, 20);
  AttributeList list;
  list.Int(ATTR_PADDING_X, 6).Int(ATTR_PADDING_Y, 2);
  w->ApplyAttributes(list.Head());
  EXPECT_EQ(w->Client()->GetX(), 6);
  EXPECT_EQ(w->Client()->GetY(), 2);
  // The horizontal padding is also set as the element's align margin.
  EXPECT_EQ(w->GetElement()->GetAlignMarginX(), 6);
  w->GetElement()->SetWidth(80);
  EXPECT_EQ(w->Client()->GetWidth(), 80);
}

// An id before its package shows the picture twice, first from the front end's own package;
// the other way round once.
TEST_F(Widgets, ImageAttributesShowTheirPictureAtOnce) {
  // A reference to the shared record, so clearing it below starts the second count from zero.
  auto& loads = FakeImages::Instance().loads;
  {
    CWidget* w = Make(0, 0, 10, 10);
    AttributeList list;
    // When the id arrives the slot has no package yet, so 12 is loaded from IMAGE_PACKAGE_GUID;
    // the package entry then loads 12 again from its own.
    list.U16(ATTR_IMAGE_ID, 12).Guid(ATTR_IMAGE_DATA, kOtherPackage);
    w->ApplyAttributes(list.Head());
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].key, IMAGE_PACKAGE_GUID);
    EXPECT_EQ(loads[1].key, kOtherPackage);
    EXPECT_EQ(loads[1].id, 12);
    EXPECT_TRUE(w->GetElement()->GetImageVisible());
  }
  loads.clear();
  {
    CWidget* w = Make(0, 0, 10, 10);
    AttributeList list;
    // A package without an id loads nothing, so this pair gives one load, of 13. It is shown at
    // once although its slot belongs to the hovered and focused look.
    list.Guid(ATTR_IMAGE_DATA + 4, kOtherPackage).U16(ATTR_IMAGE_ID + 4, 13);
    list.U16(ATTR_IMAGE_ID + 2, 14);             // the disabled slot: not an attribute
    list.U16(ATTR_STATE_ICON_ID_FIRST + 1, 15);  // state icons: kept, not shown
    list.Guid(ATTR_IMAGE_NAME, kOtherPackage);   // a file: shown with id 0
    w->ApplyAttributes(list.Head());
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].id, 13);
    EXPECT_EQ(loads[1].id, 0);
    EXPECT_EQ(w->imageSlots[4].package, kOtherPackage);
    EXPECT_EQ(w->imageSlots[2].id, 0);
    // State icons share the slot array and follow the five visual states, so the second icon is at
    // 5 + 1 = 6.
    EXPECT_EQ(w->imageSlots[6].id, 15);
    EXPECT_EQ(w->imageFileKeys[VISUAL_NORMAL], kOtherPackage);
  }
}

TEST_F(Widgets, ScrollingAChildIntoViewGlidesTheContentThere) {
  CWidget* w = Make(0, 0, 100, 50);
  auto* content = new CElement(w->GetElement());
  content->SetWidth(100);
  content->SetHeight(300);
  auto* child = new CElement(content);
  child->SetY(200);
  child->SetHeight(20);
  // The child's bottom comes 5 px above the viewport's: 200 + 20 − (50 − 5) = 175 up.
  w->ScrollChildIntoView(content, child, w->GetElement(), 5, SCROLL_AXIS_VERTICAL,
                         SCROLL_ALIGN_END);
  // At 50 ms the glide must be under way but not finished; after 60 ms more it must rest exactly
  // on its target.
  AdvanceMs(50);
  Pass();
  EXPECT_LT(content->GetY(), 0);
  EXPECT_GT(content->GetY(), -175);
  AdvanceMs(60);
  Pass();
  EXPECT_EQ(content->GetY(), -175);
  // The immediate form needs no Pass. Aligned to the start with no margin, the child's top at 200
  // meets the viewport's top, which puts the content at -200.
  w->ScrollChildIntoViewNow(content, child, w->GetElement(), 0, SCROLL_ALIGN_START);
  EXPECT_EQ(content->GetY(), -200);
}

TEST_F(Widgets, BoundDataAndTextAreOwnedAndReplaced) {
  CWidget* w = Make(0, 0, 10, 10);
  // Bound data is handed back as an untyped pointer, so the kind is what says which record it is,
  // and it is set before anything is bound.
  w->SetDataKind(DATA_KIND_OPTION_LIST);
  w->BindData(MakeOptionList(3, nullptr));
  w->BindData(MakeOptionList(2, nullptr));  // the first is freed; the sanitizer sees a leak
  w->SetText(ValueBuffer::FromText(u"abc"));
  // The new text is shorter than the old, so a leftover "c" would show if the old one were only
  // written over.
  w->SetText(ValueBuffer::FromText(u"de"));
  EXPECT_EQ(w->Text().Text(), u"de");
  ASSERT_NE(w->Bound(), nullptr);
  EXPECT_EQ(static_cast<const OPTION_LIST*>(w->Bound())->count, 2);
}

}  // namespace
}  // namespace gui::widgets::test
