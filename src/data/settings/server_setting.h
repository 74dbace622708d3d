#pragma once
// ServerSetting: the one place that knows where the game's servers are: the project lookup service,
// the API server, the web pages, the asset packs, the master data and the banner images, and the local
// storage root. Created once by the application entry, it lives until quit on a persistent object.
//
// Every base address is a setting with a default and can be overridden from the environment:
//   UNKAI_PROJECT_MANAGER_URL  the project lookup service
//   UNKAI_API_URL, UNKAI_WEB_URL  the API and web bases (in every server environment)
//   UNKAI_RESOURCE_URL   root of the asset packs: RESOURCE = <value> + resource version + "/Android/"
//   UNKAI_MASTERDATA_URL root of the master data: MASTER_DATA = <value> + master-data version + "/"
//   UNKAI_BANNER_URL     the banner base itself
//   UNKAI_DEV_SERVER_PORT  port of the local development server (default 8620)
// and, in development builds only, UNKAI_SERVER_ENV (PRODUCTION, STAGING, DEVELOP, PERSONAL) and
// UNKAI_RESOURCE_ENV (S3, S3_DEV, QV_DEV, LOCAL). A development build starts on PERSONAL and QV_DEV, both
// pointing at the local development server http://127.0.0.1:<port>/.
//
// Addresses handed over by the project lookup service, and the overrides from the environment, are
// checked before use: https only (plain http to any host in DEVELOP and PERSONAL, which only development
// builds can choose, and to loopback in every environment), a host, no spaces or control characters,
// ending in "/". A bad one is logged and not applied (an override falls back on the built-in address).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/object.h"

class ServerSetting : public Platform::Component {
 public:
  enum class ServerEnvironment : int32_t { PRODUCTION = 0, STAGING = 1, DEVELOP = 2, PERSONAL = 3 };
  enum class ResourceEnvironment : int32_t { S3 = 0, S3_DEV = 1, QV_DEV = 2, LOCAL = 3 };
  static constexpr int ENVIRONMENT_COUNT = 4;

  struct Url {
    std::string PROJECT_MANAGER;
    std::string API;
    std::string WEB;
    std::string PLATFORM;
    std::string RESOURCE;
    std::string MASTER_DATA;
    std::string BANNER;
  };

  static constexpr const char* OBJECT_NAME = "ServerSetting";
  static constexpr const char* RESOURCE_DATA_FOLDER = "/Resource/";
  static constexpr const char* MASTER_DATA_FOLDER = "/MasterData/";
  static constexpr const char* BANNER_FOLDER = "/Banner/";
  static constexpr int DEFAULT_DEV_SERVER_PORT = 8620;

  // Creates the persistent object with the component and runs Init; nothing when one exists.
  static void Create();
  // Destroys the object and forgets the instance.
  static void Destroy();
  // Defaults (environments, platform folder), then every address. Nothing without an instance.
  static void Init();
  // Rebuilds every address for the current environments.
  static void SetUp();
  // Rebuilds the resource, master-data and banner addresses (after the version check).
  static void SetUpRerource();
  // Takes the API and web bases from the project lookup reply. Each address is checked on its own; a
  // refused one is logged and the old value kept. True when both were applied.
  static bool ProjectManagerSet(const std::string& api, const std::string& web);

  static ServerSetting* Instance() { return instance_; }

  static ResourceEnvironment ResourceEnv();
  static void SetResourceEnv(ResourceEnvironment env);
  static ServerEnvironment ServerEnv();
  static void SetServerEnv(ServerEnvironment env);
  static const std::string& MasterData();
  static void SetMasterData(std::string version);

  static const std::string& ProjectManagerUrl();
  static const std::string& ApiUrl();
  static const std::string& WebUrl();
  static const std::string& ResourceUrl();
  static const std::string& MasterDataUrl();
  static const std::string& BannerUrl();
  static const std::string& PlatformFolder();

  // The app's persistent data folder (no trailing "/"); the asset store lives under it.
  static std::string StoragePath();

  // The local development server's root, "http://127.0.0.1:<port>/".
  static std::string DevServerUrl();
  static int DevServerPort();

  // Whether a server-given base address may be used in environment `env`.
  static bool CheckServerAddress(std::string_view url, ServerEnvironment env);

  // Environment names as the variables spell them; false for an unknown name.
  static bool ParseServerEnvironment(std::string_view name, ServerEnvironment& out);
  static bool ParseResourceEnvironment(std::string_view name, ResourceEnvironment& out);

  void OnDestroy() override;

  // Instance fields.
  ResourceEnvironment RESOURCE_ENVIRONMENT = ResourceEnvironment::S3;
  ServerEnvironment SERVER_ENVIRONMENT = ServerEnvironment::PRODUCTION;
  Url URL;
  std::string MASTER_DATA;

 private:
  void SetupUrl();
  void SetupRerourceUrl();
  // The checked value of an address variable, or `fallback` when it is unset or refused.
  std::string Override(const char* variable, std::string fallback) const;
  static std::string ResourceRoot(ResourceEnvironment env);
  static std::string ApiBase(ServerEnvironment env);
  static std::string WebBase(ServerEnvironment env);

  static inline ServerSetting* instance_ = nullptr;
  static inline Platform::SceneObject* object_ = nullptr;
};
