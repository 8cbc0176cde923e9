// A driver's forms package parsed into the tables a test builds, behind the board's fixed
// variable indexes, as the engine parses it behind the setup data.
#pragma once

#include <span>

#include "forms/parse/FormSetParser.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace forms::test {

// The low variable indexes have fixed meanings (1 is the language): they are taken by records
// that are never read or written, and the driver's stores come after them.
inline constexpr int kFixedVariableIndexes = 55;

inline EFI_STATUS ParseDriverForms(FormTableBuilder& builder, EFI_HII_HANDLE handle,
                                   std::span<const uint8_t> forms) {
  uint32_t index = 0;
  auto padding = Variable(u"");
  padding.flags = SETUP_STORE_READ_ONLY | SETUP_STORE_CACHE_ONLY;
  for (int i = 0; i < kFixedVariableIndexes; ++i) builder.AppendVariable(padding, index);
  builder.AppendPage(Page(0, 0), {}, index);  // the root page
  FormSetParseContext context(builder);
  return ParseFormSet(context, handle, forms);
}

}  // namespace forms::test
