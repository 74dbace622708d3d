#pragma once
// Shared by the wire tests: the python3-msgpack vectors in tests/data/net/wire_vectors.txt
// (made by tools/wire_vectors.py).

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace WireTest {

inline std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

inline const std::map<std::string, std::vector<uint8_t>>& Vectors() {
  static const std::map<std::string, std::vector<uint8_t>> vectors = [] {
    std::map<std::string, std::vector<uint8_t>> m;
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/net/wire_vectors.txt");
    std::string name, hex;
    while (in >> name >> hex) m[name] = FromHex(hex);
    return m;
  }();
  return vectors;
}

// The vector's bytes; empty (and the test fails on comparison) when the fixture lacks it.
inline std::vector<uint8_t> Vector(const std::string& name) {
  const auto it = Vectors().find(name);
  return it == Vectors().end() ? std::vector<uint8_t>{} : it->second;
}

}  // namespace WireTest
