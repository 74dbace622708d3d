#pragma once
// Amounts as the menus show them: thousands separators ("{0:#,0}").

#include <cstdint>
#include <string>

namespace HomeAmount {

// The decimal digits of n grouped by three with commas ("1,234,567"; "-1,000"; "0").
std::string Thousands(int64_t n);

}  // namespace HomeAmount
