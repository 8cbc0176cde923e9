/*
 * Turns check results into trace lines and keeps the two counts behind the closing line. Passed,
 * Failed and ExpectRefused each raise one count and write one line through WriteLine, which sends
 * every detail through Part::Write. Finish only reads the counts, so it belongs after the last
 * check.
 */
#include "ProbeReport.h"

#include <charconv>

#include "platform/Trace.h"

namespace probe {

void Part::Write() const {
  if (!isNumber_) {
    platform::Trace(text_);
    return;
  }
  // The largest 64-bit value, 18446744073709551615, has 20 digits, so the conversion always fits.
  // to_chars adds no terminator, so the length comes from its end pointer.
  char digits[20];
  auto written = std::to_chars(digits, digits + sizeof(digits), number_);
  platform::Trace(std::string_view(digits, written.ptr - digits));
}

namespace {

// "probe: <check><verdict>", then " (<details>)" when there are any.
void WriteLine(std::string_view check, std::string_view verdict,
               std::initializer_list<Part> details) {
  platform::Trace("probe: ");
  platform::Trace(check);
  platform::Trace(verdict);
  if (details.size() != 0) {
    platform::Trace(" (");
    for (const Part& part : details) part.Write();
    platform::Trace(")");
  }
  platform::Trace("\n");
}

}  // namespace

void ProbeReport::Passed(std::string_view check, std::initializer_list<Part> details) {
  ++passed_;
  WriteLine(check, " ok", details);
}

void ProbeReport::Failed(std::string_view check, std::initializer_list<Part> details) {
  ++failed_;
  WriteLine(check, " FAILED", details);
}

void ProbeReport::ExpectRefused(std::string_view check, bool refused) {
  if (!refused) {
    Failed(check, {"decoded without an error"});
    return;
  }
  ++passed_;
  WriteLine(check, " -> error", {});
}

void ProbeReport::Finish() const {
  platform::Trace("probe: deps done, ");
  Part(passed_).Write();
  platform::Trace(" passed, ");
  Part(failed_).Write();
  platform::Trace(" failed\n");
}

}  // namespace probe
