/*
 * Maps a C++ type to a factory for its wire formatter. Rows holds the pairs of type and factory,
 * and Index, built from it, turns a type into a row position. GetFormatter looks up that position
 * and runs the factory, while Contains stops at the lookup. Both tables are function-local
 * statics, so they are built on first use, once even with several threads, and stay unchanged
 * afterwards.
 */
#include "net/wire/generated_resolver.h"

#include <unordered_map>

#include "net/records/common_records.h"
#include "net/records/common_result_data.h"
#include "net/wire/generated_rows_client.h"
#include "net/wire/generated_rows_endpoints.h"

namespace Network::Wire {
namespace {

struct Row {
  std::type_index type;
  FormatterFactory make;
};

// The lambda captures nothing, so it converts to the plain FormatterFactory pointer; filling the
// table creates no formatter.
template <class R>
Row RecordRow() {
  return {typeid(R),
          []() -> std::unique_ptr<FormatterBase> { return std::make_unique<RecordFormatter<R>>(); }};
}

// ArrayFormatter asks the resolver for the element's formatter when it runs, so R needs a
// formatter of its own as well as this row.
template <class R>
Row ArrayRow() {
  return {typeid(std::vector<R>),
          []() -> std::unique_ptr<FormatterBase> { return std::make_unique<ArrayFormatter<R>>(); }};
}

template <class E>
Row EnumRow() {
  return {typeid(E), []() -> std::unique_ptr<FormatterBase> { return std::make_unique<EnumFormatter<E>>(); }};
}

// One row per wire type; endpoints add theirs to the matching group.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // arrays of records
      ArrayRow<Api::CommonCharaResultData>(),
      ArrayRow<Api::CommonQvCoinResultData>(),
      ArrayRow<Api::CommonMoneyResultData>(),
      ArrayRow<Api::CommonItemResultData>(),
      ArrayRow<Api::CommonTickerResultData>(),
      // enums
      // records
      RecordRow<Api::CommonCharaResultData>(),
      RecordRow<Api::CommonResultData>(),
      RecordRow<Api::CommonQvCoinResultData>(),
      RecordRow<Api::CommonTickerResultData>(),
      RecordRow<Api::CommonItemResultData>(),
      RecordRow<Api::CommonMoneyResultData>(),
      RecordRow<Api::CommonReceiveResultData>(),
// The client's own records (request lifecycle, user data, start-up, tutorial flags) and the endpoint
// catalogue each keep their rows in a list of their own.
#include "net/wire/generated_rows_client.inc"
#include "net/wire/generated_rows_endpoints.inc"
  };
  return rows;
}

// emplace keeps the first entry, so if a type is listed twice the earlier row answers and the
// later one is never reached, though Count includes both.
const std::unordered_map<std::type_index, size_t>& Index() {
  static const std::unordered_map<std::type_index, size_t> index = [] {
    std::unordered_map<std::type_index, size_t> m;
    const std::vector<Row>& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) m.emplace(rows[i].type, i);
    return m;
  }();
  return index;
}

}  // namespace

std::unique_ptr<FormatterBase> GeneratedResolverGetFormatterHelper::GetFormatter(std::type_index t) {
  const auto& index = Index();
  const auto it = index.find(t);
  if (it == index.end()) return nullptr;
  return Rows()[it->second].make();
}

bool GeneratedResolverGetFormatterHelper::Contains(std::type_index t) {
  return Index().count(t) != 0;
}

size_t GeneratedResolverGetFormatterHelper::Count() {
  return Rows().size();
}

}  // namespace Network::Wire
