/*
 * Finds the formatter for a requested type by walking a fixed chain of resolvers until one gives a
 * non-null pointer. Resolvers that build formatters own them through a FormatterCache, so the raw
 * pointers handed out stay valid as long as that resolver lives. The composite stores just those
 * borrowed pointers, and later requests for a type stop at its map. Each map is guarded by its own
 * mutex.
 */
#include "net/wire/resolvers.h"

#include <string>

#include "net/wire/generated_resolver.h"
#include "net/wire/primitive_object_formatter.h"

namespace Network::Wire {

// The lock is held while make() runs, so two threads can't build the same type twice. The mutex is
// not recursive: make() must not come back to this cache.
const FormatterBase* FormatterCache::GetOrMake(
    std::type_index type, const std::function<std::unique_ptr<FormatterBase>()>& make) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = formatters_.find(type);
  if (it == formatters_.end()) it = formatters_.emplace(type, make()).first;
  return it->second.get();
}

const GeneratedResolver& GeneratedResolver::Instance() {
  static const GeneratedResolver instance;
  return instance;
}

const FormatterBase* GeneratedResolver::GetFormatter(const FormatterRequest& request) const {
  // Testing first keeps types outside the registry from leaving null entries in the cache.
  if (!GeneratedResolverGetFormatterHelper::Contains(request.type)) return nullptr;
  return cache_.GetOrMake(request.type,
                          [&] { return GeneratedResolverGetFormatterHelper::GetFormatter(request.type); });
}

namespace {

template <class T>
std::unique_ptr<FormatterBase> MakePrimitive() {
  return std::make_unique<PrimitiveFormatter<T>>();
}

std::unique_ptr<FormatterBase> MakeBuiltin(std::type_index t) {
  if (t == typeid(int32_t)) return MakePrimitive<int32_t>();
  if (t == typeid(int64_t)) return MakePrimitive<int64_t>();
  if (t == typeid(uint64_t)) return MakePrimitive<uint64_t>();
  if (t == typeid(bool)) return MakePrimitive<bool>();
  if (t == typeid(std::string)) return MakePrimitive<std::string>();
  if (t == typeid(std::optional<std::string>)) return MakePrimitive<std::optional<std::string>>();
  if (t == typeid(std::vector<int32_t>)) return MakePrimitive<std::vector<int32_t>>();
  if (t == typeid(std::vector<int64_t>)) return MakePrimitive<std::vector<int64_t>>();
  return nullptr;
}

}  // namespace

const BuiltinResolver& BuiltinResolver::Instance() {
  static const BuiltinResolver instance;
  return instance;
}

const FormatterBase* BuiltinResolver::GetFormatter(const FormatterRequest& request) const {
  // The exact-type table goes first, so std::vector<int32_t> gets its primitive formatter even
  // when the request also carries generic_array. A null result is cached too.
  return cache_.GetOrMake(request.type, [&]() -> std::unique_ptr<FormatterBase> {
    if (auto f = MakeBuiltin(request.type)) return f;
    if (request.generic_array) return request.generic_array();
    return nullptr;
  });
}

const AttributeResolver& AttributeResolver::Instance() {
  static const AttributeResolver instance;
  return instance;
}

const FormatterBase* AttributeResolver::GetFormatter(const FormatterRequest& request) const {
  // Without this test, an empty function would be called on a cache miss.
  if (!request.attribute) return nullptr;
  return cache_.GetOrMake(request.type, request.attribute);
}

const PrimitiveObjectResolver& PrimitiveObjectResolver::Instance() {
  static const PrimitiveObjectResolver instance;
  return instance;
}

const FormatterBase* PrimitiveObjectResolver::GetFormatter(const FormatterRequest& request) const {
  static const PrimitiveObjectFormatter formatter;
  return request.type == typeid(msgpack::object_handle) ? &formatter : nullptr;
}

const FormatterBase* CompositeResolver::GetFormatter(const FormatterRequest& request) const {
  {
    // The lock is dropped before the resolvers are asked. Two threads may both miss, but emplace
    // keeps the first entry.
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = found_.find(request.type);
    if (it != found_.end()) return it->second;
  }
  const FormatterBase* found = nullptr;
  for (const IFormatterResolver* r : resolvers_) {
    found = r->GetFormatter(request);
    if (found) break;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Null is stored as well, so an unserved type isn't searched again.
  found_.emplace(request.type, found);
  return found;
}

const IFormatterResolver& GameResolver() {
  static const CompositeResolver chain{&GeneratedResolver::Instance(), &BuiltinResolver::Instance(),
                                       &AttributeResolver::Instance(), &PrimitiveObjectResolver::Instance()};
  return chain;
}

}  // namespace Network::Wire
