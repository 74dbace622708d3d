#pragma once
// The application's entry: long-lived services made at the end of the framework's wake-up and torn down
// at quit. The services themselves come with the application layer; until then both are empty.

namespace UserEntry {

// Called once, last in the system wake-up.
void Init();
// Called at quit, after the system object has been cleared.
void OnDestroy();

inline bool Ready = false;

// Hands Init and OnDestroy to the framework's system object (before its start hook runs).
void Install();

}  // namespace UserEntry
