#include "app/user_entry.h"

#include "framework/sys.h"

namespace UserEntry {

void Init() { Ready = false; }

void OnDestroy() { Ready = false; }

void Install() { Qv::Sys::SetEntry({&Init, &OnDestroy}); }

}  // namespace UserEntry
