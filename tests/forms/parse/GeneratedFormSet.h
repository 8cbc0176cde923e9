// A forms package generated at run time, for measuring how the parser scales.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "forms/ifr/IfrOpcode.h"
#include "forms/parse/FormSetParser.h"

namespace forms::test {

// A form set of `questions` one-ofs in one form, over one buffer store.
inline std::vector<uint8_t> GeneratedFormSet(size_t questions) {
  using Bytes = std::vector<uint8_t>;
  // The length 39 is 2 header bytes, 20 for GUID, title and help, 1 for the class count and 16 for
  // the class GUID. The 0x80 opens the form set's scope.
  Bytes ops = {ifr::FORM_SET, 0x80 | 39};
  ops.resize(ops.size() + 20, 0x11);  // GUID, title, help
  ops.push_back(1);                   // one class GUID
  // The parser refuses a form set whose class GUIDs are all foreign unless the context sets
  // sendForm, so this GUID is what lets the parse run.
  const auto* klass = reinterpret_cast<const uint8_t*>(&EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  ops.insert(ops.end(), klass, klass + 16);
  // Filling up to 18 bytes makes the store's GUID; then come id 1, size 0xFFFF and the name, 26
  // bytes in all. The questions refer to the store by that id.
  Bytes store = {ifr::VARSTORE, 26};
  store.resize(18, 0x22);
  store.insert(store.end(), {1, 0, 0xFF, 0xFF, 'C', 'f', 'g', 0});
  ops.insert(ops.end(), store.begin(), store.end());
  ops.insert(ops.end(), {ifr::FORM, 0x80 | 6, 1, 0, 2, 0});
  for (size_t q = 0; q < questions; ++q) {
    const auto id = static_cast<uint16_t>(q + 1), at = static_cast<uint16_t>(q);
    ops.insert(ops.end(), {ifr::ONE_OF, 0x80 | 16, 3, 0, 4, 0, uint8_t(id), uint8_t(id >> 8), 1, 0,
                           uint8_t(at), uint8_t(at >> 8), 0, 0, 0, 1, 0});
    ops.insert(ops.end(), {ifr::ONE_OF_OPTION, 7, 5, 0, 0x10, 0, 0});
    ops.insert(ops.end(), {ifr::ONE_OF_OPTION, 7, 6, 0, 0, 0, 1});
    ops.insert(ops.end(), {ifr::END, 2});
  }
  ops.insert(ops.end(), {ifr::END, 2, ifr::END, 2});
  const size_t length = ops.size() + 4;
  // The third length byte is needed: each question adds 33 bytes, so 10,000 of them give a package
  // of 330,079.
  Bytes package = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 2};
  package.insert(package.end(), ops.begin(), ops.end());
  return package;
}

// A form set of `questions` questions of several kinds in ten forms: one-ofs and check boxes with
// a default over a buffer store, and numerics without storage (each keeps a value of its own).
inline std::vector<uint8_t> GeneratedMixedFormSet(size_t questions) {
  using Bytes = std::vector<uint8_t>;
  Bytes ops = {ifr::FORM_SET, 0x80 | 39};
  ops.resize(ops.size() + 20, 0x11);  // GUID, title, help
  ops.push_back(1);                   // one class GUID
  const auto* klass = reinterpret_cast<const uint8_t*>(&EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  ops.insert(ops.end(), klass, klass + 16);
  Bytes store = {ifr::VARSTORE, 26};
  store.resize(18, 0x22);
  store.insert(store.end(), {1, 0, 0xFF, 0xFF, 'C', 'f', 'g', 0});
  ops.insert(ops.end(), store.begin(), store.end());
  constexpr size_t kForms = 10;
  for (size_t form = 0; form < kForms; ++form) {
    ops.insert(ops.end(), {ifr::FORM, 0x80 | 6, uint8_t(form + 1), 0, 2, 0});
    // Question q goes to form q % 10, so no question appears twice. Because 10 and 3 share no
    // factor, a form mixes the kinds: the first one takes 0, 10 and 20, which are a one-of, a
    // check box and a numeric.
    for (size_t q = form; q < questions; q += kForms) {
      // The remainder keeps the offset inside the 0xFFFF-byte store, so offsets repeat from
      // question 0xFF00 on; ids are distinct for up to 65,535 questions.
      const auto id = static_cast<uint16_t>(q + 1), at = static_cast<uint16_t>(q % 0xFF00);
      const uint8_t header[] = {3, 0, 4, 0, uint8_t(id), uint8_t(id >> 8)};
      switch (q % 3) {
        case 0:
          ops.insert(ops.end(), {ifr::ONE_OF, 0x80 | 17});
          ops.insert(ops.end(), std::begin(header), std::end(header));
          ops.insert(ops.end(), {1, 0, uint8_t(at), uint8_t(at >> 8), 0, 0, 0, 1, 0});
          ops.insert(ops.end(), {ifr::ONE_OF_OPTION, 7, 5, 0, 0x10, 0, 0});
          ops.insert(ops.end(), {ifr::ONE_OF_OPTION, 7, 6, 0, 0, 0, 1});
          ops.insert(ops.end(), {ifr::END, 2});
          break;
        case 1:
          ops.insert(ops.end(), {ifr::CHECKBOX, 0x80 | 14});
          ops.insert(ops.end(), std::begin(header), std::end(header));
          ops.insert(ops.end(), {1, 0, uint8_t(at), uint8_t(at >> 8), 0, 0});
          ops.insert(ops.end(), {ifr::DEFAULT, 6, 0, 0, 4, 1});
          ops.insert(ops.end(), {ifr::END, 2});
          break;
        default:
          // Without 0x80 in the length no scope opens, so this kind takes no END; one here would
          // close the form instead. Its store id is 0, for no storage, and its limits are 0 to 9
          // in steps of 1.
          ops.insert(ops.end(), {ifr::NUMERIC, 17});
          ops.insert(ops.end(), std::begin(header), std::end(header));
          ops.insert(ops.end(), {0, 0, 0, 0, 0, 0, 0, 9, 1});
          break;
      }
    }
    ops.insert(ops.end(), {ifr::END, 2});
  }
  ops.insert(ops.end(), {ifr::END, 2});
  const size_t length = ops.size() + 4;
  Bytes package = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 2};
  package.insert(package.end(), ops.begin(), ops.end());
  return package;
}

}  // namespace forms::test
