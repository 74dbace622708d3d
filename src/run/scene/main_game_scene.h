#pragma once
// Registers the run scene "MainGame" with the platform: one root object carrying MainGame and
// PlayerStatusEdit.

void RegisterMainGameScene();
