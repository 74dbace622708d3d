#pragma once
// The record registry: a table from every wire type of the game to its formatter class, built once when
// first used. Each endpoint adds its rows in generated_resolver.cpp.

#include <cstddef>
#include <memory>
#include <typeindex>

#include "net/wire/formatter.h"

namespace Network::Wire {

class GeneratedResolverGetFormatterHelper {
 public:
  // A new formatter of the class registered for t, or null when t is not in the table.
  static std::unique_ptr<FormatterBase> GetFormatter(std::type_index t);
  static bool Contains(std::type_index t);
  static size_t Count();
};

}  // namespace Network::Wire
