// The glue to the firmware cursor service and its window: showing and hiding for the page
// switch and the editors, the pointer test and the filtered reads, and the graphics output
// that draws into the window's picture.
#include "gui/cursor/CursorGlue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/elements/MainWindow.h"
#include "gui/images/ImageCache.h"
#include "gui/input/PointerController.h"
#include "gui/widgets/CursorWindow.h"
#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {
namespace {

// A service that logs its calls; its window is (x, y, width, height) and its picture one colour.
struct FakeService {
  CURSOR_SERVICE_PROTOCOL protocol{};
  uint32_t x = 100, y = 50, width = 200, height = 100;
  uint32_t colour = 0x00336699;
  std::vector<std::string> calls;
  POINTER_DEVICE_PROTOCOL* source = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
};
FakeService* gFake = nullptr;

void Log(std::string what) { gFake->calls.push_back(std::move(what)); }

EFI_STATUS Logged(std::string what) {
  Log(std::move(what));
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Start(CURSOR_SERVICE_PROTOCOL*) { return Logged("start"); }
EFI_STATUS EFIAPI Show(CURSOR_SERVICE_PROTOCOL* self) {
  self->Shown = true;
  return Logged("show");
}
EFI_STATUS EFIAPI Hide(CURSOR_SERVICE_PROTOCOL* self) {
  self->Shown = false;
  return Logged("hide");
}
EFI_STATUS EFIAPI Stop(CURSOR_SERVICE_PROTOCOL*) { return Logged("stop"); }
EFI_STATUS EFIAPI SetInputMode(CURSOR_SERVICE_PROTOCOL*, uint32_t mode) {
  return Logged("mode " + std::to_string(mode));
}
EFI_STATUS EFIAPI GetSize(CURSOR_SERVICE_PROTOCOL*, uint32_t* w, uint32_t* h) {
  *w = gFake->width;
  *h = gFake->height;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI MoveTo(CURSOR_SERVICE_PROTOCOL*, uint32_t, uint32_t y, uint32_t x) {
  gFake->x = x;
  gFake->y = y;
  return Logged("move " + std::to_string(x) + "," + std::to_string(y));
}
EFI_STATUS EFIAPI GetPosition(CURSOR_SERVICE_PROTOCOL*, uint32_t, uint32_t* y, uint32_t* x) {
  *x = gFake->x;
  *y = gFake->y;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI SetSource(CURSOR_SERVICE_PROTOCOL*, POINTER_DEVICE_PROTOCOL* source) {
  gFake->source = source;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI SetOutput(CURSOR_SERVICE_PROTOCOL*, EFI_GRAPHICS_OUTPUT_PROTOCOL* output,
                            uint32_t flag) {
  gFake->output = output;
  return Logged("output " + std::to_string(flag));
}
EFI_STATUS EFIAPI ReadPixels(CURSOR_SERVICE_PROTOCOL*, uint32_t** pixels) {
  for (uint32_t i = 0; i < gFake->width * gFake->height; ++i) (*pixels)[i] = gFake->colour;
  return EFI_SUCCESS;
}

// The platform's pointer: a fixed position and state code.
struct FakePointer {
  POINTER_DEVICE_PROTOCOL protocol{};
  int32_t x = 0, y = 0;
  uint32_t code = POINTER_CODE_LEFT;
};
FakePointer* gPointer = nullptr;
EFI_STATUS EFIAPI PointerPosition(POINTER_DEVICE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* t) {
  *x = gPointer->x;
  *y = gPointer->y;
  *t = 7;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI PointerState(POINTER_DEVICE_PROTOCOL*, uint32_t* code) {
  *code = gPointer->code;
  return EFI_SUCCESS;
}

int gRefreshes = 0;

class CursorGlueTest : public ElementFixture {
 protected:
  void SetUp() override {
    ElementFixture::SetUp();
    ResetCursorGlue();
    ResetImageCaches();
    root_->SetWidth(1024);
    root_->SetHeight(768);
    ASSERT_TRUE(CDisplay::Instance().Start(root_));
    CMainWindow& main = CMainWindow::Instance();
    main.Retain();  // the content root lets go of it at the end of the test
    content_ = Box(root_, 0, 0, 1024, 768, 0);
    content_->SetController(&main);
    main.screenWidth = 1024;
    main.screenHeight = 768;
    gFake = &fake_;
    gPointer = &pointer_;
    CURSOR_SERVICE_PROTOCOL& p = fake_.protocol;
    p.Start = Start;
    p.Show = Show;
    p.Hide = Hide;
    p.Stop = Stop;
    p.SetInputMode = SetInputMode;
    p.GetSize = GetSize;
    p.MoveTo = MoveTo;
    p.GetPosition = GetPosition;
    p.SetPointerSource = SetSource;
    p.SetGraphicsOutput = SetOutput;
    p.ReadPixels = ReadPixels;
    pointer_.protocol.GetPosition = PointerPosition;
    pointer_.protocol.GetButtonState = PointerState;
    gRefreshes = 0;
    SetCursorPageRefresh([] { ++gRefreshes; });
  }
  void TearDown() override {
    content_->SetController(nullptr);
    ResetCursorGlue();
    ResetImageCaches();
    ElementFixture::TearDown();
  }
  void InstallService() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(firmware_.Install(&handle, CURSOR_SERVICE_PROTOCOL_GUID, &fake_.protocol),
              EFI_SUCCESS);
    handle = nullptr;
    ASSERT_EQ(firmware_.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer_.protocol),
              EFI_SUCCESS);
  }
  std::vector<std::string> Calls() { return std::exchange(fake_.calls, {}); }
  // The pointer as the application hands it on: its position first, then every listener, the
  // pointer controller and a drag that holds the pointer alike.
  void PointerAt(int32_t x, int32_t y) {
    CApplication& app = CApplication::Instance();
    app.pointerX = static_cast<uint32_t>(x);
    app.pointerY = static_cast<uint32_t>(y);
    CPointerController::Instance().OnPointerMove(x, y, 0);
    for (size_t i = 1; i < app.pointerListeners.size(); ++i)
      if (IPointerListener* listener = app.pointerListeners[i])
        listener->OnPointerMove(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0);
  }
  CElement* Frame() { return CursorWindow()->GetElement(); }
  const canvas::Bitmap* Picture() { return CursorWindow()->GetClientElement()->GetImage(); }
  EFI_STATUS Blt(std::vector<uint32_t>* pixels, EFI_GRAPHICS_OUTPUT_BLT_OPERATION op, UINTN x,
                 UINTN y, UINTN w, UINTN h) {
    auto* buffer =
        pixels ? reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels->data()) : nullptr;
    return fake_.output->Blt(fake_.output, buffer, op, x, y, x, y, w, h, 0);
  }

  CElement* content_ = nullptr;
  FakeService fake_;
  FakePointer pointer_;
};

using CallList = std::vector<std::string>;

TEST_F(CursorGlueTest, WithoutTheServiceNothingHappens) {
  EXPECT_EQ(ToggleMouseCursor(), EFI_NOT_FOUND);
  EXPECT_EQ(ShowCursorWindow(1), EFI_NOT_FOUND);
  EXPECT_EQ(HideCursorWindow(), EFI_SUCCESS);
  EXPECT_FALSE(CursorWindowContains(150, 100));
  EXPECT_EQ(CursorWindow(), nullptr);
}

TEST_F(CursorGlueTest, TheToggleShowsAndRaisesThenHidesAndLowers) {
  InstallService();
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  EXPECT_EQ(Calls(), (CallList{"output 1", "start", "show"}));
  ASSERT_NE(CursorWindow(), nullptr);
  EXPECT_TRUE(Frame()->GetVisible());
  EXPECT_EQ(Frame()->GetParent(), content_);
  // The frame fits around the service's window: a title of a fifth of its height above it.
  EXPECT_EQ(Frame()->GetX(), 98);
  EXPECT_EQ(Frame()->GetY(), 50 - 20);
  EXPECT_EQ(Frame()->GetWidth(), 204);
  EXPECT_EQ(Frame()->GetHeight(), 20 + 100 + 2);
  ASSERT_NE(Picture(), nullptr);
  EXPECT_EQ(Picture()->At(10, 10), 0xFF336699u);  // the service's pixels, made opaque

  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  EXPECT_EQ(Calls(), CallList{"hide"});
  EXPECT_TRUE(Frame()->GetVisible());  // kept in the tree, behind the pages
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  EXPECT_EQ(Calls(), CallList{"show"});  // started once
}

// The editors of the widget library reach the glue only once the front end connected it.
TEST_F(CursorGlueTest, EditorsReachTheWindowThroughTheConnection) {
  InstallService();
  widgets::ShowEditorCursor(EDITOR_INPUT_DECIMAL);
  EXPECT_EQ(Calls(), CallList{});
  ConnectCursorGlue();
  widgets::ShowEditorCursor(EDITOR_INPUT_DECIMAL);
  EXPECT_EQ(Calls(), (CallList{"output 1", "start", "mode 1", "show"}));
  EXPECT_FALSE(widgets::EditorCursorPressed());
  widgets::HideEditorCursor();
  EXPECT_EQ(Calls(), (CallList{"hide", "mode 0"}));
  widgets::ConnectEditorCursor({});
}

TEST_F(CursorGlueTest, AnEditorHidesOnlyAWindowThatItShowed) {
  InstallService();
  ASSERT_EQ(ShowCursorWindow(2), EFI_SUCCESS);
  EXPECT_EQ(Calls(), (CallList{"output 1", "start", "mode 3", "show"}));
  HideCursorWindow();
  EXPECT_EQ(Calls(), (CallList{"hide", "mode 0"}));
  ASSERT_EQ(ShowCursorWindow(0), EFI_SUCCESS);  // no input mode for mode 0
  EXPECT_EQ(Calls(), CallList{"show"});
  HideCursorWindow();
  Calls();

  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  ASSERT_EQ(ShowCursorWindow(1), EFI_SUCCESS);
  HideCursorWindow();
  EXPECT_EQ(Calls(), (CallList{"show", "mode 1", "mode 0"}));  // the toggle's window stays up
}

TEST_F(CursorGlueTest, ThePointerCountsOnlyStrictlyInsideTheWindowAndTheReadsAreFiltered) {
  InstallService();
  EXPECT_FALSE(CursorWindowContains(150, 100));  // not shown yet: no service located
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  for (auto [x, y, inside] : {std::tuple{100u, 100u, false},
                              {300u, 100u, false},
                              {101u, 100u, true},
                              {299u, 100u, true},
                              {150u, 50u, false},
                              {150u, 150u, false},
                              {150u, 51u, true},
                              {150u, 149u, true}}) {
    EXPECT_EQ(CursorWindowContains(x, y), inside) << x << "," << y;
    EXPECT_EQ(fake_.source != nullptr, inside);
  }
  // The filtered reads: inside the position and the state; outside zeroes.
  ASSERT_TRUE(CursorWindowContains(150, 100));
  POINTER_DEVICE_PROTOCOL* source = fake_.source;
  int32_t x = -1, y = -1, t = -1;
  uint32_t code = 99;
  pointer_.x = 150;
  pointer_.y = 100;
  EXPECT_EQ(source->GetPosition(source, &x, &y, &t), EFI_SUCCESS);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(source->GetButtonState(source, &code), EFI_SUCCESS);
  EXPECT_EQ(code, POINTER_CODE_LEFT);
  pointer_.x = 400;
  EXPECT_EQ(source->GetPosition(source, &x, &y, &t), EFI_NOT_READY);
  EXPECT_EQ(x + y + t, 0);
  EXPECT_EQ(source->GetButtonState(source, &code), EFI_NOT_READY);
  EXPECT_EQ(code, 0u);
  ToggleMouseCursor();
  EXPECT_EQ(source->GetPosition(source, &x, &y, &t), EFI_UNSUPPORTED);
}

TEST_F(CursorGlueTest, WhileTheTitleDragsTheWindowThePointerIsTheFrontEnds) {
  InstallService();
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  CPointerController::Reset();
  CPointerController& pointer = CPointerController::Instance();
  pointer.SetRoot(root_);
  // A press on the picture does not drag.
  PointerAt(150, 100);
  pointer.OnLeftDown(150, 100, 0);
  EXPECT_FALSE(CursorWindow()->DragEnabled());
  pointer.OnLeftUp(150, 100, 0);
  // A press on the title does, until the release.
  PointerAt(150, 40);
  pointer.OnLeftDown(150, 40, 0);
  EXPECT_TRUE(CursorWindow()->DragEnabled());
  pointer_.x = 150;
  pointer_.y = 100;
  EXPECT_FALSE(CursorWindowContains(150, 100));
  PointerAt(100, 20);  // 50 left and 20 up
  EXPECT_EQ(Frame()->GetX(), 48);
  EXPECT_EQ(Frame()->GetY(), 10);
  Calls();
  pointer.OnLeftUp(100, 20, 0);
  EXPECT_FALSE(CursorWindow()->DragEnabled());
  // The service's window goes under the picture: 2 right of the frame, below the title.
  EXPECT_EQ(Calls(), CallList{"move 50,30"});
}

TEST_F(CursorGlueTest, ADroppedWindowIsKeptInsideTheScreen) {
  InstallService();
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  CPointerController::Reset();
  CPointerController& pointer = CPointerController::Instance();
  pointer.SetRoot(root_);
  PointerAt(150, 40);
  pointer.OnLeftDown(150, 40, 0);
  PointerAt(50, 40);  // half off the left edge
  pointer.OnLeftUp(50, 40, 0);
  EXPECT_EQ(Frame()->GetX(), 0);
  PointerAt(50, 40);
  pointer.OnLeftDown(50, 40, 0);
  PointerAt(1000, 40);
  pointer.OnLeftUp(1000, 40, 0);
  EXPECT_EQ(Frame()->GetX(), 1024 - 204);
}

TEST_F(CursorGlueTest, TheTitleIsAFifthOfTheImageAndAnEmptyImageKeepsIt) {
  InstallService();
  fake_.height = 20;
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  EXPECT_EQ(CursorWindow()->TitleHeight(), 4);
  fake_.height = 0;
  CursorWindow()->Update(true, nullptr, 0);
  EXPECT_EQ(CursorWindow()->TitleHeight(), 4);
}

TEST_F(CursorGlueTest, BltWritesDrawIntoThePictureAndAnEmptyWriteHidesTheWindow) {
  std::vector<uint32_t> whole(200 * 100, 0x00112233);
  InstallService();
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  // A write of the whole window ignores its position.
  ASSERT_EQ(Blt(&whole, EfiBltBufferToVideo, 7, 9, 200, 100), EFI_SUCCESS);
  EXPECT_EQ(Picture()->At(0, 0), 0xFF112233u);
  EXPECT_EQ(Blt(nullptr, EfiBltBufferToVideo, 0, 0, 200, 100), EFI_SUCCESS);
  EXPECT_FALSE(Frame()->GetVisible());
  // A part of the window onto the picture of that size: only that part changes.
  std::vector<uint32_t> part(10 * 5, 0x00AABBCC);
  ASSERT_EQ(Blt(&part, EfiBltBufferToVideo, 110, 60, 10, 5), EFI_SUCCESS);
  EXPECT_TRUE(Frame()->GetVisible());
  EXPECT_EQ(Picture()->At(10, 10), 0xFFAABBCCu);
  EXPECT_EQ(Picture()->At(9, 10), 0xFF112233u);
  EXPECT_EQ(gRefreshes, 0);
  // Reads come back from the picture; the parts outside the window are not touched.
  std::vector<uint32_t> read(20 * 10, 0x5A5A5A5A);
  ASSERT_EQ(Blt(&read, EfiBltVideoToBltBuffer, 290, 145, 20, 10), EFI_SUCCESS);
  EXPECT_EQ(read[0], 0xFF112233u);       // (290, 145) lies in the window
  EXPECT_EQ(read[10], 0x5A5A5A5Au);      // (300, 145) does not
  EXPECT_EQ(read[5 * 20], 0x5A5A5A5Au);  // nor (290, 150)
  EXPECT_EQ(Blt(nullptr, EfiBltVideoToBltBuffer, 100, 50, 10, 10), EFI_SUCCESS);
  // A write that reaches beyond the window is cut to it.
  std::vector<uint32_t> wide(400 * 3, 0x00010203);
  ASSERT_EQ(Blt(&wide, EfiBltBufferToVideo, 0, 148, 400, 3), EFI_SUCCESS);
  EXPECT_EQ(Picture()->At(199, 99), 0xFF010203u);
  EXPECT_EQ(Picture()->At(199, 97), 0xFF112233u);
}

TEST_F(CursorGlueTest, APartOntoAPictureOfAnotherSizeStartsBlankAndRefreshesThePage) {
  InstallService();
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  fake_.width = 100;  // the service's window shrank since the picture was made
  std::vector<uint32_t> part(10 * 10, 0x00AABBCC);
  ASSERT_EQ(Blt(&part, EfiBltBufferToVideo, 120, 60, 10, 10), EFI_SUCCESS);
  EXPECT_EQ(gRefreshes, 1);
  ASSERT_NE(Picture(), nullptr);
  EXPECT_EQ(Picture()->Width(), 100);
  EXPECT_EQ(Picture()->At(20, 10), 0xFFAABBCCu);
  EXPECT_EQ(Picture()->At(0, 0), 0xFF000000u);
}

TEST_F(CursorGlueTest, WithoutAWindowTheGraphicsOutputHasNothingToDrawInto) {
  InstallService();
  ASSERT_EQ(ToggleMouseCursor(), EFI_SUCCESS);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = fake_.output;
  content_->RemoveChild(Frame());
  EXPECT_EQ(CursorWindow(), nullptr);
  std::vector<uint32_t> whole(200 * 100);
  EXPECT_EQ(output->Blt(output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(whole.data()),
                        EfiBltBufferToVideo, 0, 0, 0, 0, 200, 100, 0),
            EFI_NOT_FOUND);
  ShutdownCursorService();
  EXPECT_EQ(Calls().back(), "output 0");
  EXPECT_EQ(CursorService(), nullptr);
}

}  // namespace
}  // namespace gui::test
