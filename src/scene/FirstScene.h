#pragma once
// The one place that names the scene the game opens with once its data is in.

// Makes the game's first scene the running scene.
void startFirstScene();
