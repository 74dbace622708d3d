/*
 * Works out the base addresses of the game's servers from the chosen environments, the resource
 * and master-data versions and the environment variables, and keeps them in the URL field of a
 * single component. Create attaches that component and runs Init, which picks the environments
 * first and then builds the addresses from them. The setters only store a value, so SetUp or
 * SetUpRerource has to follow before the addresses reflect it. Without an instance the setters do
 * nothing and the getters answer with a default or an empty text.
 */
#include "data/settings/server_setting.h"

#include <cstdlib>

#include "framework/core/define.h"
#include "framework/debug/qv_debug.h"
#include "platform/io/files.h"
#include "platform/io/http.h"

namespace {

// Production addresses of the game's services; every one can be overridden from the environment.
constexpr const char* kProjectManager = "https://project.unkai-run.example/";
// Indexed by ServerEnvironment, so the order must follow that enumeration. The null in the
// PERSONAL place sends ApiBase to the local development server.
constexpr const char* kApi[] = {"https://api.unkai-run.example/", "https://api-stg.unkai-run.example/",
                                "https://api-dev.unkai-run.example/", nullptr};
constexpr const char* kWeb[] = {"https://web.unkai-run.example/", "https://web-stg.unkai-run.example/",
                                "https://web-dev.unkai-run.example/", nullptr};
constexpr const char* kObjectStore = "https://assets.unkai-run.example/";

// The getters return it by reference when there is no instance, so it has to outlive every call.
const std::string kEmpty;

// An unset variable and one set to nothing both come back as an empty text, which callers treat as
// "not given".
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr) ? std::string(v) : std::string();
}

// The data path cut at its last "/".
std::string BesideDataFolder() {
  const std::string data = Platform::Files::DataFolder();
  // "/data/app/files" gives "/data/app"; a path without a slash gives an empty text.
  const size_t slash = data.rfind('/');
  return slash == std::string::npos ? std::string() : data.substr(0, slash);
}

}  // namespace

void ServerSetting::Create() {
  if (instance_ != nullptr) return;
  object_ = Platform::SceneObject::Create(OBJECT_NAME);
  object_->KeepAcrossScenes();
  instance_ = object_->Attach<ServerSetting>();
  // Init works through instance_ and returns at once while it is null, so it has to come after the
  // attach.
  Init();
}

void ServerSetting::Destroy() {
  if (object_ != nullptr) Platform::SceneObject::Destroy(object_);
  object_ = nullptr;
  instance_ = nullptr;
}

void ServerSetting::OnDestroy() {
  // Only the current component may clear the shared pointers.
  if (instance_ == this) {
    instance_ = nullptr;
    object_ = nullptr;
  }
}

// The match is exact, case included, and a name's position in kNames is its enumeration value, so
// the two orders must agree. An unknown name leaves `out` untouched, which lets Init keep the
// default it has just set.
bool ServerSetting::ParseServerEnvironment(std::string_view name, ServerEnvironment& out) {
  static constexpr std::string_view kNames[] = {"PRODUCTION", "STAGING", "DEVELOP", "PERSONAL"};
  for (int i = 0; i < ENVIRONMENT_COUNT; ++i) {
    if (name == kNames[i]) {
      out = static_cast<ServerEnvironment>(i);
      return true;
    }
  }
  return false;
}

bool ServerSetting::ParseResourceEnvironment(std::string_view name, ResourceEnvironment& out) {
  static constexpr std::string_view kNames[] = {"S3", "S3_DEV", "QV_DEV", "LOCAL"};
  for (int i = 0; i < ENVIRONMENT_COUNT; ++i) {
    if (name == kNames[i]) {
      out = static_cast<ResourceEnvironment>(i);
      return true;
    }
  }
  return false;
}

void ServerSetting::Init() {
  ServerSetting* s = instance_;
  if (s == nullptr) return;
#if defined(QV_DEVELOP)
  s->RESOURCE_ENVIRONMENT = ResourceEnvironment::QV_DEV;
  s->SERVER_ENVIRONMENT = ServerEnvironment::PERSONAL;
  // Switching environments exists in development builds only.
  if (const std::string name = Env("UNKAI_SERVER_ENV"); !name.empty()) {
    if (!ParseServerEnvironment(name, s->SERVER_ENVIRONMENT)) {
      Qv::QvDebug::LogWarning("UNKAI_SERVER_ENV: unknown environment " + name);
    }
  }
  if (const std::string name = Env("UNKAI_RESOURCE_ENV"); !name.empty()) {
    if (!ParseResourceEnvironment(name, s->RESOURCE_ENVIRONMENT)) {
      Qv::QvDebug::LogWarning("UNKAI_RESOURCE_ENV: unknown environment " + name);
    }
  }
#else
  s->RESOURCE_ENVIRONMENT = ResourceEnvironment::S3;
  s->SERVER_ENVIRONMENT = ServerEnvironment::PRODUCTION;
#endif
  // Set before SetupUrl, which appends it to the resource address. The environments must be
  // settled by now too, as Override judges each address by SERVER_ENVIRONMENT.
  s->URL.PLATFORM = "/Android/";
  s->URL.PROJECT_MANAGER = s->Override("UNKAI_PROJECT_MANAGER_URL", kProjectManager);
  s->SetupUrl();
}

void ServerSetting::SetUp() {
  if (instance_ != nullptr) instance_->SetupUrl();
}

void ServerSetting::SetUpRerource() {
  if (instance_ != nullptr) instance_->SetupRerourceUrl();
}

int ServerSetting::DevServerPort() {
  const std::string v = Env("UNKAI_DEV_SERVER_PORT");
  if (!v.empty()) {
    char* end = nullptr;
    const long port = std::strtol(v.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so the test on *end refuses "8620x" as a
    // whole instead of taking 8620. Ports 1 to 65535 pass; anything else is logged and the default
    // is used.
    if (end != nullptr && *end == '\0' && port > 0 && port < 65536) return static_cast<int>(port);
    Qv::QvDebug::LogWarning("UNKAI_DEV_SERVER_PORT: not a port: " + v);
  }
  return DEFAULT_DEV_SERVER_PORT;
}

std::string ServerSetting::DevServerUrl() {
  return "http://127.0.0.1:" + std::to_string(DevServerPort()) + "/";
}

std::string ServerSetting::ApiBase(ServerEnvironment env) {
  const int i = static_cast<int>(env);
  // The range test comes first, so a value cast from outside the enumeration never indexes the
  // table.
  if (i < 0 || i >= ENVIRONMENT_COUNT || kApi[i] == nullptr) return DevServerUrl();
  return kApi[i];
}

std::string ServerSetting::WebBase(ServerEnvironment env) {
  const int i = static_cast<int>(env);
  if (i < 0 || i >= ENVIRONMENT_COUNT || kWeb[i] == nullptr) return DevServerUrl() + "web/";
  return kWeb[i];
}

std::string ServerSetting::ResourceRoot(ResourceEnvironment env) {
  switch (env) {
    case ResourceEnvironment::S3:
    case ResourceEnvironment::S3_DEV:
      return kObjectStore;
    case ResourceEnvironment::QV_DEV:
      return DevServerUrl();
    case ResourceEnvironment::LOCAL:
      return BesideDataFolder() + "/Server";
  }
  // Reached only by a value outside the enumeration.
  return kObjectStore;
}

void ServerSetting::SetupUrl() {
  SetupRerourceUrl();
  URL.API = Override("UNKAI_API_URL", ApiBase(SERVER_ENVIRONMENT));
  URL.WEB = Override("UNKAI_WEB_URL", WebBase(SERVER_ENVIRONMENT));
}

std::string ServerSetting::Override(const char* variable, std::string fallback) const {
  const std::string value = Env(variable);
  if (value.empty()) return fallback;
  // The environment is outside input like the lookup reply, and gets the same check.
  if (!CheckServerAddress(value, SERVER_ENVIRONMENT)) {
    Qv::QvDebug::LogError(std::string(variable) + ": address refused: " + value);
    return fallback;
  }
  return value;
}

void ServerSetting::SetupRerourceUrl() {
  const std::string r = ResourceRoot(RESOURCE_ENVIRONMENT);
  const std::string r0 = ResourceRoot(ResourceEnvironment::S3);
  const std::string& v = Qv::Define::RES_VERSION;
  const std::string& p = URL.PLATFORM;
  const std::string& m = MASTER_DATA;
  switch (RESOURCE_ENVIRONMENT) {
    case ResourceEnvironment::S3:
      URL.RESOURCE = r + "kelmo2/Resource/" + v + p;
      URL.MASTER_DATA = r + "kelmo2/MasterData/" + m + "/";
      URL.BANNER = r + "kelmo2/Banner/";
      break;
    case ResourceEnvironment::S3_DEV:
      URL.RESOURCE = r + "kelmo2-dev/Resource/" + v + p;
      URL.MASTER_DATA = r0 + "kelmo2-dev/MasterData/" + m + "/";
      URL.BANNER = r0 + "kelmo2-dev/Banner/";
      break;
    case ResourceEnvironment::QV_DEV:
      URL.RESOURCE = r + "kelmo2/" + v + p;
      URL.MASTER_DATA = r0 + "kelmo2-dev/MasterData/" + m + "/";
      URL.BANNER = r0 + "kelmo2-dev/Banner/";
      break;
    case ResourceEnvironment::LOCAL:
      // The LOCAL root has no trailing slash and p begins with one, giving for example
      // "/data/app/Server/Android/"; the resource version plays no part here.
      URL.RESOURCE = r + p;
      URL.MASTER_DATA = BesideDataFolder() + "/MasterData/";
      URL.BANNER = r0 + "kelmo2-dev/Banner/";
      break;
  }
  // Overrides come after the switch so that they win over its result. The empty fallback means
  // "unset or refused" and leaves the address built above in place. An accepted value ends in "/",
  // so the version can follow it directly.
  if (const std::string e = Override("UNKAI_RESOURCE_URL", ""); !e.empty()) URL.RESOURCE = e + v + p;
  if (const std::string e = Override("UNKAI_MASTERDATA_URL", ""); !e.empty()) URL.MASTER_DATA = e + m + "/";
  if (const std::string e = Override("UNKAI_BANNER_URL", ""); !e.empty()) URL.BANNER = e;
}

bool ServerSetting::CheckServerAddress(std::string_view url, ServerEnvironment env) {
  const bool plain_ok = env == ServerEnvironment::DEVELOP || env == ServerEnvironment::PERSONAL;
  auto starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  // Length of the scheme part, 8 or 7, so that the host can be looked for behind it.
  size_t rest = 0;
  if (starts("https://")) {
    rest = 8;
  } else if (starts("http://") && (plain_ok || Platform::Http::IsLoopbackHost(Platform::Http::UrlHost(url)))) {
    // Plain http to loopback never leaves the device (the local servers of tests and tools); the HTTP
    // client of a release build allows that much and no more.
    rest = 7;
  } else {
    return false;
  }
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Refuses control characters, the space, DEL and every byte beyond ASCII. The backslash goes
    // too, because some URL parsers read it as a slash and would end the host at a different
    // place.
    if (u <= 0x20 || u >= 0x7F || c == '\\') return false;
  }
  const std::string_view after = url.substr(rest);
  // The host part ends at the first of these characters, or runs to the end of the text when none
  // is there.
  const size_t host_end = after.find_first_of("/?#");
  const std::string_view authority = after.substr(0, host_end);
  // A host is needed; user names in the authority could make one host read as another.
  if (authority.empty() || authority.find('@') != std::string_view::npos || authority.front() == ':')
    return false;
  if (host_end == std::string_view::npos || after[host_end] != '/') return false;
  // Paths are joined on without a separator, so the base has to bring the last slash itself.
  return url.back() == '/';
}

bool ServerSetting::ProjectManagerSet(const std::string& api, const std::string& web) {
  ServerSetting* s = instance_;
  if (s == nullptr) return false;
  bool all = true;
  if (CheckServerAddress(api, s->SERVER_ENVIRONMENT)) {
    // Holds until SetupUrl runs again, which puts the override or the built-in base back;
    // SetUpRerource leaves it alone.
    s->URL.API = api;
  } else {
    Qv::QvDebug::LogError("server address refused (api): " + api);
    all = false;
  }
  if (CheckServerAddress(web, s->SERVER_ENVIRONMENT)) {
    s->URL.WEB = web;
  } else {
    Qv::QvDebug::LogError("server address refused (web): " + web);
    all = false;
  }
  return all;
}

ServerSetting::ResourceEnvironment ServerSetting::ResourceEnv() {
  return instance_ ? instance_->RESOURCE_ENVIRONMENT : ResourceEnvironment::S3;
}
void ServerSetting::SetResourceEnv(ResourceEnvironment env) {
  if (instance_) instance_->RESOURCE_ENVIRONMENT = env;
}
ServerSetting::ServerEnvironment ServerSetting::ServerEnv() {
  return instance_ ? instance_->SERVER_ENVIRONMENT : ServerEnvironment::PRODUCTION;
}
// Beyond the API and web bases, this also decides whether later address checks accept plain http
// to any host.
void ServerSetting::SetServerEnv(ServerEnvironment env) {
  if (instance_) instance_->SERVER_ENVIRONMENT = env;
}
const std::string& ServerSetting::MasterData() {
  return instance_ ? instance_->MASTER_DATA : kEmpty;
}
// The version becomes part of MasterDataUrl at the next SetUpRerource or SetUp; "7" then gives a
// path ending in "MasterData/7/", except in LOCAL, whose built-in path has no version.
void ServerSetting::SetMasterData(std::string version) {
  if (instance_) instance_->MASTER_DATA = std::move(version);
}

// This getter and those below return a reference into the component, so the text changes with the
// next rebuild and must not be held past the component's life.
const std::string& ServerSetting::ProjectManagerUrl() {
  return instance_ ? instance_->URL.PROJECT_MANAGER : kEmpty;
}
const std::string& ServerSetting::ApiUrl() {
  return instance_ ? instance_->URL.API : kEmpty;
}
const std::string& ServerSetting::WebUrl() {
  return instance_ ? instance_->URL.WEB : kEmpty;
}
const std::string& ServerSetting::ResourceUrl() {
  return instance_ ? instance_->URL.RESOURCE : kEmpty;
}
const std::string& ServerSetting::MasterDataUrl() {
  return instance_ ? instance_->URL.MASTER_DATA : kEmpty;
}
const std::string& ServerSetting::BannerUrl() {
  return instance_ ? instance_->URL.BANNER : kEmpty;
}
const std::string& ServerSetting::PlatformFolder() {
  return instance_ ? instance_->URL.PLATFORM : kEmpty;
}

std::string ServerSetting::StoragePath() {
  return Platform::Files::DataFolder();
}
