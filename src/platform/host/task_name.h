#pragma once
// The name a routine or pool job is logged by when it fails: the one its starter gave, else the
// starter's file name and line.

#include "platform/host/source_place.h"
#include <string>

namespace Platform {

inline std::string TaskName(const char* name, const Platform::SourcePlace& where) {
  if (name != nullptr && *name != '\0') return name;
  std::string file = where.file_name();
  const size_t slash = file.find_last_of('/');
  if (slash != std::string::npos) file.erase(0, slash + 1);
  return file + ":" + std::to_string(where.line());
}

}  // namespace Platform
