#include "forms/parse/FormTable.h"

#include "forms/ifr/IfrOpcode.h"

namespace forms {
namespace {

constexpr size_t kFormIdOffset = 2;      // FORM and FORM_MAP
constexpr size_t kRefFormIdOffset = 13;  // REF
constexpr size_t kRefMinimumLength = 15;

}  // namespace

FormTable::Entry* FormTable::Find(uint16_t formId) {
  for (Entry& entry : entries_)
    if (entry.formId == formId) return &entry;
  return nullptr;
}

void FormTable::Build(const platform::ByteReader& package, size_t formSet, uint16_t firstPageId) {
  entries_.clear();
  uint16_t nextPageId = firstPageId;
  uint16_t currentPage = 0;
  size_t depth = 0;
  for (auto op = ifr::OpcodeAt(package, formSet); op;) {
    const uint8_t code = op->code();
    if ((code == ifr::FORM || code == ifr::FORM_MAP) && op->opensScope()) {
      const uint16_t formId = op->Get<uint16_t>(kFormIdOffset);
      Entry* entry = Find(formId);
      if (entry == nullptr) {
        entries_.push_back({formId, static_cast<uint16_t>(entries_.empty() ? 0 : firstPageId), 0});
        entry = &entries_.back();
      }
      if (entry->pageId == 0) entry->pageId = nextPageId++;
      currentPage = entry->pageId;
    } else if (code == ifr::REF && op->length() >= kRefMinimumLength && currentPage != 0) {
      const uint16_t target = op->Get<uint16_t>(kRefFormIdOffset);
      Entry* entry = Find(target);
      if (entry == nullptr) {
        entries_.push_back({target, currentPage, 0});
      } else if (entry != &entries_.front() && entry->pageId != currentPage) {
        entry->parentPageId = currentPage;
      }
    }
    if (code == ifr::END) {
      if (--depth == 0) break;  // the FORM_SET closed
    } else if (op->opensScope()) {
      ++depth;
    }
    formSet += op->length();
    op = ifr::OpcodeAt(package, formSet);
  }
  BreakCycles(firstPageId);
}

// A chain of parents that comes back on itself before reaching the first form would leave its
// pages unreachable from the top: the first page of such a chain hangs under the first form.
void FormTable::BreakCycles(uint16_t firstPageId) {
  for (Entry& start : entries_) {
    if (start.parentPageId == 0) continue;
    std::vector<uint16_t> chain = {start.pageId};
    for (uint16_t parent = start.parentPageId; parent != 0 && parent != firstPageId;) {
      bool seen = false;
      for (uint16_t page : chain) seen = seen || page == parent;
      if (seen) {
        start.parentPageId = firstPageId;
        break;
      }
      chain.push_back(parent);
      parent = Parent(parent);
    }
  }
}

uint16_t FormTable::PageId(uint16_t formId) const {
  for (const Entry& entry : entries_)
    if (entry.formId == formId) return entry.pageId;
  return 0;
}

uint16_t FormTable::Parent(uint16_t pageId) const {
  for (const Entry& entry : entries_)
    if (entry.pageId == pageId && pageId != 0) return entry.parentPageId;
  return 0;
}

}  // namespace forms
