// The probe's results: one trace line per check and a closing count.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace probe {

// A piece of a trace line: text or an unsigned number, written in decimal.
class Part {
 public:
  Part(std::string_view text) : text_(text) {}
  Part(const char* text) : text_(text) {}
  Part(uint64_t number) : number_(number), isNumber_(true) {}
  Part(uint32_t number) : Part(uint64_t{number}) {}

  void Write() const;

 private:
  std::string_view text_;
  uint64_t number_ = 0;
  bool isNumber_ = false;
};

class ProbeReport {
 public:
  // "probe: <check> ok (<details>)"
  void Passed(std::string_view check, std::initializer_list<Part> details);
  // "probe: <check> FAILED (<details>)"
  void Failed(std::string_view check, std::initializer_list<Part> details);
  // For a damaged input: "probe: <check> -> error" when the decoder refused it.
  void ExpectRefused(std::string_view check, bool refused);
  // "probe: deps done, N passed, M failed"
  void Finish() const;

  bool AllPassed() const { return failed_ == 0; }

 private:
  uint32_t passed_ = 0;
  uint32_t failed_ = 0;
};

}  // namespace probe
