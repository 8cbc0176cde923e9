#include <gtest/gtest.h>

#include "gui/elements/Label.h"
#include "gui/widgets/CaptionedImageBox.h"
#include "gui/widgets/ImageBox.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

using ImageBoxes = WidgetFixture;

const canvas::Bitmap* Picture(uint16_t id) { return FakeImages::Instance().BitmapFor(id); }

// The hovered picture shows over the normal one while the pointer is there, and goes with it.
TEST_F(ImageBoxes, TheHoveredPictureComesAndGoesWithThePointer) {
  auto* box = Make<CImageBox>(0, 0, 40, 40);
  AttributeList list;
  list.U16(ATTR_IMAGE_ID, 20).U16(ATTR_IMAGE_ID + 3, 21);
  box->ApplyAttributes(list.Head());
  EXPECT_EQ(box->ImageElement()->GetImage(), Picture(20));
  EXPECT_FALSE(box->GetElement()->GetImageVisible());  // not drawn twice
  EXPECT_EQ(box->HoverElement()->GetAlpha(), 255);
  box->GetElement()->OnPointerOver(1, 1, 0, box->GetElement());
  EXPECT_EQ(box->HoverElement()->GetImage(), Picture(21));
  EXPECT_TRUE(box->HoverElement()->GetImageVisible());
  box->GetElement()->OnPointerLeave(50, 50, 0, box->GetElement());
  EXPECT_FALSE(box->HoverElement()->GetImageVisible());
  EXPECT_EQ(box->ImageElement()->GetImage(), Picture(20));
}

TEST_F(ImageBoxes, WithoutVariantsHoverAndDisablingChangeNothingVisible) {
  auto* box = Make<CImageBox>(0, 0, 40, 40);
  AttributeList list;
  list.U16(ATTR_IMAGE_ID, 20).Int(ATTR_BACKGROUND_COLOR, 0x40000000);
  box->ApplyAttributes(list.Head());
  EXPECT_EQ(box->HoverElement()->GetAlpha(), 0);
  EXPECT_EQ(box->ImageElement()->GetBackgroundColor(), 0x40000000u);
  box->GetElement()->OnPointerOver(1, 1, 0, box->GetElement());
  EXPECT_EQ(box->HoverElement()->GetBackgroundColor(), 0xFFFFFFFFu);  // under alpha 0
  box->SetState(WIDGET_STATE_DISABLED);
  EXPECT_EQ(box->ImageElement()->GetImage(), Picture(20));
  box->SetState(WIDGET_STATE_HIDDEN);
  EXPECT_FALSE(box->GetElement()->GetVisible());
}

TEST_F(ImageBoxes, CaptionsSitWhereToldOrInTheMiddle) {
  auto* box = Make<CCaptionedImageBox>(0, 0, 103, 60);
  AttributeList list;
  list.Int(ATTR_CAPTION_X, 10);
  box->ApplyAttributes(list.Head());
  EXPECT_EQ(box->Caption().fontSize, 9);  // no size given, 1024 × 768
  box->SetText(ValueBuffer::FromText(u"Hi"));
  EXPECT_EQ(box->Caption().Text(), u"Hi");
  CElement* caption = box->Caption().GetElement();
  EXPECT_EQ(caption->GetX(), 10);
  EXPECT_EQ(caption->GetY(), -1);

  auto* centred = Make<CCaptionedImageBox>(0, 0, 103, 60);
  AttributeList sized;
  sized.Int(ATTR_FONT_SIZE, 20);
  centred->ApplyAttributes(sized.Head());
  EXPECT_EQ(centred->Caption().fontSize, 20);
  centred->SetText(ValueBuffer::FromText(u"Caption"));
  CElement* c = centred->Caption().GetElement();
  EXPECT_EQ(c->GetX(), 50 - c->GetWidth() / 2);
  EXPECT_EQ(c->GetY(), 30 - c->GetHeight() / 2);
  centred->SetText(ValueBuffer());  // no text: the caption keeps the last one
  EXPECT_EQ(centred->Caption().Text(), u"Caption");
  centred->SetState(WIDGET_STATE_HIDDEN);
  EXPECT_FALSE(c->GetVisible());
}

}  // namespace
}  // namespace gui::widgets::test
