// Figures derived from divisions are rounded to the nearest integer, halves
// to even. Worked out exactly in integers, so 64-bit byte counts keep every
// digit and no floating-point rounding decides a boundary.
#pragma once

#include <cstdint>

namespace vesk::system {

__extension__ using WideUnsigned = unsigned __int128;

// numerator / denominator rounded, halves to even; the denominator is not 0.
inline WideUnsigned DivideRoundingHalfToEven(WideUnsigned numerator, WideUnsigned denominator) {
  const WideUnsigned quotient = numerator / denominator;
  const WideUnsigned twiceRest = (numerator % denominator) * 2;
  if (twiceRest > denominator || (twiceRest == denominator && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

// part / whole × 100, rounded as above; the whole is not 0.
inline std::uint64_t PercentOf(std::uint64_t part, std::uint64_t whole) {
  return static_cast<std::uint64_t>(DivideRoundingHalfToEven(static_cast<WideUnsigned>(part) * 100, whole));
}

}  // namespace vesk::system
