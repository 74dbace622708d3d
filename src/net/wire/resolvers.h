#pragma once
// The resolvers of the serializer and the composite the game registers as its default. Order of the game's
// chain: the generated resolver (our record registry), the built-in resolver (integers, booleans, strings,
// integer arrays, generic arrays), the attribute resolver (types that name their own formatter), the
// primitive-object resolver (msgpack::object_handle, a value of any shape). The first that has a formatter
// for a type serves it.

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "net/wire/formatter.h"

namespace Network::Wire {

// Keeps every formatter a resolver hands out, one per type, for the resolver's lifetime.
class FormatterCache {
 public:
  // The cached formatter for type, or the one make() gives (kept; may be null, also kept).
  const FormatterBase* GetOrMake(std::type_index type,
                                 const std::function<std::unique_ptr<FormatterBase>()>& make) const;

 private:
  mutable std::mutex mutex_;
  mutable std::unordered_map<std::type_index, std::unique_ptr<FormatterBase>> formatters_;
};

// Our record registry (see GeneratedResolverGetFormatterHelper); asks it once per type.
class GeneratedResolver final : public IFormatterResolver {
 public:
  static const GeneratedResolver& Instance();
  const FormatterBase* GetFormatter(const FormatterRequest& request) const override;
  using IFormatterResolver::GetFormatter;

 private:
  FormatterCache cache_;
};

class BuiltinResolver final : public IFormatterResolver {
 public:
  static const BuiltinResolver& Instance();
  const FormatterBase* GetFormatter(const FormatterRequest& request) const override;
  using IFormatterResolver::GetFormatter;

 private:
  FormatterCache cache_;
};

class AttributeResolver final : public IFormatterResolver {
 public:
  static const AttributeResolver& Instance();
  const FormatterBase* GetFormatter(const FormatterRequest& request) const override;
  using IFormatterResolver::GetFormatter;

 private:
  FormatterCache cache_;
};

class PrimitiveObjectResolver final : public IFormatterResolver {
 public:
  static const PrimitiveObjectResolver& Instance();
  const FormatterBase* GetFormatter(const FormatterRequest& request) const override;
  using IFormatterResolver::GetFormatter;
};

// Asks its resolvers in order and remembers, per type, which formatter it found.
class CompositeResolver final : public IFormatterResolver {
 public:
  CompositeResolver(std::initializer_list<const IFormatterResolver*> resolvers) : resolvers_(resolvers) {}
  const FormatterBase* GetFormatter(const FormatterRequest& request) const override;
  using IFormatterResolver::GetFormatter;

 private:
  std::vector<const IFormatterResolver*> resolvers_;
  mutable std::mutex mutex_;
  mutable std::unordered_map<std::type_index, const FormatterBase*> found_;
};

// The game's chain, in the order above.
const IFormatterResolver& GameResolver();

}  // namespace Network::Wire
