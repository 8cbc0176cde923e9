// The form parser over a form set generated at run time, for counting instructions:
//   valgrind --tool=callgrind build/bench/tests/bench/parse_bench [questions]
// One form of that many one-of questions over one buffer store, parsed once into fresh tables.
#include <cstdio>
#include <cstdlib>

#include "forms/parse/FormSetParser.h"
#include "forms/records/FormTableBuilder.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/forms/parse/GeneratedFormSet.h"

int main(int argc, char** argv) {
  const auto questions = static_cast<size_t>(argc > 1 ? std::atoi(argv[1]) : 1000);
  fake::FakeFirmware firmware;
  const std::vector<uint8_t> package = forms::test::GeneratedFormSet(questions);
  static char handle;
  forms::FormTableBuilder builder;
  uint32_t index = 0;
  forms::SETUP_PAGE_RECORD root{};
  builder.AppendPage(root, {}, index);
  forms::FormSetParseContext context{builder};
  const EFI_STATUS status = forms::ParseFormSet(context, &handle, package);
  std::printf("%zu questions parsed, status %llx, %u pages\n", questions,
              static_cast<unsigned long long>(status), builder.pageCount());
  return status == EFI_SUCCESS ? 0 : 1;
}
