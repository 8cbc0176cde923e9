#include "gui/widgets/CaptionedImageBox.h"

#include "gui/elements/Element.h"
#include "gui/elements/Label.h"
#include "gui/widgets/DesignScale.h"

namespace gui::widgets {
namespace {

constexpr float kDefaultCaptionSize = 9.0f;
constexpr int32_t kCaptionWidth = 50;
constexpr uint32_t kCaptionColour = 0xFFFFFFFF;

}  // namespace

CCaptionedImageBox::CCaptionedImageBox(CElement* parent) : CImageBox(parent) {
  caption_ = new CLabel(ImageElement());
  caption_->Release();  // its element keeps it
}

void CCaptionedImageBox::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CImageBox::ApplyAttributes(list);
  bool sized = false;
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_CAPTION_X) {
      if (auto v = a->Int()) captionX = *v;
    } else if (a->id == ATTR_CAPTION_Y) {
      if (auto v = a->Int()) captionY = *v;
    } else if (a->id == ATTR_FONT_SIZE) {
      sized = true;
    }
  }
  CElement* element = caption_->GetElement();
  if (backgroundColors[VISUAL_NORMAL] != 0)
    element->SetBackgroundColor(backgroundColors[VISUAL_NORMAL]);
  caption_->fontSize = sized ? static_cast<int32_t>(static_cast<float>(fontSize) * VerticalScale())
                             : static_cast<int32_t>(VerticalScale() * kDefaultCaptionSize);
  caption_->verticalAlignment = LABEL_ALIGN_CENTRE;
  caption_->multiLine = false;
  element->SetWidth(kCaptionWidth);
  element->SetAutoSize(true);
  element->SetForegroundColor(kCaptionColour);
}

void CCaptionedImageBox::PlaceCaption() {
  CElement* element = caption_->GetElement();
  if (captionX != -1 || captionY != -1) {
    element->SetX(captionX);
    element->SetY(captionY);
    return;
  }
  const CElement* client = Client();
  element->SetX((client->GetWidth() - 3) / 2 - element->GetWidth() / 2);
  element->SetY(client->GetHeight() / 2 - element->GetHeight() / 2);
}

// The caption keeps a copy of its own: the label does not copy, and an empty text, which
// leaves the caption as it was, must not free the text it shows.
void CCaptionedImageBox::SetText(ValueBuffer text) {
  CWidget::SetText(std::move(text));
  if (!Text() || Text().size() == 0) return;
  ValueBuffer shown = ValueBuffer::FromText(Text().Text());
  if (!shown) return;  // out of memory: the old caption stays
  caption_->SetText(shown.TextPointer());
  captionText_ = std::move(shown);
  PlaceCaption();
}

void CCaptionedImageBox::SetState(int32_t state) {
  CImageBox::SetState(state);
  caption_->GetElement()->SetVisible(state != WIDGET_STATE_HIDDEN);
}

}  // namespace gui::widgets
