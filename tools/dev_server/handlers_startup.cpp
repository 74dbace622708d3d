// Start-up: the project lookup and the version check.

#include "net/endpoints/api_project_url.h"
#include "net/endpoints/api_version_check.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

namespace DevServer {

// Both handlers hold the server by reference, so it must outlive them. They read its options and
// base address on each request, not here: main registers handlers before Start, when a requested
// port of 0 has not yet become a real one.
void RegisterStartup(Server& server) {
  using Lookup = Network::ApiGetProjectUrl;
  server.Handle<Lookup::SendData, Lookup::ResultData>(
      Lookup::method,
      [&server](const Lookup::SendData&, Context&) {
        Lookup::ResultData r;
        // Maintenance travels as result 1 inside a reply that is still Ok; the version check below
        // puts the same option in check.
        r.result = server.GetOptions().maintenance ? 1 : 0;
        r.api_url = server.BaseUrl();
        // No slash is added in between, so web/ becomes its own path segment only when BaseUrl
        // ends in one.
        r.web_url = server.BaseUrl() + "web/";
        return Reply<Lookup::ResultData>::Ok(r);
      },
      AESManager::AESType::PROJECT_MANAGER);

  using Version = Network::ApiCheckVersion;
  server.Handle<Version::SendData, Version::ResultData>(Version::method,
                                                        [&server](const Version::SendData&, Context&) {
                                                          const Options& o = server.GetOptions();
                                                          Version::ResultData r;
                                                          r.check = o.maintenance ? 1 : 0;
                                                          r.resver = o.resource_version;
                                                          r.pkgver = o.package_version;
                                                          r.master_version = o.master_version;
                                                          return Reply<Version::ResultData>::Ok(r);
                                                        });
}

}  // namespace DevServer
