#pragma once

namespace App {

// Boot scene name; the whole start-up begins here.
inline constexpr const char* START_SCENE = "_Start_";

// Registers every scene of the game with the platform.
void RegisterScenes();

}  // namespace App
