/*
 * Keeps one count of failed id lookups shared by all the tables, and reports each failure through
 * the debug assert.
 */
#include "data/master/master_base.h"

#include <atomic>

#include "framework/debug/qv_debug.h"

namespace {
// Relaxed access suffices: the count guards no other data.
std::atomic<int> g_missing{0};
}  // namespace

int MasterBase::MissingLookups() {
  return g_missing.load(std::memory_order_relaxed);
}

void MasterBase::ReportMissing(std::string_view table, int64_t id) {
  g_missing.fetch_add(1, std::memory_order_relaxed);
  Qv::QvDebug::Assert("master %s has no id %d", false, std::string(table), static_cast<int>(id));
}
