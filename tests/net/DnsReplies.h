// Replies of a scripted name server, built from the query they answer.
#pragma once

#include <cstdint>
#include <vector>

namespace net_test {

using Bytes = std::vector<uint8_t>;

struct Answer {
  uint16_t type = 1;
  uint16_t klass = 1;
  Bytes data;
  bool compressedName = true;  // a pointer to the question's name, else the name spelled out
};

inline void PutU16(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

inline Answer AddressAnswer(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return Answer{1, 1, {a, b, c, d}};
}

// The question echoed, flags 0x81 0x80 (response, recursion desired and available).
inline Bytes Reply(const Bytes& query, const std::vector<Answer>& answers) {
  Bytes out(query.begin(), query.begin() + 12);
  out[2] = 0x81;
  out[3] = 0x80;
  out[6] = 0;
  out[7] = static_cast<uint8_t>(answers.size());
  out.insert(out.end(), query.begin() + 12, query.end());
  for (const Answer& answer : answers) {
    if (answer.compressedName) {
      out.push_back(0xC0);
      out.push_back(12);
    } else {
      out.insert(out.end(), query.begin() + 12, query.end() - 4);
    }
    PutU16(out, answer.type);
    PutU16(out, answer.klass);
    out.insert(out.end(), {0, 0, 0x0E, 0x10});
    PutU16(out, static_cast<uint16_t>(answer.data.size()));
    out.insert(out.end(), answer.data.begin(), answer.data.end());
  }
  return out;
}

}  // namespace net_test
