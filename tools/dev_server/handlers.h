#pragma once
// The endpoints the development server answers, grouped as the game's endpoint catalogue is.

namespace DevServer {

class Server;

// Every endpoint below.
void RegisterAll(Server& server);

}  // namespace DevServer
