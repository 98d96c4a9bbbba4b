#pragma once
// A fresh world for every test: each process-wide singleton (engine and game) registers
// how to tear itself down, and resetWorld() runs those in reverse order of registration.
#include <functional>
#include <string>

namespace bw {

// Registers a teardown under `name` (registering the same name again replaces it).
void registerReset(const std::string& name, std::function<void()> teardown);

// The teardown that runs before all others: the running scene, whose nodes may still point
// at services (the Director registers it).
void registerSceneReset(std::function<void()> teardown);

// Tears down the running scene and every registered singleton, clears the trace and
// reseeds the random engine to `seed`. Only the harness calls it.
void resetWorld(unsigned seed = 5489u);

}  // namespace bw
