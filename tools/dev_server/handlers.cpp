/*
 * Fills a Server with its handlers, one group at a time; the debug group needs QV_DEVELOP.
 */
#include "tools/dev_server/handlers.h"

#include "tools/dev_server/dev_server.h"

namespace DevServer {

void RegisterAll(Server& server) {
  RegisterStartup(server);
  RegisterTutorial(server);
  RegisterAccounts(server);
  RegisterChara(server);
  RegisterGame(server);
#if defined(QV_DEVELOP)
  RegisterDebug(server);
#endif
}

}  // namespace DevServer
