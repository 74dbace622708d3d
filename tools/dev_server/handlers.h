#pragma once
// The endpoints the development server answers, grouped as the game's endpoint catalogue is.

#include <cstdint>

namespace DevServer {

class Server;

// Every endpoint below.
void RegisterAll(Server& server);

void RegisterStartup(Server& server);   // project lookup, version check
void RegisterTutorial(Server& server);  // completed tutorial flags
void RegisterAccounts(Server& server);  // sign-up, login, transfer, name, push setting
void RegisterChara(Server& server);     // owned characters
void RegisterGame(Server& server);      // gachas, stages, quests, presents, home, titles
#if defined(QV_DEVELOP)
void RegisterDebug(Server& server);  // the debug paths of the development build
#endif

// A draw button the server offers.
bool GachaButtonKnown(int32_t gacha_id, int32_t button_id);

}  // namespace DevServer
