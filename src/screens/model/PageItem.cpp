#include "screens/model/PageNode.h"

namespace screens {

PageItem::~PageItem() {
  DropSource();
  DropBoundData();
}

void PageItem::DropSource() {
  if (releaseSource != nullptr && sourceRecord != nullptr) releaseSource(sourceRecord);
  sourceRecord = nullptr;
  releaseSource = nullptr;
}

void PageItem::DropBoundData() {
  if (releaseBoundData != nullptr && boundData != nullptr) releaseBoundData(boundData);
  boundData = nullptr;
  releaseBoundData = nullptr;
}

}  // namespace screens
