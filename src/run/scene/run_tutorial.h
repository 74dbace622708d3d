#pragma once
// The run's way to the tutorial (owned by the application layer, which the run cannot see): the
// application registers these at start-up; unregistered, the run plays without a tutorial script.

#include <functional>
#include <string>

namespace RunTutorial {

struct Hooks {
  std::function<bool()> first_end;          // the first-run tutorial is finished
  std::function<std::string()> scene_name;  // the scene the current tutorial step runs in
  std::function<void()> start_script;       // starts the step's in-game script (no end callback)
  std::function<void()> end_script;         // stops a running script
};

void Set(Hooks hooks);
const Hooks& Get();

}  // namespace RunTutorial
