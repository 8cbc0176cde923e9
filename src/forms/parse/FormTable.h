// The page id and parent of every form of the form set being parsed, decided before its forms
// are parsed so that links resolve to page ids wherever the target form stands.
#pragma once

#include <vector>

#include "platform/ByteReader.h"

namespace forms {

class FormTable {
 public:
  // Numbers the forms inside the FORM_SET scope that starts at `formSet` (an offset of
  // `package`, whose opcodes have been checked) from `firstPageId`, in the order they stand. The
  // first form is a top page; another form's parent is the page of the last form linking to it,
  // else the first form's page.
  void Build(const platform::ByteReader& package, size_t formSet, uint16_t firstPageId);

  // The page id of a form; 0 when the form set has no such form.
  uint16_t PageId(uint16_t formId) const;
  uint16_t Parent(uint16_t pageId) const;

 private:
  struct Entry {
    uint16_t formId;
    uint16_t parentPageId;
    uint16_t pageId;  // 0 until the form itself is met
  };
  Entry* Find(uint16_t formId);
  void BreakCycles(uint16_t firstPageId);

  std::vector<Entry> entries_;
};

}  // namespace forms
