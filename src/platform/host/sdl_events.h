#pragma once
// Platform-internal: services that need raw SDL events (input, text input) register here.
#include <SDL2/SDL.h>

#include <functional>

namespace Platform {

using SdlEventHandler = std::function<void(const SDL_Event&)>;
int AddSdlEventHandler(SdlEventHandler handler);
void RemoveSdlEventHandler(int id);
// Called by the host for each polled event (and by tests that inject events).
void DispatchSdlEvent(const SDL_Event& event);

}  // namespace Platform
