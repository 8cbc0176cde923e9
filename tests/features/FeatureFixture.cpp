/*
 * Puts fake setup services and a fake hardware monitor on the fake firmware and answers their
 * calls from the running test's own data. The protocol functions receive no fixture argument, so
 * the static callbacks find it through current_, which is valid only between SetUp and TearDown.
 */
#include "tests/features/FeatureFixture.h"

namespace features_test {

FeatureFixture* FeatureFixture::current_ = nullptr;

void FeatureFixture::SetUp() { current_ = this; }
void FeatureFixture::TearDown() { current_ = nullptr; }

void FeatureFixture::InstallServices() {
  services_.FindVariableBuffer = FindBuffer;
  EFI_HANDLE handle = nullptr;
  fw_.Install(&handle, SETUP_SERVICES_PROTOCOL_GUID, &services_);
}

void FeatureFixture::InstallMonitor() {
  monitor_.ReadRegister = ReadRegister;
  monitor_.WriteRegister = WriteRegister;
  EFI_HANDLE handle = nullptr;
  fw_.Install(&handle, features::fans::HWM_REGISTER_PROTOCOL_GUID, &monitor_);
}

int FeatureFixture::LastWrite(uint8_t bank, uint8_t index) const {
  // Searching from the newest write makes the first hit the last value. The int result keeps -1
  // distinct from any byte.
  for (auto w = writes_.rbegin(); w != writes_.rend(); ++w)
    if (w->bank == bank && w->index == index) return w->value;
  return -1;
}

EFI_STATUS EFIAPI FeatureFixture::FindBuffer(const char16_t* name, const EFI_GUID*,
                                             uint8_t** buffer, UINTN* size) {
  // The caller gets the map's own storage, not a copy, so its writes change the test's data, and
  // resizing the entry can invalidate the pointer.
  auto found = current_->buffers_.find(name);
  if (found == current_->buffers_.end()) return EFI_NOT_FOUND;
  *buffer = found->second.data();
  *size = found->second.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FeatureFixture::ReadRegister(uint8_t bank, uint8_t index, uint8_t* value) {
  *value = current_->registers_[bank][index];
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FeatureFixture::WriteRegister(uint8_t bank, uint8_t index, uint8_t value) {
  current_->registers_[bank][index] = value;
  current_->writes_.push_back({bank, index, value});
  return EFI_SUCCESS;
}

}  // namespace features_test
